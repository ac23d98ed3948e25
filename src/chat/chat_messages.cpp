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
    // The badge and the text in one buffer, cut there to the text budget: one block for the stored text.
    enum : int { BadgeBytes = sizeof(chat_texts::BadgeSystem) - 1 };
    char composed[BadgeBytes + sizeof(ChatMessage::text)];
    const int badgeLength = static_cast<int>(std::strlen(badge)); // 0 or BadgeBytes
    std::memcpy(composed, badge, static_cast<size_t>(badgeLength));
    std::memcpy(composed + badgeLength, text, static_cast<size_t>(length)); // badge + field fit composed
    const int whole = badgeLength + length;
    const CString stored(composed, CutToCharBoundary(composed, whole, TextBudget));
    switch (kind) {
    case MessagePlain:
    case MessageAdmin:
        AddHistoryLine(stored, 0);
        break;
    case MessageSystem:
        AddHistoryLine(stored, 1);
        break;
    default:
        AddAnnouncement(stored);
        break;
    }
}
