// Players are found by id through an index beside the ordered records, and rows by their number among
// the shown records; a swap handler may rewrite ids (to 0, which hides a record, or to another record's
// id). Random sessions against a model that keeps the records in order, always takes the first record
// with an id and numbers the rows over the records whose id is not 0.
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

// A session: ids drawn from 0..maxId, and whether the window scrolls (the rows then ask for records
// deep in the list, past removed and hidden ones).
struct SessionRow {
    const char* name;
    int maxId;
    bool scrolls;
};

void PrintTo(const SessionRow& row, std::ostream* out) { *out << row.name; }

const SessionRow sessionRows[] = {
    {"FewIdsAtTheTop", 8, false},
    {"FewIdsScrolled", 8, true},
    {"HundredsOfIdsScrolled", 400, true},
};

class ListIndex : public ListFixture, public ::testing::WithParamInterface<SessionRow> {};

TEST_P(ListIndex, LookupsFollowTheRecordsWhateverIdsTheSwapHandlerWrites) {
    const SessionRow& session = GetParam();
    constexpr int kRows = 6;
    SetRows(kRows);
    list.SetColumn(ColumnName, 0, 0, 1);
    IdRewriter rewriter;
    list.SetSwapHandler(&rewriter);
    std::vector<ModelRecord> model;
    int first = 0; // the window's first shown record, as the list scrolls it
    std::mt19937 rng(1414u);
    std::uniform_int_distribution<int> op(0, 5);
    std::uniform_int_distribution<int> id(0, session.maxId);
    std::uniform_int_distribution<int> row(0, kRows - 1);
    const auto firstWith = [&](int wanted) {
        for (size_t i = 0; i < model.size(); ++i)
            if (model[i].id == wanted) return static_cast<int>(i);
        return -1;
    };
    const auto shownCount = [&] {
        int shown = 0;
        for (const ModelRecord& r : model)
            shown += r.id != 0;
        return shown;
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
            list.RemovePlayer(who); // 0 removes the first hidden record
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
                if (shown++ == first + target) {
                    if (self != 0) r.id = rewriter.newId;
                    break;
                }
            }
        } else if (kind == 4) {
            if (step % 97 == 0) list.Clear(), list.SetActive(1), model.clear(), first = 0;
        } else if (session.scrolls) {
            // A new window: from the top, down by a random number of rows.
            SetRows(kRows);
            first = 0;
            const int downs = std::uniform_int_distribution<int>(0, shownCount())(rng);
            for (int i = 0; i < downs; ++i) {
                list.ScrollDown();
                if (shownCount() - first > kRows) ++first;
            }
        }
        std::vector<std::string> expected;
        std::vector<int> shownIds; // the rows count the shown records only
        for (const ModelRecord& r : model) {
            if (r.id == 0) continue;
            if (static_cast<int>(shownIds.size()) >= first && expected.size() < kRows) expected.push_back(r.name);
            shownIds.push_back(r.id);
        }
        ASSERT_EQ(DrawnNames(), expected) << "step " << step;
        for (int r = 0; r < kRows; ++r) {
            const size_t at = static_cast<size_t>(first + r);
            const int want = at < shownIds.size() ? shownIds[at] : 0;
            ASSERT_EQ(list.GetPlayerIdAt(r), want) << "step " << step << " row " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, ListIndex, ::testing::ValuesIn(sessionRows),
                         [](const ::testing::TestParamInfo<SessionRow>& param) { return param.param.name; });

} // namespace
