#include "chat/packet_reader.h"

#include "common/text_cut.h"
#include "roompanels/chat_records.h"

// The packet's text, in place: from offset 11 up to its terminator, or to the end of the packet when no
// zero comes first. length must be at least ChatPacketMinimumLength.
PacketTextView PacketText(const unsigned char* packet, int length) {
    const char* text = reinterpret_cast<const char*>(packet + ChatPacketText);
    return PacketTextView{text, BoundedLength(text, length - ChatPacketText)};
}

int32_t ReadInt32(const unsigned char* bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return static_cast<int32_t>(value);
}

// The kind of a packet that shows something, or -1; the text is not read.
int ClassifyPacket(const unsigned char* packet) {
    const unsigned chatFlags = packet[ChatPacketChatFlags];
    const unsigned noticeFlag = packet[ChatPacketNoticeFlag];
    const unsigned broadcastFlag = packet[ChatPacketBroadcastFlag];
    if (noticeFlag == 1) return PacketNotice;
    if ((chatFlags & ChatFlagSystem) && (chatFlags & ChatFlagSystemMessage)) return PacketSystemMessage;
    if (chatFlags & ChatFlagSystem) return -1; // the system bit hides the chat bit
    if ((chatFlags & ChatFlagChat) && (broadcastFlag & BroadcastFlagBroadcast)) return PacketBroadcast;
    if (chatFlags & ChatFlagChat) return PacketUserChat;
    return -1;
}
