/*
 * Checks how the player list stores its records and how it takes and returns the badge image. The
 * record tests add, refresh and remove players through the fixture, then compare the ids by row,
 * the painted calls or the stored bytes with what is expected. The bytes are reached through a
 * swap request, since its handler is given pointers to the list's own records. The lifecycle tests
 * use no fixture, because they need to control when Init, Release and the destructor run against
 * the recording host.
 */
#include <gtest/gtest.h>

#include "common/module_directory.h"
#include "list_fixture.h"

namespace {

// Hands the records the list passes to the swap handler back to the test.
struct Capture : ISwapHandler {
    void OnSwap(PlayerInfo* ownRecord, PlayerInfo* targetRecord) override {
        own = ownRecord;
        target = targetRecord;
    }
    // Both stay null until a swap is delivered, so a null result tells the test that the handler
    // was never called.
    PlayerInfo* own = nullptr;
    PlayerInfo* target = nullptr;
};

class ListRecords : public ListFixture {
protected:
    // The list's copy of the player in a visible row, through a swap request.
    PlayerInfo* CopyAt(int row) {
        Capture capture;
        list.SetSwapHandler(&capture);
        // A swap is only delivered when the self id belongs to a stored record, so the row's own
        // player is made the local user. The call therefore leaves its mark on the list: the self
        // id changes, the row becomes selected and the swap handler ends up null.
        list.SetSelfId(list.GetPlayerIdAt(row));
        Point(PointerSwap, kZoneBase + row);
        list.SetSwapHandler(nullptr);
        return capture.target;
    }
};

TEST_F(ListRecords, IdZeroAndNullAreRefused) {
    SetRows(4);
    const PlayerInfo none = MakePlayer(0, "nobody");
    list.UpdatePlayer(&none);
    list.UpdatePlayer(nullptr);
    list.SetColumn(ColumnName, 0, 0, 1);
    EXPECT_EQ(list.GetPlayerIdAt(0), 0);
    // With both updates refused there is no record to draw, so even an enabled name column leads
    // to no host call at all.
    EXPECT_TRUE(PaintCalls().empty());
}

TEST_F(ListRecords, UpdateRefreshesTheFirst108BytesInPlace) {
    SetRows(4);
    PlayerInfo first = MakePlayer(2, "before", 10, 20, 0);
    std::memset(first.reserved60, 0x11, sizeof first.reserved60);
    std::memset(first.reserved108, 0x22, sizeof first.reserved108);
    list.UpdatePlayer(&first);
    // A second player behind the first tells a refresh in place from a removal followed by an
    // append: the latter would put id 3 in row 0.
    AddPlayers(1, 3);

    PlayerInfo second = MakePlayer(2, "after", 11, 21, PlayerVip);
    std::memset(second.reserved60, 0x33, sizeof second.reserved60);
    std::memset(second.reserved108, 0x44, sizeof second.reserved108);
    list.UpdatePlayer(&second);

    EXPECT_EQ(list.GetPlayerIdAt(0), 2);
    EXPECT_EQ(list.GetPlayerIdAt(1), 3);
    EXPECT_EQ(list.GetPlayerIdAt(2), 0);
    const PlayerInfo* copy = CopyAt(0);
    ASSERT_NE(copy, nullptr);
    // Everything before reserved108 must come from the second update, while the tail must still
    // hold the 0x22 bytes of the first one.
    EXPECT_EQ(std::memcmp(copy, &second, offsetof(PlayerInfo, reserved108)), 0);
    EXPECT_EQ(std::memcmp(copy->reserved108, first.reserved108, sizeof first.reserved108), 0);

    list.SetColumn(ColumnName, 0, 0, 1);
    list.SetColumn(ColumnScore, 50, 0, 1);
    PaintCalls();
    const std::vector<HostCall> texts = host.Only(HostCall::DrawText);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "after");
    EXPECT_EQ(texts[1].text, "11");
}

TEST_F(ListRecords, FirstAddKeepsAllBytes) {
    SetRows(1);
    PlayerInfo p = MakePlayer(5, "x");
    // Counting from 1 gives neighbouring bytes different values, so a tail that was dropped or
    // shifted in the copy would fail the comparison.
    for (size_t i = 0; i < sizeof p.reserved108; ++i)
        p.reserved108[i] = static_cast<uint8_t>(i + 1);
    list.UpdatePlayer(&p);
    const PlayerInfo* copy = CopyAt(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &p);
    EXPECT_EQ(std::memcmp(copy, &p, sizeof p), 0);
}

TEST_F(ListRecords, RemovalMovesTheNextRecordUnderTheSelection) {
    SetRows(4);
    AddPlayers(2);
    list.SetColumn(ColumnName, 0, 0, 1);
    Point(PointerSelect, kZoneBase);
    list.RemovePlayer(1);
    list.RemovePlayer(42); // not stored
    PaintCalls();
    // The selection belongs to the row, not to the player: row 0 stays highlighted and now holds
    // P2, whose zone carries the payload of row 0. The band starts at 99, one pixel above the
    // row's top at 100.
    EXPECT_EQ(host.calls, (std::vector<HostCall>{TextCall("P2", 0, 0, 0xFFFFFFFF, kTarget),
                                                 HighlightCall(10, 99, 200, 18, 0xFFF1E7CF, kTarget),
                                                 ZoneCall(10, 100, 200, 18, kListId, kZoneBase)}));
}

// Removals in any order keep the other records in the order they were first added; a player added
// again after its removal goes to the end.
TEST_F(ListRecords, RemovalKeepsTheOrderOfTheOthers) {
    const struct {
        const char* name;
        int players;
        std::vector<int> steps; // id > 0: RemovePlayer(id); id < 0: UpdatePlayer of player -id
        std::vector<int> shown;
    } cases[] = {
        {"the first", 5, {1}, {2, 3, 4, 5}},
        {"the last", 5, {5}, {1, 2, 3, 4}},
        {"one in the middle", 5, {3}, {1, 2, 4, 5}},
        {"an unknown id, then one twice", 5, {42, 2, 2}, {1, 3, 4, 5}},
        {"every other", 8, {2, 4, 6, 8}, {1, 3, 5, 7}},
        {"most, in a random order", 10, {7, 2, 9, 4, 1, 10, 5}, {3, 6, 8}},
        {"removed, then added again", 4, {2, -2}, {1, 3, 4, 2}},
        {"all, then new ones", 3, {1, 2, 3, -7, -8}, {7, 8}},
        {"most of many, then added and removed again",
         20,
         {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, -30, 17, -31, -17, 31},
         {7, 16, 18, 19, 20, 30, 17}},
    };
    // More rows than any case has players, so nothing needs scrolling and the first row with id 0
    // marks the end of the list.
    constexpr int kRows = 24;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.Clear();
        // Clear also makes the list inactive, so each case has to activate it again.
        list.SetActive(1);
        SetRows(kRows);
        list.SetColumn(ColumnName, 0, 0, 1);
        AddPlayers(c.players);
        for (int step : c.steps) {
            if (step > 0)
                list.RemovePlayer(step);
            else
                AddPlayers(1, -step);
        }
        std::vector<int> ids;
        for (int row = 0; row < kRows && list.GetPlayerIdAt(row) != 0; ++row)
            ids.push_back(list.GetPlayerIdAt(row));
        EXPECT_EQ(ids, c.shown);
        std::vector<std::string> names;
        for (int id : c.shown)
            names.push_back(PlayerName(id));
        EXPECT_EQ(DrawnNames(), names);
    }
}

// A large list with removals that leave gaps short and long, across the list's groups of 4,096 records:
// windows scrolled anywhere show the players that are left, in order.
TEST_F(ListRecords, DeepRowsSkipTheGapsOfALargeList) {
    constexpr int kPlayers = 9000, kRows = 4;
    SetRows(kRows);
    AddPlayers(kPlayers);
    std::vector<int> left;
    for (int id = 1; id <= kPlayers; ++id) {
        // Leaves 5,599 players: every third id is gone, and so are the blocks 4000 to 4399 and
        // 8101 to 8300.
        const bool removed = id % 3 == 0 || (id >= 4000 && id < 4400) || (id > 8100 && id <= 8300);
        if (removed)
            list.RemovePlayer(id);
        else
            left.push_back(id);
    }
    int first = 0;
    // The positions must ascend, as the loop below only scrolls down. Two windows straddle a long
    // gap: 2664 shows 3997, 3998, 4400 and 4402, and 5131 shows 8098, 8099, 8302 and 8303. The
    // final one, 5595, is the furthest the list scrolls.
    for (const int wanted : {0, 1000, 2664, 5131, static_cast<int>(left.size()) - kRows}) {
        SCOPED_TRACE("window at " + std::to_string(wanted));
        for (; first < wanted; ++first)
            list.ScrollDown();
        for (int row = 0; row < kRows; ++row)
            EXPECT_EQ(list.GetPlayerIdAt(row), left[static_cast<size_t>(first + row)]) << "row " << row;
    }
}

TEST_F(ListRecords, SetRectResetsScrollAndSelection) {
    SetRows(2);
    AddPlayers(5);
    list.SetColumn(ColumnName, 0, 0, 1);
    list.ScrollDown();
    Point(PointerSelect, kZoneBase + 1);
    list.SetRect(nullptr); // ignored
    EXPECT_EQ(list.GetPlayerIdAt(0), 2);
    EXPECT_EQ(HighlightedRows(), std::vector<int>{1});
    SetRows(3);
    EXPECT_EQ(list.GetPlayerIdAt(0), 1);
    EXPECT_TRUE(HighlightedRows().empty());
}

TEST(ListLifecycle, InitLoadsTheBadgeAndReleaseHandsItBack) {
    RecordingHost host;
    // The string copies the path, because the object GetString is called on is a temporary that
    // ends with this statement.
    const std::string badge = std::string((GetModuleDirectory() + "./data/gamevip.tga").GetString());
    {
        // The inner scope destroys the list while the host is still alive to record the calls its
        // destructor makes.
        CPlayerList list;
        EXPECT_EQ(list.Init(nullptr, host.Sink()), 0);
        EXPECT_EQ(list.Init(host.Renderer(), nullptr), 0);
        list.SetActive(1);
        const RECT r = {0, 0, 100, 100};
        list.SetRect(&r);
        const PlayerInfo p = MakePlayer(1, "a");
        list.UpdatePlayer(&p);
        list.SetColumn(ColumnName, 0, 0, 1);
        list.Paint(nullptr); // no renderer yet
        list.Release();
        EXPECT_TRUE(host.calls.empty());

        ASSERT_EQ(list.Init(host.Renderer(), host.Sink()), 1);
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].op, HostCall::LoadImage);
        EXPECT_EQ(host.calls[0].text, badge);
        host.ClearCalls();
        list.Release();
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].op, HostCall::ReleaseImage);
        EXPECT_EQ(host.calls[0].text, badge);
        EXPECT_EQ(list.GetPlayerIdAt(0), 0); // records freed
        EXPECT_EQ(list.IsActive(), 1);       // settings kept
        host.ClearCalls();
    }
    // Destruction releases once more, with the slot already empty.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].op, HostCall::ReleaseImage);
    EXPECT_EQ(host.calls[0].text, "");
}

TEST(ListLifecycle, FailedBadgeIsStillHandedBackAndInitSucceeds) {
    RecordingHost host;
    host.failingSuffixes = {"gamevip.tga"};
    {
        CPlayerList list;
        EXPECT_EQ(list.Init(host.Renderer(), host.Sink()), 1);
        list.Release();
    }
    // One release comes from the explicit call and one from the destructor, the same pair as after
    // a successful load.
    EXPECT_EQ(host.releasedCount, 2);
}

TEST(ListLifecycle, SecondInitHandsTheFirstBadgeBack) {
    // Declared before the list, so both hosts outlive it and can still take the release made by
    // its destructor.
    RecordingHost first, second;
    CPlayerList list;
    ASSERT_EQ(list.Init(first.Renderer(), first.Sink()), 1);
    ASSERT_EQ(list.Init(second.Renderer(), second.Sink()), 1);
    EXPECT_EQ(first.releasedCount, 1);
    list.Release();
    EXPECT_EQ(second.releasedCount, 1);
}

} // namespace
