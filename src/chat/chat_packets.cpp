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

// A message of kind with its text field filled from line: the first CutToCharBoundary(line, 254)
// bytes, so at most 253 of the field's 256 and always a terminator.
ChatMessage MakeMessage(int kind, const CString& line) {
    ChatMessage message;
    std::memset(&message, 0, sizeof(message));
    message.marker = 1;
    message.kind = kind;
    const int keep = CutToCharBoundary(line, CChatPanel::TextBudget);
    std::memcpy(message.text, line.GetString(), static_cast<size_t>(keep)); // keep <= 253 < 256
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

    switch (kind) {
    case PacketUserChat:
        HandleUserChat(senderId, PacketText(bytes, length));
        break;
    case PacketSystemMessage:
        HandleSystemMessage(text);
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
        HandleNotice(text);
        break;
    default:
        break;
    }
}

void CChatPanel::HandleUserChat(int senderId, const CString& rawText) {
    // At most 127 bytes of the sender's own text, never ending inside a double-byte character.
    const CString chat = rawText.Left(CutToCharBoundary(rawText, UserChatBudget));
    const ChatUser* user = FindUser(senderId);
    if (!user) return;
    // The listener may change the directory while it is called: keep what the line needs.
    const int32_t flags = user->flags;
    const uint8_t status = user->status;
    const CString name(user->name, BoundedLength(user->name, static_cast<int>(sizeof(user->name))));

    if (listener && status != PlayerStatusChatMuted) listener->OnUserChat(senderId, StripLinkTags(chat).GetString());

    const char* prefix = (flags & PlayerAdmin) ? chat_texts::UserAdminPrefix
                         : (flags & PlayerVip) ? chat_texts::UserVipPrefix
                                               : chat_texts::UserPlainPrefix;
    const CString line = prefix + name + chat_texts::NameColon + " " + chat;
    const ChatMessage message = MakeMessage(MessagePlain, line); // at most 172 bytes: whole
    AddMessage(&message);

    if (listener) listener->OnUserChatShown(senderId);
}

void CChatPanel::HandleSystemMessage(const CString& text) {
    if (listener) {
        const CString notice = chat_texts::SystemNoticePrefix + text;
        listener->OnSystemNotice(notice.Left(CutToCharBoundary(notice, TextBudget)).GetString());
    }
    const ChatMessage message = MakeMessage(MessageSystem, chat_texts::SystemLinePrefix + text);
    AddMessage(&message);
}

void CChatPanel::HandleBroadcast(int senderId, const CString& text, const CString& name) {
    const CString line = chat_texts::BroadcastOpen + name + chat_texts::BroadcastClose + text;
    ChatMessage message =
        MakeMessage(senderId == GlobalAdminSenderId ? MessageGlobalAnnouncement : MessageAnnouncement, line);
    if (senderId == selfId) {
        if (const ChatUser* user = FindUser(senderId)) message.flags = user->flags;
    }
    AddMessage(&message);
}

void CChatPanel::HandleNotice(const CString& text) {
    if (listener) listener->OnSystemNotice(text.GetString());
    AddHistoryLine(text, 1);
}
