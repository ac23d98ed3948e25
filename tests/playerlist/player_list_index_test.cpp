// Players are found by id through an index beside the ordered records; a swap handler may rewrite ids
// (to 0, which hides a record, or to another record's id). Random sessions against a model that keeps
// the records in order and always takes the first record with an id.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "list_fixture.h"

namespace {

struct ModelRecord {
    int id;
    std::string name;
};

// Rewrites the target record's id to the value the test chose.
struct IdRewriter : ISwapHandler {
    void OnSwap(PlayerInfo*, PlayerInfo* target) override {
        if (target) target->id = newId;
    }
    int newId = 0;
};

class ListIndex : public ListFixture {};

TEST_F(ListIndex, LookupsFollowTheRecordsWhateverIdsTheSwapHandlerWrites) {
    constexpr int kRows = 6;
    SetRows(kRows);
    list.SetColumn(ColumnName, 0, 0, 1);
    IdRewriter rewriter;
    list.SetSwapHandler(&rewriter);
    std::vector<ModelRecord> model;
    std::mt19937 rng(1414u);
    std::uniform_int_distribution<int> op(0, 5);
    std::uniform_int_distribution<int> id(0, 8);
    std::uniform_int_distribution<int> row(0, kRows - 1);
    const auto firstWith = [&](int wanted) {
        for (size_t i = 0; i < model.size(); ++i)
            if (model[i].id == wanted) return static_cast<int>(i);
        return -1;
    };
    for (int step = 0; step < 3000; ++step) {
        const int kind = op(rng);
        if (kind <= 1) {
            const int who = id(rng);
            const std::string name = "N" + std::to_string(step);
            const PlayerInfo p = MakePlayer(who, name);
            list.UpdatePlayer(&p);
            if (who != 0) {
                const int at = firstWith(who);
                if (at >= 0)
                    model[static_cast<size_t>(at)].name = name;
                else
                    model.push_back({who, name});
            }
        } else if (kind == 2) {
            const int who = id(rng);
            list.RemovePlayer(who);
            const int at = firstWith(who);
            if (at >= 0) model.erase(model.begin() + at);
        } else if (kind == 3) {
            // A swap on a visible row: own is the first shown record with the self id.
            int self = 0;
            for (const ModelRecord& r : model)
                if (r.id != 0) self = r.id;
            list.SetSelfId(self);
            const int target = row(rng);
            rewriter.newId = id(rng);
            Point(PointerSwap, kZoneBase + target);
            int shown = 0;
            for (ModelRecord& r : model) {
                if (r.id == 0) continue;
                if (shown++ == target) {
                    if (self != 0) r.id = rewriter.newId;
                    break;
                }
            }
        } else if (kind == 4) {
            if (step % 97 == 0) list.Clear(), list.SetActive(1), model.clear();
        }
        std::vector<std::string> expected;
        for (const ModelRecord& r : model)
            if (r.id != 0 && expected.size() < kRows) expected.push_back(r.name);
        ASSERT_EQ(DrawnNames(), expected) << "step " << step;
        for (int r = 0; r < kRows; ++r) {
            const int want = r < static_cast<int>(model.size()) ? model[static_cast<size_t>(r)].id : 0;
            ASSERT_EQ(list.GetPlayerIdAt(r), want) << "step " << step << " row " << r;
        }
    }
}

} // namespace
