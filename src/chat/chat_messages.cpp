// Message kinds: the badge each kind puts in front of its text and the store it goes to; and the
// removal of link tags from the text the listener hears.
#include "chat/chat_panel.h"
#include "chat/chat_texts.h"
#include "common/text_cut.h"

void CChatPanel::AddMessage(const ChatMessage* message) {
    if (!message) return;
    // The text field is read only inside its 256 bytes, terminator or not.
    const CString text(message->text, BoundedLength(message->text, static_cast<int>(sizeof(message->text))));
    switch (message->kind) {
    case MessagePlain:
        AddHistoryLine(text, 0);
        break;
    case MessageAnnouncement:
        AddAnnouncement(((message->flags & PlayerAdmin) ? chat_texts::BadgeAdmin : chat_texts::BadgeAnnouncement) +
                        text);
        break;
    case MessageGlobalAnnouncement:
        AddAnnouncement(chat_texts::BadgeGlobalAdmin + text);
        break;
    case MessageSystem:
        AddHistoryLine(chat_texts::BadgeSystem + text, 1);
        break;
    case MessageAdmin:
        AddHistoryLine(chat_texts::BadgeAdmin + text, 0);
        break;
    default:
        break; // not a message kind: ignored
    }
}

CString CChatPanel::StripLinkTags(const CString& text) {
    static const char open[] = "/<e0001";
    static const char close[] = "</e";
    CString result;
    CString rest = text;
    for (;;) {
        int p = rest.Find(open);
        if (p < 0) p = rest.Find(close);
        if (p < 0) break;
        result += rest.Left(p);
        rest = rest.Mid(p);
        const int end = rest.Find('>');
        if (end < 0) break;
        rest = rest.Mid(end + 1);
    }
    result += rest;
    return result;
}
