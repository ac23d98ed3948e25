#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "list_fixture.h"

namespace {

// The ids are copied during the call, because the records need not outlive it; the pointers are
// kept only to be compared.
struct SwapCall {
    PlayerInfo* own;
    PlayerInfo* target;
    int ownId;
    int targetId;
};

struct RecordingSwap : ISwapHandler {
    void OnSwap(PlayerInfo* own, PlayerInfo* target) override {
        // An id of 0 stands for a null record.
        calls.push_back({own, target, own ? own->id : 0, target ? target->id : 0});
    }
    std::vector<SwapCall> calls;
};

class ListInput : public ListFixture {
protected:
    void SetUp() override {
        // Has to come first: it initialises the list that the next lines set up further.
        ListFixture::SetUp();
        list.SetSwapHandler(&swaps);
        list.SetColumn(ColumnName, 0, 0, 1);
    }
    RecordingSwap swaps;
};

TEST_F(ListInput, PayloadsAndKindsThatSelectOrNot) {
    // Eight players fill eight rows, so offsets 0 to 7 are valid and 8 is the first refused. The
    // unknown kinds aim at row 2, which would be accepted, so their refusal rests on the kind
    // alone.
    const struct {
        const char* name;
        int kind;
        int offset;
        bool selects;
    } cases[] = {
        {"select, top row", PointerSelect, 0, true},
        {"select, seventh row", PointerSelect, 6, true},
        {"swap, seventh row", PointerSwap, 6, true},
        {"select, below zoneBase", PointerSelect, -1, false},
        {"swap, below zoneBase", PointerSwap, -1, false},
        {"select, eighth row", PointerSelect, 7, true},
        {"swap, eighth row", PointerSwap, 7, true},
        {"select, below the last row", PointerSelect, 8, false},
        {"swap, below the last row", PointerSwap, 8, false},
        {"kind 1", 1, 2, false},
        {"kind 3", 3, 2, false},
        {"kind -1", -1, 2, false},
    };
    SetRows(8);
    AddPlayers(8);
    list.SetSelfId(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRows(8); // drops the selection
        swaps.calls.clear();
        Point(c.kind, kZoneBase + c.offset);
        // A swap selects its row just as a select does.
        EXPECT_EQ(HighlightedRows(), c.selects ? std::vector<int>{c.offset} : std::vector<int>{});
        EXPECT_EQ(swaps.calls.size(), c.selects && c.kind == PointerSwap ? 1u : 0u);
    }
    list.HandlePointer(nullptr);
}

TEST_F(ListInput, PayloadsNearTheEndsOfTheIntegerRange) {
    SetRows(4);
    AddPlayers(4);
    // Row 2 has the highest payload an int can hold; a plain 32-bit sum of base and row count,
    // four more than the base, would overflow.
    list.SetListIdentity(kListId, INT32_MAX - 2);
    Point(PointerSelect, INT32_MAX);
    EXPECT_EQ(HighlightedRows(), std::vector<int>{2});
    list.SetListIdentity(kListId, INT32_MIN);
    // The distance from this base is 2^32 - 1, which wraps to -1 in 32 bits; it must not be taken
    // for a row.
    Point(PointerSelect, INT32_MAX); // far above the accepted payloads
    Point(PointerSelect, INT32_MIN + 1);
    EXPECT_EQ(HighlightedRows(), std::vector<int>{1});
}

// A payload is accepted exactly for the visible rows that hold a player, the rows a paint gives a
// zone, whether that paint has happened yet or not. hideRow: the row whose record a swap handler hides
// (id 0) before, or -1.
struct RowPayloadRow {
    const char* name;
    int rows, players, scrolls, hideRow;
};

// gtest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const RowPayloadRow& row, std::ostream* out) { *out << row.name; }

const RowPayloadRow rowPayloadRows[] = {
    {"TenRowsTenPlayers", 10, 10, 0, -1},
    {"FourRowsTwoPlayers", 4, 2, 0, -1},
    {"FourRowsTenPlayersScrolled", 4, 10, 3, -1},
    {"TwelveRowsNinePlayers", 12, 9, 0, -1},
    {"OneRowOnePlayer", 1, 1, 0, -1},
    {"FourRowsNoPlayers", 4, 0, 0, -1},
    {"ThreeRowsTenPlayersAtTheEnd", 3, 10, 7, -1},
    {"ThreeRowsTenPlayersScrolledTooFar", 3, 10, 20, -1},
    {"FourRowsFivePlayersOneHidden", 4, 5, 0, 1},
    {"FourRowsSixPlayersOneHiddenScrolled", 4, 6, 2, 1},
};

class RowPayloads : public ListInput, public ::testing::WithParamInterface<RowPayloadRow> {};

TEST_P(RowPayloads, AcceptedExactlyForTheRowsThatGetAZone) {
    const RowPayloadRow& row = GetParam();
    SetRows(row.rows);
    AddPlayers(row.players);
    list.SetSelfId(1);
    if (row.hideRow >= 0) {
        struct : ISwapHandler {
            void OnSwap(PlayerInfo*, PlayerInfo* target) override { target->id = 0; }
        } hide;
        list.SetSwapHandler(&hide);
        Point(PointerSwap, kZoneBase + row.hideRow);
        list.SetSwapHandler(&swaps);
    }
    SetRows(row.rows);
    for (int i = 0; i < row.scrolls; ++i)
        list.ScrollDown();
    std::vector<intptr_t> zoned;
    for (const HostCall& c : PaintCalls())
        if (c.op == HostCall::AddZone) zoned.push_back(c.payload);
    // Every row of the window and the rows next to it, and payloads far outside it.
    std::vector<int> offsets = {-1000, -7, -2, row.rows + 6, row.rows + 7, 1000, INT32_MIN, INT32_MAX};
    for (int v = -1; v <= row.rows + 1; ++v)
        offsets.push_back(v);
    for (int v : offsets) {
        SCOPED_TRACE("row " + std::to_string(v));
        const int payload = static_cast<int>(static_cast<uint32_t>(kZoneBase) + static_cast<uint32_t>(v));
        const bool hasZone = std::find(zoned.begin(), zoned.end(), payload) != zoned.end();
        SetRows(row.rows); // no selection, window back at the top
        for (int i = 0; i < row.scrolls; ++i)
            list.ScrollDown();
        const int shown = list.GetPlayerIdAt(v);
        EXPECT_EQ(shown != 0, hasZone); // a row shows a player exactly where it gets a zone
        swaps.calls.clear();
        Point(PointerSwap, payload);
        EXPECT_EQ(HighlightedRows(), hasZone ? std::vector<int>{v} : std::vector<int>{});
        ASSERT_EQ(swaps.calls.size(), hasZone ? 1u : 0u);
        if (hasZone) {
            EXPECT_EQ(swaps.calls[0].targetId, shown);
        }
    }
}

// The names become part of the test names, where gtest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, RowPayloads, ::testing::ValuesIn(rowPayloadRows),
                         [](const ::testing::TestParamInfo<RowPayloadRow>& param) { return param.param.name; });

// Zone payloads wrap at the top of the 32-bit range; the rows behind the wrap take them all the same.
TEST_F(ListInput, RowsWhosePayloadsWrapAreAccepted) {
    SetRows(4);
    AddPlayers(4);
    // Rows 0 and 1 take the last two values of the range, row 2 wraps to INT32_MIN and row 3 to
    // INT32_MIN + 1. Comparing a payload with the base by size alone would refuse the last two.
    list.SetListIdentity(kListId, INT32_MAX - 1);
    std::vector<intptr_t> zoned;
    for (const HostCall& c : PaintCalls())
        if (c.op == HostCall::AddZone) zoned.push_back(c.payload);
    ASSERT_EQ(zoned.size(), 4u);
    Point(PointerSelect, static_cast<int>(zoned[3])); // INT32_MAX + 2, wrapped
    EXPECT_EQ(HighlightedRows(), std::vector<int>{3});
}

TEST_F(ListInput, SwapRequestsTheOwnRecordAndTheSelectedRowsRecord) {
    SetRows(3);
    AddPlayers(6);
    list.SetSelfId(2);
    list.ScrollDown(); // rows show P2, P3, P4
    // The own record is found by id wherever it stands, the target by row plus scroll: row 2 after
    // one scroll is the fourth record, P4.
    Point(PointerSwap, kZoneBase + 2);
    ASSERT_EQ(swaps.calls.size(), 1u);
    EXPECT_EQ(swaps.calls[0].ownId, 2);
    EXPECT_EQ(swaps.calls[0].targetId, 4);
    EXPECT_EQ(HighlightedRows(), std::vector<int>{2});
}

// A swap handler that removes players, or clears the list, and then still writes through the two
// records it was handed: the records stay valid until it returns, and writes to removed ones change
// nothing the list shows.
TEST_F(ListInput, RecordsRemovedDuringASwapStayValidUntilItReturns) {
    struct Handler : ISwapHandler {
        CPlayerList* list = nullptr;
        void (*change)(CPlayerList&) = nullptr;
        void OnSwap(PlayerInfo* own, PlayerInfo* target) override {
            change(*list);
            std::strcpy(own->name, "moved");
            own->id = 40;
            target->id = 41;
        }
    };
    const struct {
        const char* name;
        void (*change)(CPlayerList&);
        std::vector<std::string> shown; // after the swap
    } cases[] = {
        {"remove the target", [](CPlayerList& l) { l.RemovePlayer(3); }, {"P1", "moved"}},
        {"remove both", [](CPlayerList& l) { l.RemovePlayer(2), l.RemovePlayer(3); }, {"P1"}},
        {"clear", [](CPlayerList& l) { l.Clear(), l.SetActive(1); }, {}},
        {"remove the target and add it again",
         [](CPlayerList& l) {
             l.RemovePlayer(3);
             const PlayerInfo p = MakePlayer(3, "again");
             l.UpdatePlayer(&p);
         },
         {"P1", "moved", "again"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.Clear();
        list.SetActive(1);
        SetRows(4);
        AddPlayers(3);
        list.SetSelfId(2);
        Handler handler;
        handler.list = &list;
        handler.change = c.change;
        list.SetSwapHandler(&handler);
        Point(PointerSwap, kZoneBase + 2); // own: P2, target: P3
        list.SetSwapHandler(&swaps);
        EXPECT_EQ(DrawnNames(), c.shown);
    }
}

TEST_F(ListInput, SwapOnTheOwnRowPassesTheSameRecordTwice) {
    SetRows(3);
    AddPlayers(3);
    list.SetSelfId(2);
    Point(PointerSwap, kZoneBase + 1);
    ASSERT_EQ(swaps.calls.size(), 1u);
    // The same pointer twice, not two copies, so a handler can recognise a swap with oneself by
    // comparing them.
    EXPECT_EQ(swaps.calls[0].own, swaps.calls[0].target);
    EXPECT_EQ(swaps.calls[0].ownId, 2);
}

TEST_F(ListInput, NoSwapWithoutTheLocalUserOrOnAnEmptyRow) {
    SetRows(7);
    AddPlayers(3);
    // No record has this id, so the row is selected but the handler is not called.
    list.SetSelfId(99);
    Point(PointerSwap, kZoneBase + 1);
    EXPECT_TRUE(swaps.calls.empty());
    EXPECT_EQ(HighlightedRows(), std::vector<int>{1});

    // Row 5 holds no record: no zone is painted there, and its payload changes nothing.
    list.SetSelfId(1);
    Point(PointerSwap, kZoneBase + 5);
    EXPECT_TRUE(swaps.calls.empty());
    EXPECT_EQ(HighlightedRows(), std::vector<int>{1});
    // Now six records exist and row 5 holds one. The highlight stays on row 1, which shows that
    // the refused payload left no hidden selection behind.
    AddPlayers(3, 10);
    EXPECT_EQ(HighlightedRows(), std::vector<int>{1});

    // Without a handler a swap event still selects its row.
    list.SetSwapHandler(nullptr);
    Point(PointerSwap, kZoneBase);
    EXPECT_TRUE(swaps.calls.empty());
    EXPECT_EQ(HighlightedRows(), std::vector<int>{0});
}

// The handler's pointers are the list's own copies: they stay valid while the list grows, and the
// handler may remove both players from inside the call (checked under the address sanitizer).
TEST_F(ListInput, HandlerMayChangeTheListInsideTheCall) {
    struct Mutating : ISwapHandler {
        CPlayerList* list = nullptr;
        int seenOwn = 0, seenTarget = 0;
        void OnSwap(PlayerInfo* own, PlayerInfo* target) override {
            // A hundred new players make the list's storage likely to move while own and target
            // are in use.
            for (int id = 100; id < 200; ++id) {
                const PlayerInfo p = MakePlayer(id, "more");
                list->UpdatePlayer(&p);
            }
            seenOwn = own->id;
            seenTarget = target->id;
            // Saved before the first removal, so that target need not be read after it.
            const int targetId = target->id;
            list->RemovePlayer(own->id);
            list->RemovePlayer(targetId);
        }
    } handler;
    handler.list = &list;
    list.SetSwapHandler(&handler);
    SetRows(4);
    AddPlayers(4);
    list.SetSelfId(1);
    Point(PointerSwap, kZoneBase + 2);
    EXPECT_EQ(handler.seenOwn, 1);
    EXPECT_EQ(handler.seenTarget, 3);
    // P1 and P3 are gone; the players added during the call follow P2 and P4 in order.
    EXPECT_EQ(list.GetPlayerIdAt(0), 2);
    EXPECT_EQ(list.GetPlayerIdAt(1), 4);
    EXPECT_EQ(list.GetPlayerIdAt(2), 100);
}

TEST_F(ListInput, HandlerMayClearTheList) {
    struct Clearing : ISwapHandler {
        CPlayerList* list = nullptr;
        void OnSwap(PlayerInfo*, PlayerInfo*) override { list->Clear(); }
    } handler;
    handler.list = &list;
    list.SetSwapHandler(&handler);
    SetRows(4);
    AddPlayers(2);
    list.SetSelfId(2);
    Point(PointerSwap, kZoneBase);
    // The list must cope with having been emptied when the handler returns: no row holds a player
    // and it is no longer active.
    EXPECT_EQ(list.GetPlayerIdAt(0), 0);
    EXPECT_EQ(list.IsActive(), 0);
}

// A record whose id a swap handler set to 0 is not shown: the rows, GetPlayerIdAt and the scroll limit
// count the shown records only, whatever is removed or added afterwards.
TEST_F(ListInput, HiddenRecordsTakeNoRow) {
    struct : ISwapHandler {
        void OnSwap(PlayerInfo*, PlayerInfo* target) override { target->id = 0; }
    } hide;
    SetRows(2);
    AddPlayers(3);
    list.SetSelfId(3);
    list.SetSwapHandler(&hide);
    Point(PointerSwap, kZoneBase); // hides P1
    list.SetSwapHandler(&swaps);
    const auto rows = [&] { return std::vector<int>{list.GetPlayerIdAt(0), list.GetPlayerIdAt(1)}; };
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"P2", "P3"}));
    EXPECT_EQ(rows(), (std::vector<int>{2, 3}));
    list.ScrollDown(); // two shown records in two rows: the window stays
    EXPECT_EQ(rows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"P2", "P3"}));

    list.RemovePlayer(2);
    EXPECT_EQ(rows(), (std::vector<int>{3, 0}));
    AddPlayers(3, 4);
    list.ScrollDown();
    EXPECT_EQ(rows(), (std::vector<int>{4, 5}));
    list.ScrollDown();
    list.ScrollDown(); // P3 to P6 shown: the window stops with P6 in the bottom row
    EXPECT_EQ(rows(), (std::vector<int>{5, 6}));
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"P5", "P6"}));
    Point(PointerSwap, kZoneBase + 1);
    ASSERT_EQ(swaps.calls.size(), 1u);
    EXPECT_EQ(swaps.calls[0].ownId, 3);
    EXPECT_EQ(swaps.calls[0].targetId, 6);

    list.RemovePlayer(0); // the hidden record goes; the rows do not change
    EXPECT_EQ(rows(), (std::vector<int>{5, 6}));
    SetRows(4);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"P3", "P4", "P5", "P6"}));
}

class ListScroll : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        SetRows(4);
        AddPlayers(10);
    }
    // With P1 to P10 in order the id also tells the scroll position: id n means n - 1 rows
    // scrolled. 0 means that the top row is empty.
    int FirstShown() { return list.GetPlayerIdAt(0); }
};

TEST_F(ListScroll, WindowStopsWithTheLastRecordInTheBottomRow) {
    // Ten records in four rows leave 10 - 4 = 6 steps; P7 to P10 are then shown and a seventh step
    // does nothing.
    for (int i = 0; i < 6; ++i)
        list.ScrollDown();
    EXPECT_EQ(FirstShown(), 7);
    EXPECT_EQ(list.GetPlayerIdAt(3), 10);
    list.ScrollDown();
    EXPECT_EQ(FirstShown(), 7);
    for (int i = 0; i < 6; ++i)
        list.ScrollUp();
    EXPECT_EQ(FirstShown(), 1);
}

TEST_F(ListScroll, ScrollUpAtTheTopChangesNothing) {
    Point(PointerSelect, kZoneBase + 1);
    // A scroll that cannot move the window must not move the selection either, or the highlight
    // would slip to row 2.
    list.ScrollUp();
    EXPECT_EQ(FirstShown(), 1);
    list.SetColumn(ColumnName, 0, 0, 1);
    EXPECT_EQ(HighlightedRows(), std::vector<int>{1});
}

TEST_F(ListScroll, SelectionFollowsItsRecordAndIsDroppedAtTheTop) {
    list.SetColumn(ColumnName, 0, 0, 1);
    list.ScrollDown();
    Point(PointerSelect, kZoneBase + 2); // P4
    // The highlight stays with P4 while the window moves: row 2 after one step, row 1 after two,
    // and row 3 once back at the top.
    list.ScrollDown();
    EXPECT_EQ(HighlightedRows(), std::vector<int>{1});
    list.ScrollUp();
    list.ScrollUp();
    EXPECT_EQ(HighlightedRows(), std::vector<int>{3});
    EXPECT_EQ(list.GetPlayerIdAt(3), 4);

    // Row 0 leaving the window takes the selection with it for good.
    Point(PointerSelect, kZoneBase);
    list.ScrollDown();
    EXPECT_TRUE(HighlightedRows().empty());
    list.ScrollUp();
    EXPECT_TRUE(HighlightedRows().empty());
}

TEST_F(ListScroll, SelectionBelowTheWindowComesBack) {
    list.SetColumn(ColumnName, 0, 0, 1);
    list.ScrollDown();
    list.ScrollDown();
    Point(PointerSelect, kZoneBase + 3);
    const int selectedId = list.GetPlayerIdAt(3);
    // The selected P6 is now one row below the window. Unlike a selection that leaves at the top,
    // it is kept and shows again after scrolling down.
    list.ScrollUp(); // selection at row 4: below the window
    EXPECT_TRUE(HighlightedRows().empty());
    list.ScrollDown();
    EXPECT_EQ(HighlightedRows(), std::vector<int>{3});
    EXPECT_EQ(list.GetPlayerIdAt(3), selectedId);
}

TEST_F(ListScroll, AfterRemovalsTheWindowOnlyMovesBack) {
    for (int i = 0; i < 6; ++i)
        list.ScrollDown();
    // Removing players does not pull the window back: its first row stays 6 although only two
    // records are left.
    for (int id = 1; id <= 8; ++id)
        list.RemovePlayer(id); // P9 and P10 remain
    list.ScrollDown();
    // First rows 5 down to 2 all lie past the two remaining records, so the window is empty until
    // it reaches row 1.
    for (int i = 0; i < 4; ++i) {
        list.ScrollUp();
        EXPECT_EQ(FirstShown(), 0) << "firstRow " << 5 - i;
    }
    list.ScrollUp(); // firstRow 1
    EXPECT_EQ(FirstShown(), 10);
    list.ScrollUp(); // firstRow 0
    EXPECT_EQ(FirstShown(), 9);
}

TEST_F(ListScroll, PlayerIdAtRows) {
    list.ScrollDown();
    list.ScrollDown();
    EXPECT_EQ(list.GetPlayerIdAt(-1), 0);
    // P7 would be next in order, but row 4 lies outside the four visible rows.
    EXPECT_EQ(list.GetPlayerIdAt(4), 0); // visibleRows
    EXPECT_EQ(list.GetPlayerIdAt(0), 3);
    EXPECT_EQ(list.GetPlayerIdAt(3), 6);
    // A new rectangle also returns the window to the top, so row 9 shows P10.
    SetRows(12);
    EXPECT_EQ(list.GetPlayerIdAt(9), 10);
    EXPECT_EQ(list.GetPlayerIdAt(10), 0); // below the last record
}

} // namespace
