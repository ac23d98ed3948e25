// A renderer that calls back into the list while it paints. A frame is decided whole before its first
// call: what a callback changes (records added, updated or freed, settings, a swap) shows from the next
// frame on, and a paint from inside the frame draws nothing. A Release or a destruction ends the frame
// at the call in which it happens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "list_fixture.h"

namespace {

const uint32_t kWhite = 0xFFFFFFFF;
const uint32_t kSelection = 0xFFF1E7CF;
const char* const kRanks = "Ranks=2\nLow=0\nHigh=15\n";

// Two players, P1 (score 10: "Low") and P2 (score 20: "High"), in a list of three rows with the four
// text columns on one line.
class ListReentry : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        list.LoadRankTitles(ranks.Path());
        SetRows(3);
        AddPlayers(2);
        list.SetColumn(ColumnName, 0, 0, 1);
        list.SetColumn(ColumnExtraNumber, 50, 0, 1);
        list.SetColumn(ColumnScore, 100, 0, 1);
        list.SetColumn(ColumnRankTitle, 150, 0, 1);
    }
    // The calls of one row drawn with the columns as SetUp places them.
    static std::vector<HostCall> Row(void* target, int row, const std::string& name, const std::string& extra,
                                     const std::string& score, const std::string& title) {
        const int y = 20 * row;
        return {TextCall(name, 0, y, kWhite, target), TextCall(extra, 50, y, kWhite, target),
                TextCall(score, 100, y, kWhite, target), TextCall(title, 150, y, kWhite, target),
                ZoneCall(10, 100 + y, 200, 18, kListId, kZoneBase + row)};
    }
    static std::vector<HostCall> Join(std::initializer_list<std::vector<HostCall>> parts) {
        std::vector<HostCall> all;
        for (const std::vector<HostCall>& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    // Runs change once, after the first call of the next paint that satisfies when.
    void OnceAfter(std::function<bool(const HostCall&)> when, std::function<void()> change) {
        host.onCall = [when, change, done = false](const HostCall& call) mutable {
            if (done || !when(call)) return;
            done = true;
            change();
        };
    }

    TempFile ranks{kRanks};
    void* const kInner = reinterpret_cast<void*>(static_cast<intptr_t>(0x6160));
};

// The player's texts (name, both numbers, rank title) are made when the record changes and kept for
// the paints after; a change while a frame is being drawn reaches the next frame.
TEST_F(ListReentry, ChangedNumbersAndNamesAreShownFromTheNextFrame) {
    const PlayerInfo renamed = MakePlayer(1, "Renamed", 20, 7);
    const auto isFirstName = [](const HostCall& c) { return c.op == HostCall::DrawText && c.text == "P1"; };
    const std::vector<HostCall> before = Row(kTarget, 0, "P1", "100", "10", "Low");
    const std::vector<HostCall> after = Row(kTarget, 0, "Renamed", "7", "20", "High");
    const std::vector<HostCall> second = Row(kTarget, 1, "P2", "200", "20", "High");
    const PlayerInfo back = MakePlayer(1, "P1", 10, 100);
    {
        SCOPED_TRACE("between frames");
        EXPECT_EQ(PaintCalls(), Join({before, second}));
        list.UpdatePlayer(&renamed);
        EXPECT_EQ(PaintCalls(), Join({after, second}));
        list.UpdatePlayer(&back);
        EXPECT_EQ(PaintCalls(), Join({before, second}));
    }
    {
        SCOPED_TRACE("during the row's name");
        OnceAfter(isFirstName, [&] { list.UpdatePlayer(&renamed); });
        EXPECT_EQ(PaintCalls(), Join({before, second}));
        host.onCall = nullptr;
        EXPECT_EQ(PaintCalls(), Join({after, second}));
    }
    {
        SCOPED_TRACE("in a paint of its own from inside the row's name");
        list.UpdatePlayer(&back);
        OnceAfter(isFirstName, [&] {
            list.UpdatePlayer(&renamed);
            list.Paint(kInner); // draws nothing: the frame under way is the list's one frame
        });
        EXPECT_EQ(PaintCalls(), Join({before, second}));
        host.onCall = nullptr;
        EXPECT_EQ(PaintCalls(), Join({after, second}));
    }
}

// Columns, identity, selection and rectangle changed during a frame apply from the next frame.
TEST_F(ListReentry, SettingsChangedDuringAFrameApplyFromTheNextFrame) {
    const struct {
        const char* name;
        std::function<void(CPlayerList&)> change;
        std::vector<HostCall> expected;
    } cases[] = {
        {"score off, extra number moved",
         [](CPlayerList& l) {
             l.SetColumn(ColumnScore, 0, 0, 0);
             l.SetColumn(ColumnExtraNumber, 60, 5, 1);
         },
         {TextCall("P1", 0, 0, kWhite, kTarget), TextCall("100", 60, 5, kWhite, kTarget),
          TextCall("Low", 150, 0, kWhite, kTarget), ZoneCall(10, 100, 200, 18, kListId, kZoneBase),
          TextCall("P2", 0, 20, kWhite, kTarget), TextCall("200", 60, 25, kWhite, kTarget),
          TextCall("High", 150, 20, kWhite, kTarget), ZoneCall(10, 120, 200, 18, kListId, kZoneBase + 1)}},
        {"new identity, second row selected",
         [](CPlayerList& l) {
             l.SetListIdentity(8, 200);
             const PointerEvent select = {PointerSelect, 0, 201};
             l.HandlePointer(&select);
         },
         Join({{TextCall("P1", 0, 0, kWhite, kTarget), TextCall("100", 50, 0, kWhite, kTarget),
                TextCall("10", 100, 0, kWhite, kTarget), TextCall("Low", 150, 0, kWhite, kTarget),
                ZoneCall(10, 100, 200, 18, 8, 200)},
               {TextCall("P2", 0, 20, kWhite, kTarget), TextCall("200", 50, 20, kWhite, kTarget),
                TextCall("20", 100, 20, kWhite, kTarget), TextCall("High", 150, 20, kWhite, kTarget),
                HighlightCall(10, 119, 200, 18, kSelection, kTarget), ZoneCall(10, 120, 200, 18, 8, 201)}})},
        {"a rectangle of one row elsewhere",
         [](CPlayerList& l) {
             const RECT one = {40, 300, 140, 320};
             l.SetRect(&one);
         },
         {TextCall("P1", 0, 0, kWhite, kTarget), TextCall("100", 50, 0, kWhite, kTarget),
          TextCall("10", 100, 0, kWhite, kTarget), TextCall("Low", 150, 0, kWhite, kTarget),
          ZoneCall(40, 300, 100, 18, kListId, kZoneBase)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.onCall = nullptr;
        SetUp(); // the list as it was before the previous case
        OnceAfter([](const HostCall& call) { return call.op == HostCall::DrawText; }, [&] { c.change(list); });
        EXPECT_EQ(PaintCalls(),
                  Join({Row(kTarget, 0, "P1", "100", "10", "Low"), Row(kTarget, 1, "P2", "200", "20", "High")}));
        EXPECT_EQ(PaintCalls(), c.expected);
    }
}

// Records changed from inside a frame: the frame drawn is the one decided (its texts are its own, so
// freed records leave it whole), and the next frame shows the records as they are then.
TEST_F(ListReentry, RecordsChangedDuringAFrameShowFromTheNextFrame) {
    const std::vector<HostCall> first = Row(kTarget, 0, "P1", "100", "10", "Low");
    const std::vector<HostCall> second = Row(kTarget, 1, "P2", "200", "20", "High");
    const struct {
        const char* name;
        std::function<void(CPlayerList&)> change;
        std::vector<HostCall> next;
    } cases[] = {
        {"remove the row's player", [](CPlayerList& l) { l.RemovePlayer(1); },
         Row(kTarget, 0, "P2", "200", "20", "High")},
        {"remove both players", [](CPlayerList& l) { l.RemovePlayer(1), l.RemovePlayer(2); }, {}},
        {"add a player", [this](CPlayerList&) { AddPlayers(1, 3); },
         Join({first, second, Row(kTarget, 2, "P3", "300", "30", "High")})},
        {"remove the second, add two",
         [this](CPlayerList& l) {
             l.RemovePlayer(2);
             AddPlayers(2, 5);
         },
         Join({first, Row(kTarget, 1, "P5", "500", "50", "High"), Row(kTarget, 2, "P6", "600", "60", "High")})},
        {"add many, remove them and the first",
         [this](CPlayerList& l) {
             AddPlayers(100, 10);
             for (int id = 1; id < 110; ++id)
                 if (id != 2) l.RemovePlayer(id);
         },
         Row(kTarget, 0, "P2", "200", "20", "High")},
        {"clear, then active again",
         [](CPlayerList& l) {
             l.Clear();
             l.SetActive(1);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.onCall = nullptr;
        list.Clear();
        list.SetActive(1);
        AddPlayers(2);
        OnceAfter([](const HostCall& call) { return call.op == HostCall::DrawText; }, [&] { c.change(list); });
        EXPECT_EQ(PaintCalls(), Join({first, second}));
        EXPECT_EQ(PaintCalls(), c.next);
    }
}

// At each call of a frame (badge, four texts, selection band and zone of the first row; badge, four
// texts and zone of the second), a renderer that changes the list: a Release or a destruction ends the
// frame after that call (handing the badge back is Release's own call), any other change leaves the
// frame decided to finish.
TEST(ListReentryEnds, TheFrameEndsAtAReleaseAndFinishesOtherwise) {
    enum After { Finishes, Ends, EndsDestroyed };
    const struct {
        const char* name;
        std::function<void(CPlayerList&)> change;
        After after;
    } changes[] = {
        {"release", [](CPlayerList& l) { l.Release(); }, Ends},
        {"destroy", [](CPlayerList& l) { CPlayerList::Destroy(&l); }, EndsDestroyed},
        {"release and destroy",
         [](CPlayerList& l) {
             l.Release();
             CPlayerList::Destroy(&l);
         },
         EndsDestroyed},
        {"destroy, then paint again",
         [](CPlayerList& l) {
             CPlayerList::Destroy(&l);
             l.Paint(nullptr); // inside the frame under way: draws nothing
         },
         EndsDestroyed},
        {"release, then paint again",
         [](CPlayerList& l) {
             l.Release();
             l.Paint(nullptr);
         },
         Ends},
        {"remove the row's player", [](CPlayerList& l) { l.RemovePlayer(1); }, Finishes},
        {"remove another player", [](CPlayerList& l) { l.RemovePlayer(2); }, Finishes},
        {"clear", [](CPlayerList& l) { l.Clear(); }, Finishes},
        {"add a player",
         [](CPlayerList& l) {
             const PlayerInfo p = MakePlayer(9, "late");
             l.UpdatePlayer(&p);
         },
         Finishes},
        {"a swap that hides the second player",
         [](CPlayerList& l) {
             static struct : ISwapHandler {
                 void OnSwap(PlayerInfo*, PlayerInfo* target) override { target->id = 0; }
             } hide;
             l.SetSelfId(1);
             l.SetSwapHandler(&hide);
             const PointerEvent swap = {PointerSwap, 0, 1};
             l.HandlePointer(&swap);
         },
         Finishes},
        {"a paint of its own", [](CPlayerList& l) { l.Paint(nullptr); }, Finishes},
    };
    const auto paintCalls = [](const RecordingHost& host) {
        std::vector<HostCall> calls;
        for (const HostCall& call : host.calls)
            if (call.op != HostCall::ReleaseImage) calls.push_back(call);
        return calls;
    };
    const size_t frameCalls = 13;
    for (const auto& c : changes) {
        for (size_t at = 0; at < frameCalls; ++at) {
            SCOPED_TRACE(std::string(c.name) + " at call " + std::to_string(at));
            RecordingHost host;
            host.freeImagesOnRelease = true;
            CPlayerList* list = new CPlayerList();
            ASSERT_EQ(list->Init(host.Renderer(), host.Sink()), 1);
            const RECT r = {0, 0, 100, 60};
            list->SetRect(&r);
            list->SetActive(1);
            for (int id = 1; id <= 2; ++id) {
                const PlayerInfo p = MakePlayer(id, PlayerName(id), id, id, PlayerVip);
                list->UpdatePlayer(&p);
            }
            for (int key : {ColumnVipBadge, ColumnName, ColumnExtraNumber, ColumnScore, ColumnRankTitle})
                list->SetColumn(key, 0, 0, 1);
            const PointerEvent select = {PointerSelect, 0, 0};
            list->HandlePointer(&select);
            host.ClearCalls();
            list->Paint(nullptr);
            const std::vector<HostCall> whole = paintCalls(host);
            ASSERT_EQ(whole.size(), frameCalls);
            host.ClearCalls();
            size_t calls = 0;
            host.onCall = [&](const HostCall&) {
                if (calls++ == at) c.change(*list);
            };
            list->Paint(nullptr);
            host.onCall = nullptr;
            const size_t drawn = c.after == Finishes ? frameCalls : at + 1;
            EXPECT_EQ(paintCalls(host),
                      std::vector<HostCall>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(drawn)));
            if (c.after != EndsDestroyed) CPlayerList::Destroy(list);
        }
    }
}

} // namespace
