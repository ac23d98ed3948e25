// Builders for the host's records: a PlayerInfo with the fields the component reads, and a RECT.
//     const PlayerInfo p = PlayerRecord(11, "alice").Flags(PlayerVip).Score(2400);
#pragma once

#include <string>
#include <vector>

#include "roompanels/roompanels.h"

class PlayerRecord {
public:
    // name is copied into the 26-byte field: terminated when shorter, filling it without a terminator
    // when 26 bytes or longer (names that run to the end of their field).
    PlayerRecord(int id, const std::string& name);
    PlayerRecord& Flags(int flags);
    PlayerRecord& Status(int status);
    PlayerRecord& Score(int score);
    PlayerRecord& ExtraNumber(int extraNumber);
    operator PlayerInfo() const { return info_; }
    const PlayerInfo& Info() const { return info_; }

private:
    PlayerInfo info_;
};

RECT MakeRect(int left, int top, int right, int bottom);

// unit repeated and cut to exactly length bytes (a long line of test text).
std::string RepeatToLength(const std::string& unit, size_t length);

// A whole chat packet as WriteChatPacket lays it out.
std::vector<unsigned char> Packet(int senderId, int chatFlags, int noticeFlag, int broadcastFlag,
                                  const std::string& text, const std::string& name = "");
// A new message (zeros, marker 1) of kind with text cut to 255 bytes.
ChatMessage Message(int kind, const std::string& text, int flags = 0);
