// The figures of the lean harness: timings of the stream, the same-line store and the two frames, and
// what the component's heap holds and allocates, all measured through the loaded library.
#pragma once

#include <vector>

#include "lean_room.h"
#include "lean_stats.h"

struct SampleHeap {
    double bytesFresh = 0;       // requested bytes per stored line, 128 of this line in a new room
    double blocksFresh = 0;      // blocks per stored line, the same way
    double bytesAfterStream = 0; // the same after the slots held the stream's lines first
    double allocationsSame = 0;  // allocations per line storing it into slots that held it
};

struct LeanFigures {
    Series stream;                // ns per stored line, the stream
    std::vector<Series> sameLine; // ns per stored line, one sample line into slots that held it
    Series chatFrame, listFrame;  // ns per frame
    Series historyFrame;          // ns per frame, the chat panel without announcements
    // ns per player, emptying a list of RemovalCounts[k] players by RemovePlayer of each in a random
    // order, right after its fill.
    static constexpr int RemovalCounts[2] = {2500, 20000};
    Series removal[2];
    double streamAllocations = 0;  // allocations per stored line of the stream
    double streamBytesPerLine = 0; // requested bytes per line the history holds after the stream
    std::vector<SampleHeap> samples;
    // Requested bytes per player of a player list holding PlayerCounts[k] players, less the list empty.
    static constexpr int PlayerCounts[3] = {200, 2000, 10000};
    double bytesPerPlayer[3] = {0, 0, 0};
    double chatFrameAllocations = 0, listFrameAllocations = 0;
    bool heapWatched = false; // false: the heap calls could not be reached, heap figures are 0
    bool heapOverflowed = false;
    long streamBatch = 0, sameBatch = 0, frameBatch = 0; // operations per timed batch

    // The mean of the same-line means: the stream is an even mix of the sample lines.
    double SameLineMean() const;
};

// rounds: timed rounds; each round times one batch of every figure, in turn, so that a moment of load
// falls on all figures alike.
bool MeasureFigures(CreateOldMjVAROFunc factory, bool heapWatched, int rounds, LeanFigures& out);
