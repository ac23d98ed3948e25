// The id index: open addressing whose removals shift the cells behind them back. Random sessions
// against a map, over id sets small enough that runs of occupied cells collide and wrap around the
// end of the array, and with negative ids and 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "playerlist/id_index.h"

namespace {

struct ModelIds {
    int count;
    PlayerEntry* first;
};

PlayerEntry* Record(int n) { return reinterpret_cast<PlayerEntry*>(static_cast<uintptr_t>(n) * 16 + 16); }

void ExpectSame(const IdIndex& index, const std::map<int, ModelIds>& model, int lowest, int highest) {
    for (int id = lowest; id <= highest; ++id) {
        const IdIndex::Cell* cell = index.Find(id);
        const auto it = model.find(id);
        if (it == model.end()) {
            EXPECT_EQ(cell, nullptr) << "id " << id;
            continue;
        }
        ASSERT_NE(cell, nullptr) << "id " << id;
        EXPECT_EQ(cell->id, id);
        EXPECT_EQ(cell->count, it->second.count) << "id " << id;
        EXPECT_EQ(cell->first, it->second.first) << "id " << id;
    }
}

struct IndexSession {
    int lowest, highest; // ids drawn from this range
    int steps;
};

TEST(IdIndex, MatchesAMapThroughAddsAndRemovals) {
    const IndexSession sessions[] = {
        {0, 7, 400},      // fewer ids than the smallest table: long runs, wrapping
        {-20, 20, 2000},  // negative ids and 0
        {0, 3000, 20000}, // grows through several sizes
        {-(1 << 30), -(1 << 30) + 500, 3000},
    };
    for (const IndexSession& s : sessions) {
        SCOPED_TRACE(s.lowest);
        std::mt19937 random(static_cast<unsigned>(s.steps));
        std::uniform_int_distribution<int> pick(s.lowest, s.highest);
        IdIndex index;
        std::map<int, ModelIds> model;
        for (int step = 0; step < s.steps; ++step) {
            const int id = pick(random);
            IdIndex::Cell* cell = index.Find(id);
            if (random() % 3 != 0) {
                index.Add(id, Record(step));
                ModelIds& ids = model.emplace(id, ModelIds{0, Record(step)}).first->second;
                ++ids.count;
            } else if (cell) {
                // Drops the whole id, as the records do when its last record goes.
                index.Erase(cell);
                model.erase(id);
            }
            if (step % 97 == 0) ExpectSame(index, model, s.lowest, s.highest);
        }
        ExpectSame(index, model, s.lowest, s.highest);
        index.Reset(3);
        ExpectSame(index, {}, s.lowest, s.highest);
    }
}

TEST(IdIndex, EmptyAndReleasedIndexFindNothing) {
    IdIndex index;
    EXPECT_EQ(index.Find(0), nullptr);
    index.Add(5, Record(1));
    index.Release();
    EXPECT_EQ(index.Find(5), nullptr);
    index.Add(5, Record(2)); // usable again after a release
    ASSERT_NE(index.Find(5), nullptr);
    EXPECT_EQ(index.Find(5)->first, Record(2));
}

} // namespace
