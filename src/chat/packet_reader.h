// Reading a raw chat packet where it lies (layout in roompanels/chat_records.h). Every read stays inside
// the length that comes with the packet; the packet is never written.
#pragma once

#include <cstdint>

// The kinds of packet that show something.
enum PacketKind : int {
    PacketUserChat = 0,
    PacketSystemMessage = 1,
    PacketBroadcast = 2,
    PacketNotice = 3,
};

// A packet's text, in place: from offset 11 up to its terminator, or to the end of the packet when no
// zero comes first.
struct PacketTextView {
    const char* bytes;
    int length;
};

// length must be at least ChatPacketMinimumLength.
PacketTextView PacketText(const unsigned char* packet, int length);
// The little-endian 32-bit value at bytes.
int32_t ReadInt32(const unsigned char* bytes);
// The kind of a packet of at least ChatPacketMinimumLength bytes, or -1 when it shows nothing; the text
// is not read.
int ClassifyPacket(const unsigned char* packet);
