// The stream: a 128-line history fed a fixed-seed random mix of the lines a room stores (the four
// representative lines as messages, user chat and system message packets, and a broadcast's composed
// line as a plain message), so that every store parses into a slot that held a different line. The
// same-line order feeds the same 128 inputs again and again, so that every slot gets back its own line:
// the mean of both over the same inputs tells what a changing line costs the store.
#pragma once

#include <string>
#include <vector>

#include "roompanels/roompanels.h"

struct StreamInput {
    std::string key;                   // what the line is, for the summary
    ChatMessage message;               // AddMessage when packet is empty
    std::vector<unsigned char> packet; // HandlePacket otherwise
    void Feed(IChatPanel& chat) const;
};

enum : int { StreamSlots = 128, StreamBlocks = 8 };

// The inputs the mix draws from, each storing a text of its own.
const std::vector<StreamInput>& StreamInputs();
// The stream's order: StreamBlocks blocks of StreamSlots input numbers. Block 0 is a random mix; each
// later block is a permutation of it in which no place repeats the input the block before held there
// (nor, for the last block, the input block 0 holds there: the order repeats).
const std::vector<int>& StreamOrder();

// Empties the history and fills it so that the next store is the first of the order (the stream) or
// of block 0 (the same-line order).
void PrimeStream(IChatPanel& chat, bool sameLine);
// Stores the inputs of block (0 .. StreamBlocks - 1; the same-line order always stores block 0).
void FeedStreamBlock(IChatPanel& chat, int block, bool sameLine);

void RegisterStreamBenchmarks();
