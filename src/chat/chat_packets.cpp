// Raw chat packets: what each kind (packet_reader.h) shows (HandlePacket). Every
// read stays inside the length that comes with the packet; the packet is never written.
#include <cstring>

#include "chat/chat_panel.h"
#include "chat/chat_texts.h"
#include "chat/link_tags.h"
#include "chat/packet_reader.h"
#include "common/text_cut.h"

namespace {

// A line composed on the stack: every text that goes into it is bounded (a packet text of at most 253
// bytes, a name of at most 22, fixed prefixes), so 512 bytes always hold it; Append still never
// writes past the end.
struct LineBuffer {
    char bytes[512];
    int length = 0;

    LineBuffer& Append(const char* text, int n) {
        if (n > static_cast<int>(sizeof(bytes)) - 1 - length) n = static_cast<int>(sizeof(bytes)) - 1 - length;
        if (n > 0) {
            std::memcpy(bytes + length, text, static_cast<size_t>(n));
            length += n;
        }
        bytes[length] = '\0';
        return *this;
    }
    template <size_t N> LineBuffer& Append(const char (&literal)[N]) {
        return Append(literal, static_cast<int>(N - 1));
    }
    // The character-safe prefix of at most 253 bytes, terminated where it ends.
    const char* CutToBudget() {
        length = CutToCharBoundary(bytes, length, CChatPanel::TextBudget);
        bytes[length] = '\0';
        return bytes;
    }
};

} // namespace

// The packet is read where it lies: its text goes straight into the line composed for it on the stack,
// which the store copies into the line's own block.
void CChatPanel::HandlePacket(int length, const void* packet) {
    if (length <= 0 || !packet) return;
    const unsigned char* bytes = static_cast<const unsigned char*>(packet);
    if (length < ChatPacketMinimumLength) return;
    const int kind = ClassifyPacket(bytes);
    if (kind < 0) return;
    const int senderId = ReadInt32(bytes + ChatPacketSenderId);
    const PacketTextView raw = PacketText(bytes, length);
    // The listener may release or destroy the facade and with it this panel.
    const HostCallScope scope(this);

    switch (kind) {
    case PacketUserChat:
        HandleUserChat(senderId, raw.bytes, raw.length, scope);
        break;
    case PacketSystemMessage:
        HandleSystemMessage(raw.bytes, CutToCharBoundary(raw.bytes, raw.length, TextBudget), scope);
        break;
    case PacketBroadcast: {
        // The sender name starts right after the text's terminator. When the length cuts it off, the
        // part that is there is shown (nothing when the packet ends at or before it).
        const int nameOffset = ChatPacketText + raw.length + 1;
        const char* name = "";
        int nameLength = 0;
        if (nameOffset < length) {
            const int room = length - nameOffset;
            const int limit = room < ChatPacketSenderNameSize - 1 ? room : ChatPacketSenderNameSize - 1;
            name = reinterpret_cast<const char*>(bytes + nameOffset);
            nameLength = BoundedLength(name, limit); // at most 20 bytes, inside the packet
        }
        if (senderId != GlobalAdminSenderId) {
            HandleBroadcast(senderId, raw.bytes, CutToCharBoundary(raw.bytes, raw.length, TextBudget), name,
                            nameLength);
            break;
        }
        // The special sender's text gets a colon in front before it is cut to the budget; no byte at or
        // past the budget takes part in the cut, so the first TextBudget - 1 bytes of the text suffice.
        LineBuffer text;
        text.Append(":", 1).Append(raw.bytes, raw.length < TextBudget - 1 ? raw.length : TextBudget - 1);
        HandleBroadcast(senderId, text.bytes, CutToCharBoundary(text.bytes, text.length, TextBudget), name, nameLength);
        break;
    }
    case PacketNotice:
        HandleNotice(raw.bytes, CutToCharBoundary(raw.bytes, raw.length, TextBudget), scope);
        break;
    default:
        break;
    }
}

void CChatPanel::HandleUserChat(int senderId, const char* rawText, int rawLength, const HostCallScope& scope) {
    // At most 127 bytes of the sender's own text, never ending inside a double-byte character.
    const int chatLength = CutToCharBoundary(rawText, rawLength, UserChatBudget);
    const ChatUser* user = FindUser(senderId);
    if (!user) return;
    // The listener may change the directory while it is called: keep what the line needs.
    const int32_t flags = user->flags;
    const uint8_t status = user->status;
    char name[sizeof(user->name)];
    const int nameLength = BoundedLength(user->name, static_cast<int>(sizeof(user->name)));
    std::memcpy(name, user->name, static_cast<size_t>(nameLength)); // at most the 23-byte field

    if (listener && status != PlayerStatusChatMuted) {
        char heard[UserChatBudget]; // the stripped text is never longer than the 127-byte chat text
        StripLinkTagsInto(rawText, chatLength, heard);
        listener->OnUserChat(senderId, heard);
        if (ReleasedSince(scope)) return;
    }

    LineBuffer line;
    if (flags & PlayerAdmin)
        line.Append(chat_texts::UserAdminPrefix);
    else if (flags & PlayerVip)
        line.Append(chat_texts::UserVipPrefix);
    else
        line.Append(chat_texts::UserPlainPrefix);
    line.Append(name, nameLength).Append(chat_texts::NameColon).Append(" ", 1).Append(rawText, chatLength);
    line.CutToBudget(); // at most 172 bytes: whole
    AddMessageText(MessagePlain, 0, line.bytes, line.length);

    if (listener) listener->OnUserChatShown(senderId);
}

void CChatPanel::HandleSystemMessage(const char* text, int length, const HostCallScope& scope) {
    if (listener) {
        LineBuffer notice;
        listener->OnSystemNotice(notice.Append(chat_texts::SystemNoticePrefix).Append(text, length).CutToBudget());
        if (ReleasedSince(scope)) return;
    }
    LineBuffer line;
    line.Append(chat_texts::SystemLinePrefix).Append(text, length).CutToBudget();
    AddMessageText(MessageSystem, 0, line.bytes, line.length);
}

void CChatPanel::HandleBroadcast(int senderId, const char* text, int length, const char* name, int nameLength) {
    LineBuffer line;
    line.Append(chat_texts::BroadcastOpen)
        .Append(name, nameLength)
        .Append(chat_texts::BroadcastClose)
        .Append(text, length)
        .CutToBudget();
    int flags = 0;
    if (senderId == selfId) {
        if (const ChatUser* user = FindUser(senderId)) flags = user->flags;
    }
    AddMessageText(senderId == GlobalAdminSenderId ? MessageGlobalAnnouncement : MessageAnnouncement, flags, line.bytes,
                   line.length);
}

void CChatPanel::HandleNotice(const char* text, int length, const HostCallScope& scope) {
    LineBuffer line; // the stored line's text, also what the listener hears
    line.Append(text, length);
    if (listener) {
        listener->OnSystemNotice(line.bytes);
        if (ReleasedSince(scope)) return;
    }
    AddHistoryLine(line.bytes, line.length, 1);
}
