/*
 * Builds the structs, packets and texts that tests feed the component, with every field or byte
 * set from the arguments or a fixed start value, so that no result depends on leftover memory.
 */
#include "support/records.h"

#include <cstring>

PlayerRecord::PlayerRecord(int id, const std::string& name) {
    std::memset(&info_, 0, sizeof(info_));
    info_.id = id;
    // A 5-byte name leaves the zeros of the memset behind it as its terminator; a 30-byte one is
    // cut to 26 and leaves none.
    const size_t n = name.size() < sizeof(info_.name) ? name.size() : sizeof(info_.name);
    std::memcpy(info_.name, name.data(), n); // bounded by the 26-byte field
}
PlayerRecord& PlayerRecord::Flags(int flags) {
    info_.flags = flags;
    return *this;
}
PlayerRecord& PlayerRecord::Status(int status) {
    // Narrowed to one byte, so 256 is stored as 0.
    info_.status = static_cast<uint8_t>(status);
    return *this;
}
PlayerRecord& PlayerRecord::Score(int score) {
    info_.score = score;
    return *this;
}
PlayerRecord& PlayerRecord::ExtraNumber(int extraNumber) {
    info_.extraNumber = extraNumber;
    return *this;
}

RECT MakeRect(int left, int top, int right, int bottom) {
    RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

// A whole packet as WriteChatPacket lays it out.
std::vector<unsigned char> Packet(int senderId, int chatFlags, int noticeFlag, int broadcastFlag,
                                  const std::string& text, const std::string& name) {
    // The 64 extra bytes must hold all of the packet besides the text, the name included.
    std::vector<unsigned char> packet(text.size() + 64);
    const int n = WriteChatPacket(packet.data(), static_cast<int>(packet.size()), senderId, chatFlags, noticeFlag,
                                  broadcastFlag, text.c_str(), name.c_str());
    packet.resize(static_cast<size_t>(n));
    return packet;
}

ChatMessage Message(int kind, const std::string& text, int flags) {
    ChatMessage m;
    std::memset(&m, 0, sizeof(m));
    m.marker = 1;
    m.kind = kind;
    m.flags = flags;
    // The last byte is never written, so the memset's zero there ends even a cut text.
    std::memcpy(m.text, text.data(), text.size() < sizeof(m.text) - 1 ? text.size() : sizeof(m.text) - 1);
    return m;
}

// "abc" to length 7 grows to "abcabcabc" and is cut to "abcabca"; unit must not be empty unless
// length is 0, or the loop never ends.
std::string RepeatToLength(const std::string& unit, size_t length) {
    std::string s;
    while (s.size() < length)
        s += unit;
    return s.substr(0, length);
}
