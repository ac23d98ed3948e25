// Message kinds: the badge each kind puts in front of its text and the store it goes to; and the
// removal of link tags from the text the listener hears.
#include <cstring>

#include "chat/chat_panel.h"
#include "chat/chat_texts.h"
#include "chat/link_tags.h"
#include "common/text_cut.h"

void CChatPanel::AddMessage(const ChatMessage* message) {
    if (!message) return;
    // The text field is read only inside its 256 bytes, terminator or not.
    AddMessageText(message->kind, message->flags, message->text,
                   BoundedLength(message->text, static_cast<int>(sizeof(message->text))));
}

void CChatPanel::AddMessageText(int kind, int flags, const char* text, int length) {
    const char* badge = "";
    switch (kind) {
    case MessagePlain:
        break;
    case MessageAnnouncement:
        badge = (flags & PlayerAdmin) ? chat_texts::BadgeAdmin : chat_texts::BadgeAnnouncement;
        break;
    case MessageGlobalAnnouncement:
        badge = chat_texts::BadgeGlobalAdmin;
        break;
    case MessageSystem:
    case MessageAdmin:
        badge = kind == MessageSystem ? chat_texts::BadgeSystem : chat_texts::BadgeAdmin;
        break;
    default:
        return; // not a message kind: ignored
    }
    const int fieldSize = static_cast<int>(sizeof(ChatMessage::text));
    if (length > fieldSize) length = fieldSize;
    if (length < 0) length = 0;
    // The badge and the text in one buffer, cut to the text budget when the store copies it into the
    // line's own block.
    enum : int { BadgeBytes = sizeof(chat_texts::BadgeSystem) - 1 };
    char composed[BadgeBytes + sizeof(ChatMessage::text)];
    const int badgeLength = static_cast<int>(std::strlen(badge)); // 0 or BadgeBytes
    std::memcpy(composed, badge, static_cast<size_t>(badgeLength));
    std::memcpy(composed + badgeLength, text, static_cast<size_t>(length)); // badge + field fit composed
    const int whole = badgeLength + length;
    switch (kind) {
    case MessagePlain:
    case MessageAdmin:
        AddHistoryLine(composed, whole, 0);
        break;
    case MessageSystem:
        AddHistoryLine(composed, whole, 1);
        break;
    default:
        AddAnnouncement(composed, whole);
        break;
    }
}
