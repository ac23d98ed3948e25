// The stream of lines a busy room brings: a fixed-seed random mix of the sample lines, chosen so that
// each history slot gets a different line than it held (the history has 128 slots and stores in turn).
#pragma once

#include <cstdint>
#include <vector>

#include "roompanels/roompanels.h"

class LineStream {
public:
    enum : int { Slots = 128 };
    // messages: one per sample line, in the order of LineSamples().
    explicit LineStream(const std::vector<ChatMessage>& messages) : messages_(messages) {
        for (int& h : held_)
            h = -1;
    }

    // The next message to store: a line other than the one its slot held, each of the others alike.
    const ChatMessage& Next() {
        const int n = static_cast<int>(messages_.size());
        int& held = held_[slot_];
        slot_ = (slot_ + 1) % Slots;
        const int r = static_cast<int>(Random() % static_cast<uint32_t>(held < 0 ? n : n - 1));
        held = held < 0 ? r : (held + 1 + r) % n;
        return messages_[static_cast<size_t>(held)];
    }

private:
    // xorshift32: the same sequence on every platform and compiler.
    uint32_t Random() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    const std::vector<ChatMessage>& messages_;
    int held_[Slots];
    int slot_ = 0;
    uint32_t state_ = 20240601u;
};
