// Raw chat packets: classification (ClassifyPacket) and what each kind shows (HandlePacket). Every
// read stays inside the length that comes with the packet; the packet is never written.
#include <cstring>

#include "chat/chat_panel.h"
#include "chat/chat_texts.h"
#include "common/text_cut.h"

namespace {

// The packet's text: from offset 11 up to its terminator, or to the end of the packet when no zero
// comes first. length must be at least ChatPacketMinimumLength.
CString PacketText(const unsigned char* packet, int length) {
    const char* text = reinterpret_cast<const char*>(packet + ChatPacketText);
    return CString(text, BoundedLength(text, length - ChatPacketText));
}

int32_t ReadInt32(const unsigned char* bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return static_cast<int32_t>(value);
}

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
    LineBuffer& Append(const CString& text) { return Append(text.GetString(), text.GetLength()); }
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

// A message of kind with its text field filled from line: the first CutToCharBoundary(line, 254)
// bytes, so at most 253 of the field's 256 and always a terminator.
ChatMessage MakeMessage(int kind, LineBuffer& line) {
    ChatMessage message;
    std::memset(&message, 0, sizeof(message));
    message.marker = 1;
    message.kind = kind;
    line.CutToBudget();
    std::memcpy(message.text, line.bytes, static_cast<size_t>(line.length)); // length <= 253 < 256
    return message;
}

} // namespace

bool CChatPanel::ClassifyPacket(const unsigned char* packet, int length, CString& text, int& senderId, int& kind) {
    if (!packet || length < ChatPacketMinimumLength) return false;
    senderId = ReadInt32(packet + ChatPacketSenderId);
    text = PacketText(packet, length);

    const unsigned chatFlags = packet[ChatPacketChatFlags];
    const unsigned noticeFlag = packet[ChatPacketNoticeFlag];
    const unsigned broadcastFlag = packet[ChatPacketBroadcastFlag];
    if (noticeFlag == 1) {
        kind = PacketNotice;
    } else if ((chatFlags & ChatFlagSystem) && (chatFlags & ChatFlagSystemMessage)) {
        kind = PacketSystemMessage;
    } else if (chatFlags & ChatFlagSystem) {
        return false; // the system bit hides the chat bit
    } else if ((chatFlags & ChatFlagChat) && (broadcastFlag & BroadcastFlagBroadcast)) {
        kind = PacketBroadcast;
    } else if (chatFlags & ChatFlagChat) {
        kind = PacketUserChat;
    } else {
        return false;
    }

    if (kind == PacketBroadcast && senderId == GlobalAdminSenderId) text = ":" + text;
    return true;
}

void CChatPanel::HandlePacket(int length, const void* packet) {
    if (length <= 0 || !packet) return;
    const unsigned char* bytes = static_cast<const unsigned char*>(packet);
    CString text;
    int senderId = 0;
    int kind = 0;
    if (!ClassifyPacket(bytes, length, text, senderId, kind)) return;
    text = text.Left(CutToCharBoundary(text, TextBudget));
    // The listener may release or destroy the facade and with it this panel.
    const HostCallScope scope(this);

    switch (kind) {
    case PacketUserChat:
        HandleUserChat(senderId, PacketText(bytes, length), scope);
        break;
    case PacketSystemMessage:
        HandleSystemMessage(text, scope);
        break;
    case PacketBroadcast: {
        // The sender name starts right after the text's terminator. When the length cuts it off, the
        // part that is there is shown (nothing when the packet ends at or before it).
        const int nameOffset =
            ChatPacketText +
            BoundedLength(reinterpret_cast<const char*>(bytes + ChatPacketText), length - ChatPacketText) + 1;
        CString name;
        if (nameOffset < length) {
            const int room = length - nameOffset;
            const int limit = room < ChatPacketSenderNameSize - 1 ? room : ChatPacketSenderNameSize - 1;
            const char* field = reinterpret_cast<const char*>(bytes + nameOffset);
            name = CString(field, BoundedLength(field, limit)); // at most 20 bytes, inside the packet
        }
        HandleBroadcast(senderId, text, name);
        break;
    }
    case PacketNotice:
        HandleNotice(text, scope);
        break;
    default:
        break;
    }
}

void CChatPanel::HandleUserChat(int senderId, const CString& rawText, const HostCallScope& scope) {
    // At most 127 bytes of the sender's own text, never ending inside a double-byte character.
    const CString chat = rawText.Left(CutToCharBoundary(rawText, UserChatBudget));
    const ChatUser* user = FindUser(senderId);
    if (!user) return;
    // The listener may change the directory while it is called: keep what the line needs.
    const int32_t flags = user->flags;
    const uint8_t status = user->status;
    char name[sizeof(user->name)];
    const int nameLength = BoundedLength(user->name, static_cast<int>(sizeof(user->name)));
    std::memcpy(name, user->name, static_cast<size_t>(nameLength)); // at most the 23-byte field

    if (listener && status != PlayerStatusChatMuted) {
        listener->OnUserChat(senderId, StripLinkTags(chat).GetString());
        if (ReleasedSince(scope)) return;
    }

    LineBuffer line;
    if (flags & PlayerAdmin)
        line.Append(chat_texts::UserAdminPrefix);
    else if (flags & PlayerVip)
        line.Append(chat_texts::UserVipPrefix);
    else
        line.Append(chat_texts::UserPlainPrefix);
    line.Append(name, nameLength).Append(chat_texts::NameColon).Append(" ", 1).Append(chat);
    const ChatMessage message = MakeMessage(MessagePlain, line); // at most 172 bytes: whole
    AddMessage(&message);

    if (listener) listener->OnUserChatShown(senderId);
}

void CChatPanel::HandleSystemMessage(const CString& text, const HostCallScope& scope) {
    if (listener) {
        LineBuffer notice;
        listener->OnSystemNotice(notice.Append(chat_texts::SystemNoticePrefix).Append(text).CutToBudget());
        if (ReleasedSince(scope)) return;
    }
    LineBuffer line;
    line.Append(chat_texts::SystemLinePrefix).Append(text);
    const ChatMessage message = MakeMessage(MessageSystem, line);
    AddMessage(&message);
}

void CChatPanel::HandleBroadcast(int senderId, const CString& text, const CString& name) {
    LineBuffer line;
    line.Append(chat_texts::BroadcastOpen).Append(name).Append(chat_texts::BroadcastClose).Append(text);
    ChatMessage message =
        MakeMessage(senderId == GlobalAdminSenderId ? MessageGlobalAnnouncement : MessageAnnouncement, line);
    if (senderId == selfId) {
        if (const ChatUser* user = FindUser(senderId)) message.flags = user->flags;
    }
    AddMessage(&message);
}

void CChatPanel::HandleNotice(const CString& text, const HostCallScope& scope) {
    if (listener) {
        listener->OnSystemNotice(text.GetString());
        if (ReleasedSince(scope)) return;
    }
    AddHistoryLine(text, 1);
}
