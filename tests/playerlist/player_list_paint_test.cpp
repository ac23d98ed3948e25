/*
 * Checks what the player list sends to its renderer and zone sink in a paint: which calls, in
 * which order, with what coordinates, colours and texts. The fixture tests set a rectangle,
 * records and columns, paint into a recording host and compare its log, either as a whole frame or
 * filtered by kind of call. Rows lie 20 apart and are 18 high; text and badge positions come from
 * SetColumn alone, while zones and the selection band follow the rectangle. The allocation test
 * uses a host that counts instead of recording, since a growing log would itself allocate.
 */
#include <gtest/gtest.h>

#include "common/module_directory.h"
#include "list_fixture.h"
#include "support/counting_allocator.h"

namespace {

const uint32_t kWhite = 0xFFFFFFFF;
// Colour of the selection band. The selected row's text stays kWhite, so the band is the one mark
// of a selection.
const uint32_t kSelection = 0xFFF1E7CF;

class ListPaint : public ListFixture {
protected:
    // The log is compared as text, so this path has to be spelled as the list spells it, "./"
    // included.
    std::string BadgePath() { return std::string((GetModuleDirectory() + "./data/gamevip.tga").GetString()); }
};

// Row 2 shows the arithmetic: its zone starts at 100 + 2 * 20 = 140 and the band one pixel higher
// at 139, while its text lies at the column's 105 + 40 = 145, without the rectangle's top. The
// band comes after the row's text and before its zone.
TEST_F(ListPaint, RowGeometryWithTheSelectionBandAfterTheColumns) {
    const RECT r = {10, 100, 210, 300};
    list.SetRect(&r);
    AddPlayers(3);
    list.SetColumn(ColumnName, 30, 105, 1);
    Point(PointerSelect, kZoneBase + 2);
    const std::vector<HostCall> expected = {
        TextCall("P1", 30, 105, kWhite, kTarget),           ZoneCall(10, 100, 200, 18, kListId, kZoneBase),
        TextCall("P2", 30, 125, kWhite, kTarget),           ZoneCall(10, 120, 200, 18, kListId, kZoneBase + 1),
        TextCall("P3", 30, 145, kWhite, kTarget),           HighlightCall(10, 139, 200, 18, kSelection, kTarget),
        ZoneCall(10, 140, 200, 18, kListId, kZoneBase + 2),
    };
    EXPECT_EQ(PaintCalls(), expected);
}

// The columns are enabled from the last key to the first, so drawing in the order of the SetColumn
// calls would give the reverse of the expected list. The zone closes the row. Score 1500 reaches
// the threshold of 1000, hence the title High.
TEST_F(ListPaint, FiveColumnsInKeyOrderWhateverTheOrderOfEnabling) {
    TempFile ranks("Ranks=2\nLow=0\nHigh=1000\n");
    list.LoadRankTitles(ranks.Path());
    SetRows(1);
    const PlayerInfo p = MakePlayer(5, "Wang", 1500, -42, PlayerVip);
    list.UpdatePlayer(&p);
    list.SetColumn(ColumnRankTitle, 400, 1, 1);
    list.SetColumn(ColumnScore, 300, 2, 1);
    list.SetColumn(ColumnExtraNumber, 200, 3, 1);
    list.SetColumn(ColumnName, 100, 4, 1);
    list.SetColumn(ColumnVipBadge, 0, 5, 1);
    const std::vector<HostCall> expected = {
        ImageCall(BadgePath(), 0, 5, kTarget),     TextCall("Wang", 100, 4, kWhite, kTarget),
        TextCall("-42", 200, 3, kWhite, kTarget),  TextCall("1500", 300, 2, kWhite, kTarget),
        TextCall("High", 400, 1, kWhite, kTarget), ZoneCall(10, 100, 200, 18, kListId, kZoneBase),
    };
    EXPECT_EQ(PaintCalls(), expected);
}

// Zone ids and positions count visible rows, not records: after one scroll P2 is drawn in row 0
// and gets kZoneBase. A pointer event's zone therefore has to be read together with the current
// scroll position.
TEST_F(ListPaint, ScrolledWindowDrawsOnlyTheVisibleRowsAndTheirZones) {
    SetRows(3);
    AddPlayers(5);
    list.SetColumn(ColumnName, 0, 0, 1);
    list.ScrollDown();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"P2", "P3", "P4"}));
    const std::vector<HostCall> zones = host.Only(HostCall::AddZone);
    ASSERT_EQ(zones.size(), 3u);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(zones[static_cast<size_t>(v)], ZoneCall(10, 100 + 20 * v, 200, 18, kListId, kZoneBase + v));
}

// The number of rows is the height divided by 20, rounded down: 19 gives none and 59 gives two.
// Without a rectangle there are no rows, and then neither texts nor zones may be sent.
TEST_F(ListPaint, RectanglesTooLowForARowOrNeverSetDrawNothing) {
    AddPlayers(2);
    list.SetColumn(ColumnName, 0, 0, 1);
    EXPECT_TRUE(PaintCalls().empty()); // no rectangle yet
    const RECT low = {0, 0, 100, 19};
    list.SetRect(&low);
    EXPECT_TRUE(PaintCalls().empty());
    // The height is 41 - 100 = -59. Taken without its sign it would make room for two rows, so
    // this case catches a missing check for negative heights.
    const RECT upsideDown = {0, 100, 100, 41};
    list.SetRect(&upsideDown);
    EXPECT_TRUE(PaintCalls().empty());
    const RECT two = {0, 0, 100, 59};
    list.SetRect(&two);
    EXPECT_EQ(DrawnNames().size(), 2u);
}

// The twelve bytes include the terminator, which leaves at most 11 for text. A two-byte character
// that would straddle the cut is dropped whole: with its bytes at 10 and 11, the text ends after
// 10 bytes. Half a character would be drawn as garbage.
TEST_F(ListPaint, NamesAreCutToTheTwelveByteBudgetOnCharacterBoundaries) {
    const struct {
        const char* name;
        std::string field;
        std::string drawn;
    } cases[] = {
        {"11 bytes whole", "abcdefghijk", "abcdefghijk"},
        {"12 single bytes keep 11", "abcdefghijkl", "abcdefghijk"},
        {"byte 11 begins a character", "abcdefghijk\xB0\xA1", "abcdefghijk"},
        {"bytes 10 and 11 are one character", "abcdefghij\xB0\xA1", "abcdefghij"},
        {"double-byte text", "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4\xB0\xA5\xB0\xA6\xB0\xA7",
         "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4\xB0\xA5"},
        {"no terminator inside the field", std::string(26, 'x'), std::string(11, 'x')},
        {"empty", "", ""},
    };
    SetRows(1);
    list.SetColumn(ColumnName, 0, 0, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The id stays 1, so each case overwrites the same record, and the drawn text must be made
        // anew from the changed name.
        PlayerInfo p = MakePlayer(1, c.field);
        p.flags = -1; // the bytes after an unterminated name are not part of it
        list.UpdatePlayer(&p);
        EXPECT_EQ(DrawnNames(), std::vector<std::string>{c.drawn});
    }
}

// The flags are tested by bit, not by value: 0xC0 and 0x80 both contain 0x80 and get a badge in
// rows 0 and 2, at y 0 and 40. 0x40 alone gets none.
TEST_F(ListPaint, VipBadgeOnlyForTheVipBitAndOnlyWithAnImage) {
    SetRows(3);
    const PlayerInfo vipAdmin = MakePlayer(1, "a", 0, 0, 0xC0);
    const PlayerInfo admin = MakePlayer(2, "b", 0, 0, 0x40);
    const PlayerInfo vip = MakePlayer(3, "c", 0, 0, 0x80);
    for (const PlayerInfo* p : {&vipAdmin, &admin, &vip})
        list.UpdatePlayer(p);
    list.SetColumn(ColumnVipBadge, 50, 0, 1);
    PaintCalls();
    EXPECT_EQ(host.Only(HostCall::ImageDraw),
              (std::vector<HostCall>{ImageCall(BadgePath(), 50, 0, kTarget), ImageCall(BadgePath(), 50, 40, kTarget)}));

    // The image is loaded in Init, so the failure has to be arranged before it, which takes a
    // second host and list. Init still succeeds, and the row keeps its zone although no badge is
    // drawn.
    RecordingHost noBadge;
    noBadge.failingSuffixes = {"gamevip.tga"};
    CPlayerList other;
    ASSERT_EQ(other.Init(noBadge.Renderer(), noBadge.Sink()), 1);
    const RECT r = {0, 0, 100, 60};
    other.SetRect(&r);
    other.SetActive(1);
    other.UpdatePlayer(&vipAdmin);
    other.SetColumn(ColumnVipBadge, 50, 0, 1);
    noBadge.ClearCalls();
    other.Paint(kTarget);
    EXPECT_TRUE(noBadge.Only(HostCall::ImageDraw).empty());
    EXPECT_EQ(noBadge.Only(HostCall::AddZone).size(), 1u);
}

// An empty title is still sent as a text call for each row with a player, at the usual place.
// Skipping the call would change the frame's call sequence.
TEST_F(ListPaint, RankColumnDrawsEmptyTextWhileTheTableIsNotLoaded) {
    list.LoadRankTitles("/nonexistent/rank.ini");
    SetRows(4);
    AddPlayers(2);
    list.SetColumn(ColumnRankTitle, 60, 0, 1);
    PaintCalls();
    EXPECT_EQ(host.Only(HostCall::DrawText),
              (std::vector<HostCall>{TextCall("", 60, 0, kWhite, kTarget), TextCall("", 60, 20, kWhite, kTarget)}));
}

TEST_F(ListPaint, RankColumnUsesTheShippedLadder) {
    SetRows(2);
    const PlayerInfo low = MakePlayer(1, "low", -999999);
    const PlayerInfo zero = MakePlayer(2, "zero", 0);
    list.UpdatePlayer(&low);
    list.UpdatePlayer(&zero);
    list.SetColumn(ColumnRankTitle, 0, 0, 1);
    // The expected titles are looked up in the same file instead of being written out here, so
    // editing the ladder does not break the test.
    RankTable shipped;
    LoadRankTable((GetModuleDirectory() + "rank.ini").GetString(), shipped);
    ASSERT_TRUE(shipped.loaded);
    CString lowTitle, zeroTitle;
    LookupRankTitle(shipped, -999999, lowTitle);
    LookupRankTitle(shipped, 0, zeroTitle);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{lowTitle.GetString(), zeroTitle.GetString()}));
    // If both lookups gave empty titles, the comparison above would pass without showing anything.
    EXPECT_FALSE(lowTitle.IsEmpty());
}

// The titles of rows already drawn follow the table loaded since, a failed load included.
TEST_F(ListPaint, RankTitlesFollowTheTableLoadedLast) {
    // The two added players have scores 10 and 20, one on each side of the threshold 15. The
    // second table has a single title from 0 upwards, which both reach.
    TempFile first("Ranks=2\nLow=0\nHigh=15\n");
    TempFile second("Ranks=1\nAny=0\n");
    SetRows(2);
    AddPlayers(2);
    list.SetColumn(ColumnRankTitle, 0, 0, 1);
    list.LoadRankTitles(first.Path());
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Low", "High"}));
    list.LoadRankTitles(second.Path());
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Any", "Any"}));
    list.LoadRankTitles("/nonexistent/rank.ini");
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"", ""}));
}

// Enabled columns are kept as bits. Before the call with 3 the badge, name and extra number are
// on; 3 is 1 | 2, the bits of badge and name, so these two are cleared although the last argument
// is 1, and the extra number stays.
TEST_F(ListPaint, SetColumnDisablesByBitsAndIgnoresNonKeys) {
    SetRows(1);
    const PlayerInfo p = MakePlayer(1, "n", 77, 8, PlayerVip);
    list.UpdatePlayer(&p);
    list.SetColumn(ColumnVipBadge, 0, 0, 1);
    list.SetColumn(ColumnName, 10, 0, 1);
    list.SetColumn(ColumnExtraNumber, 20, 0, 1);
    list.SetColumn(ColumnScore, 30, 0, 1);

    list.SetColumn(ColumnScore, 99, 99, 0);
    PaintCalls();
    EXPECT_EQ(host.Only(HostCall::DrawText),
              (std::vector<HostCall>{TextCall("n", 10, 0, kWhite, kTarget), TextCall("8", 20, 0, kWhite, kTarget)}));
    EXPECT_EQ(host.Only(HostCall::ImageDraw).size(), 1u);

    // 3 is no key: nothing is placed, and badge and name go off.
    list.SetColumn(3, 500, 500, 1);
    PaintCalls();
    EXPECT_TRUE(host.Only(HostCall::ImageDraw).empty());
    EXPECT_EQ(host.Only(HostCall::DrawText), (std::vector<HostCall>{TextCall("8", 20, 0, kWhite, kTarget)}));

    // Re-enabling the score places it where the call says.
    list.SetColumn(ColumnScore, 40, 2, 1);
    PaintCalls();
    EXPECT_EQ(host.Only(HostCall::DrawText),
              (std::vector<HostCall>{TextCall("8", 20, 0, kWhite, kTarget), TextCall("77", 40, 2, kWhite, kTarget)}));
}

// SetActive(0) keeps the records, whereas Clear drops records and selection and also deactivates
// the list. The list must therefore be activated again after Clear; otherwise an empty paint would
// prove nothing about the records.
TEST_F(ListPaint, InactiveOrClearedListIsSilent) {
    SetRows(4);
    AddPlayers(3);
    list.SetColumn(ColumnName, 0, 0, 1);
    Point(PointerSelect, kZoneBase);
    list.SetActive(0);
    EXPECT_TRUE(PaintCalls().empty());
    list.SetActive(1);
    list.Clear();
    EXPECT_EQ(list.IsActive(), 0);
    EXPECT_TRUE(PaintCalls().empty());
    EXPECT_EQ(list.GetPlayerIdAt(0), 0);
    list.SetActive(1);
    EXPECT_TRUE(PaintCalls().empty()); // the records went with Clear
    AddPlayers(1, 40);
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"P40"});
    EXPECT_TRUE(host.Only(HostCall::HighlightRect).empty()); // Clear dropped the selection
}

// The handler gets pointers to the list's own records and writes to them without UpdatePlayer.
// Drawn texts are kept between paints, so the list has to renew them once the handler returns, or
// the old name and score would still appear.
TEST_F(ListPaint, ChangesMadeThroughTheSwapHandlersPointersAreShown) {
    struct Renamer : ISwapHandler {
        void OnSwap(PlayerInfo*, PlayerInfo* target) override {
            target->score = 4321;
            // Eight bytes are the seven letters and the terminator.
            std::memcpy(target->name, "Renamed", 8);
        }
    } renamer;
    SetRows(2);
    AddPlayers(2);
    list.SetSelfId(1);
    list.SetSwapHandler(&renamer);
    list.SetColumn(ColumnName, 0, 0, 1);
    list.SetColumn(ColumnScore, 50, 0, 1);
    Point(PointerSwap, kZoneBase + 1);
    PaintCalls();
    // With two columns, texts 0 and 1 belong to the first row, and texts 2 and 3 are the name and
    // score of the swap's target.
    const std::vector<HostCall> texts = host.Only(HostCall::DrawText);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2].text, "Renamed");
    EXPECT_EQ(texts[3].text, "4321");
}

// Texts are prepared when a record changes, so a paint has nothing left to build. Twelve players
// in a rectangle 200 high leave ten visible rows, and the VIP bit in every record makes each of
// them draw a badge.
TEST(ListPaintAllocations, PaintAllocatesNothing) {
    NullHost host;
    CPlayerList list;
    ASSERT_EQ(list.Init(&host, &host), 1);
    const RECT r = {0, 0, 300, 200};
    list.SetRect(&r);
    list.SetActive(1);
    for (int id = 1; id <= 12; ++id) {
        const PlayerInfo p = MakePlayer(id, "\xD5\xC5\xC8\xFD\xB7\xE1\xC0\xB4\xC1\xF9\xCE\xE5", id * -300, id, 0x80);
        list.UpdatePlayer(&p);
    }
    for (int key : {1, 2, 4, 8, 16})
        list.SetColumn(key, key * 10, 0, 1);
    PointerEvent select = {PointerSelect, 0, 3};
    list.HandlePointer(&select);
    const long long before = host.Total();
    // The counter starts after the setup, whose allocations are allowed. Painting twice shows that
    // neither a first nor a repeated frame allocates.
    AllocationCounter counter;
    list.Paint(nullptr);
    list.Paint(nullptr);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(host.Total() - before, 2 * (10 * 6 + 1)); // 10 rows of badge, 4 texts and zone; one band
}

} // namespace
