// The chat panel's records: ChatMessage, taken by IChatPanel::AddMessage, and the layout of the raw
// chat packet taken by IChatPanel::HandlePacket.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum MessageKind : int32_t {
    MessagePlain = 0,              // history, no links
    MessageAnnouncement = 1,       // announcement; flags bit 0x40 gives the administrator badge
    MessageGlobalAnnouncement = 2, // announcement with the special sender's badge
    MessageSystem = 3,             // history with the system badge, links shown
    MessageAdmin = 4,              // history with the administrator badge, no links
};

// 268 bytes. A new message is all zeros with marker 1. text is read only inside its 256 bytes.
struct ChatMessage {
    int32_t marker;
    int32_t kind;   // MessageKind; other values are ignored
    int32_t flags;  // 0x40: administrator badge for MessageAnnouncement
    char text[256]; // zero-terminated GBK markup
};

static_assert(sizeof(ChatMessage) == 268, "ChatMessage is 268 bytes");
static_assert(offsetof(ChatMessage, marker) == 0, "ChatMessage::marker");
static_assert(offsetof(ChatMessage, kind) == 4, "ChatMessage::kind");
static_assert(offsetof(ChatMessage, flags) == 8, "ChatMessage::flags");
static_assert(offsetof(ChatMessage, text) == 12, "ChatMessage::text");

// A raw chat packet is a byte buffer, little-endian, n being the text's byte length:
//
//   offset  size  field
//   0       4     senderId       int32
//   4       1     (not examined)
//   5       1     chatFlags      0x01 chat line, 0x40 system packet, 0x10 (with 0x40) system message
//   6       1     noticeFlag     exactly 1: a notice
//   7       1     broadcastFlag  0x01 (with chatFlags 0x01): a broadcast
//   8       3     (not examined)
//   11      n+1   text           zero-terminated
//   12+n    21    senderName     zero-terminated, at most 20 bytes; read for broadcasts only
//   33+n    4     (not examined)
//
// A packet is at least 12 bytes. The panel reads nothing beyond the length given with the packet.
enum ChatPacketLayout : int {
    ChatPacketSenderId = 0,
    ChatPacketChatFlags = 5,
    ChatPacketNoticeFlag = 6,
    ChatPacketBroadcastFlag = 7,
    ChatPacketText = 11,
    ChatPacketMinimumLength = 12,
    ChatPacketSenderNameSize = 21,
    ChatPacketTrailerSize = 4,
};

enum ChatPacketFlag : int {
    ChatFlagChat = 0x01,
    ChatFlagSystemMessage = 0x10,
    ChatFlagSystem = 0x40,
    BroadcastFlagBroadcast = 0x01,
};

// The sender id whose broadcasts carry the special sender's badge.
enum : int32_t { GlobalAdminSenderId = 80000726 };

// Writes a whole packet (37 + n bytes) into out, for hosts and tools that build packets themselves.
// senderName is cut to 20 bytes. Returns the packet's length, or 0 if it does not fit capacity.
inline int WriteChatPacket(unsigned char* out, int capacity, int32_t senderId, int chatFlags, int noticeFlag,
                           int broadcastFlag, const char* text, const char* senderName) {
    // Plain loops instead of the C library, so that hosts built without a runtime can use it too.
    size_t n = 0;
    while (text && text[n])
        ++n;
    const size_t total = ChatPacketText + n + 1 + ChatPacketSenderNameSize + ChatPacketTrailerSize;
    if (!out || capacity < 0 || total > static_cast<size_t>(capacity)) return 0;
    for (size_t i = 0; i < total; ++i)
        out[i] = 0;
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(static_cast<uint32_t>(senderId) >> (8 * i));
    out[ChatPacketChatFlags] = static_cast<unsigned char>(chatFlags);
    out[ChatPacketNoticeFlag] = static_cast<unsigned char>(noticeFlag);
    out[ChatPacketBroadcastFlag] = static_cast<unsigned char>(broadcastFlag);
    for (size_t i = 0; i < n; ++i)
        out[ChatPacketText + i] = static_cast<unsigned char>(text[i]);
    for (size_t i = 0; senderName && senderName[i] && i < ChatPacketSenderNameSize - 1; ++i)
        out[ChatPacketText + n + 1 + i] = static_cast<unsigned char>(senderName[i]);
    return static_cast<int>(total);
}
