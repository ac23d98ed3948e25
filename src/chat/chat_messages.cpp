// Message kinds: the badge each kind puts in front of its text and the store it goes to; and the
// removal of link tags from the text the listener hears.
#include <cstring>

#include "chat/chat_panel.h"
#include "chat/chat_texts.h"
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

namespace {

// The first place of sub (n bytes) in the length bytes of text, or -1.
int FindBytes(const char* text, int length, const char* sub, int n) {
    for (int i = 0; i + n <= length; ++i)
        if (std::memcmp(text + i, sub, static_cast<size_t>(n)) == 0) return i;
    return -1;
}

} // namespace

// Removes "/<e0001...>" and "</e...>" tags: the first opening tag of the rest if there is one, else its
// first closing tag, each up to and including its '>'. A tag without a '>' stays, with all after it.
int CChatPanel::StripLinkTagsInto(const char* text, int length, char* out) {
    static const char open[] = "/<e0001";
    static const char close[] = "</e";
    int written = 0;
    const auto put = [&](const char* bytes, int n) {
        if (n <= 0) return;
        if (out) std::memcpy(out + written, bytes, static_cast<size_t>(n)); // written + n <= length
        written += n;
    };
    int rest = 0;
    for (;;) {
        int p = FindBytes(text + rest, length - rest, open, static_cast<int>(sizeof(open) - 1));
        if (p < 0) p = FindBytes(text + rest, length - rest, close, static_cast<int>(sizeof(close) - 1));
        if (p < 0) break;
        put(text + rest, p);
        rest += p;
        const void* end = std::memchr(text + rest, '>', static_cast<size_t>(length - rest));
        if (!end) break;
        rest = static_cast<int>(static_cast<const char*>(end) - text) + 1;
    }
    put(text + rest, length - rest);
    if (out) out[written] = '\0';
    return written;
}

CString CChatPanel::StripLinkTags(const CString& text) {
    const int length = StripLinkTagsInto(text.GetString(), text.GetLength(), nullptr);
    CString result;
    if (char* out = result.Reserve(length)) StripLinkTagsInto(text.GetString(), text.GetLength(), out);
    return result;
}
