// A stream of lines through a full history: in its steady state the blocks the lines let go of are
// taken again by the next lines, so storing a line allocates almost nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/block_recycler.h"
#include "richtext/rich_line.h"
#include "support/counting_allocator.h"
#include "support/records.h"

namespace {

// Lines like those a chat panel stores: a user's Latin chat line, 253 bytes of Chinese, a system message
// with two links and colours, and a line as dense in markup as it gets (each at most 253 bytes).
std::vector<std::string> StreamLines() {
    return {
        "/img0004/<c=ffffff>Player07\xA3\xBA gg, one more round after dinner?",
        RepeatToLength("\xBD\xF1\xCD\xED\xB0\xCB\xB5\xE3\xBE\xD9\xD0\xD0\xC2\xE9\xBD\xAB", 252) + "!",
        "/img0310/<c=00ffff> : /<c=ffff00>\xB1\xBE\xD6\xDC\xBB\xFD\xB7\xD6\xC8\xFC /<e0001www.mjroom.example/"
        "signup>signup</e>/<c=00ffff>, \xB9\xE6\xD4\xF2 http://www.mjroom.example/rules",
        RepeatToLength("/img0104/<c=ff8800>ab/<e0001x.cn>go</e>www.a.cn\nyz", 253),
    };
}

TEST(StreamAllocation, SteadyStateAllocatesAtMostOneBlockInTenLines) {
    block_recycler::FreeAll();
    const std::vector<std::string> lines = StreamLines();
    std::vector<CRichLine> history(128);
    std::vector<size_t> held(history.size(), lines.size());
    std::mt19937 random(20240611u);
    size_t slot = 0;
    // Each slot takes a different line than it held, as a history does when it wraps around.
    auto store = [&] {
        size_t next = random() % lines.size();
        if (next == held[slot]) next = (next + 1) % lines.size();
        held[slot] = next;
        history[slot].ClearSegments();
        history[slot].SetText(lines[next].c_str());
        history[slot].Parse(7, 40);
        slot = (slot + 1) % history.size();
    };
    for (int k = 0; k < 8 * 128; ++k)
        store();
    const int stored = 20 * 128;
    AllocationCounter counter;
    for (int k = 0; k < stored; ++k)
        store();
    const long long steady = counter.Count();
    EXPECT_LE(steady * 10, stored) << steady << " allocations for " << stored << " lines";
    history.clear();
    block_recycler::FreeAll();
}

} // namespace
