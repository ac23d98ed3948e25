// The scroll model: rectangles, the thumb's snapping arithmetic, row steps at the ends, and the first
// history line shown with the rows of it above the view.
#include <string>
#include <vector>

#include "chat/chat_fixture.h"

namespace {

TEST_F(ChatTest, RectGivesRowsAndCells) {
    RECT got = {};
    panel.GetRect(&got);
    EXPECT_EQ(got.right, 240);
    EXPECT_EQ(got.bottom, 200);
    EXPECT_EQ(panel.VisibleRows(), 10);
    EXPECT_EQ(panel.CharsPerLine(), 40);
    // Without a rectangle the old one stays, and rows and cells are taken from it again; the stored
    // announcement keeps its row.
    Add(MessageAnnouncement, "news");
    ASSERT_EQ(panel.VisibleRows(), 9);
    panel.SetRect(nullptr);
    EXPECT_EQ(panel.VisibleRows(), 9);
    panel.GetRect(&got);
    EXPECT_EQ(got.right, 240);
}

struct WidthRow {
    const char* name;
    int pixels;
    int cells;
};

void PrintTo(const WidthRow& row, std::ostream* out) { *out << row.name; }

// A panel wider than the lines can wrap (300 cells) wraps them at 300 cells and shows them.
const WidthRow widthRows[] = {
    {"JustBelowTheWidest", 1799, 299},
    {"TheWidest", 1800, 300},
    {"OneCellMore", 1806, 300},
    {"FarWider", 6 * 5000, 300},
};

class PanelWidth : public ChatTest, public ::testing::WithParamInterface<WidthRow> {};

TEST_P(PanelWidth, CellsAreCappedAtTheWidestWrap) {
    const WidthRow& row = GetParam();
    SetPanelRect(MakeRect(0, 0, row.pixels, 200));
    EXPECT_EQ(panel.CharsPerLine(), row.cells);
    Add(MessagePlain, "wide " + std::string(200, 'x'));
    EXPECT_EQ(panel.HistoryLine(0).GetRowCount(), 1);
    EXPECT_EQ(DrawnTexts(), std::vector<std::string>{"wide " + std::string(200, 'x')});
}

INSTANTIATE_TEST_SUITE_P(Rows, PanelWidth, ::testing::ValuesIn(widthRows),
                         [](const ::testing::TestParamInfo<WidthRow>& param) { return param.param.name; });

TEST_F(ChatTest, FixedAnswersOfTheSmallOperations) {
    RECT aux = MakeRect(1, 2, 3, 4);
    panel.GetAuxRect(&aux);
    EXPECT_EQ(aux.left, 0);
    EXPECT_EQ(aux.top, 0);
    EXPECT_EQ(aux.right, 0);
    EXPECT_EQ(aux.bottom, 0);
    EXPECT_EQ(panel.GetReserved(), 0.0f);
    AddLines(2);
    panel.SetBanner(1, "banner");
    panel.SetReserved(9);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"line0", "line1"}));
}

struct TrackRow {
    const char* name;
    int top, bottom;
    int y;
    int thumb;
};

void PrintTo(const TrackRow& row, std::ostream* out) { *out << row.name; }

// Tracks of no height, or upside down (bottom above top): the view goes to the top.
const TrackRow degenerateTracks[] = {
    {"NoHeight", 200, 200, 250, 200},
    {"UpsideDown", 300, 100, 200, 100},
    {"NeverSet", 0, 0, 40, 0},
};

class DegenerateTrack : public ChatTest, public ::testing::WithParamInterface<TrackRow> {};

TEST_P(DegenerateTrack, GoesToTheFirstRow) {
    const TrackRow& row = GetParam();
    AddLines(30);
    ASSERT_EQ(panel.FirstRow(), 20);
    if (row.top || row.bottom) {
        const RECT track = MakeRect(0, row.top, 10, row.bottom);
        panel.SetTrackRect(&track);
    }
    panel.SetThumbPos(row.y);
    EXPECT_EQ(panel.ThumbPos(), row.thumb);
    EXPECT_EQ(panel.FirstRow(), 0);
    EXPECT_EQ(panel.FirstMessage(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, DegenerateTrack, ::testing::ValuesIn(degenerateTracks),
                         [](const ::testing::TestParamInfo<TrackRow>& param) { return param.param.name; });

TEST_F(ChatTest, NullTrackChangesNothing) {
    AddLines(30);
    const RECT track = MakeRect(0, 100, 10, 300);
    panel.SetTrackRect(&track);
    panel.SetTrackRect(nullptr);
    panel.SetThumbPos(157);
    EXPECT_EQ(panel.FirstRow(), 6);
}

// Lines of 2, 3 and 1 rows with 2 rows visible.
TEST_F(ChatTest, FirstMessageAndRowOffsetFollowTheScrollPosition) {
    SetPanelRect(MakeRect(0, 0, 240, 40));
    Add(MessagePlain, std::string(60, 'a'));
    Add(MessagePlain, std::string(100, 'b'));
    Add(MessagePlain, "c");
    ASSERT_EQ(panel.HistoryLine(0).GetRowCount(), 2);
    ASSERT_EQ(panel.HistoryLine(1).GetRowCount(), 3);
    ASSERT_EQ(panel.TotalRows(), 6);

    struct Step {
        int firstRow, firstMessage, rowOffset;
    };
    const Step expected[] = {{4, 1, 2}, {3, 1, 1}, {2, 1, 0}, {1, 0, 1}, {0, 0, 0}, {0, 0, 0}};
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i) {
        if (i > 0) panel.ScrollUp();
        EXPECT_EQ(panel.FirstRow(), expected[i].firstRow) << "step " << i;
        EXPECT_EQ(panel.FirstMessage(), expected[i].firstMessage) << "step " << i;
        EXPECT_EQ(panel.RowOffset(), expected[i].rowOffset) << "step " << i;
    }
    for (int i = 0; i < 10; ++i)
        panel.ScrollDown();
    EXPECT_EQ(panel.FirstRow(), 4) << "ScrollDown stops with the last row at the bottom";
    EXPECT_EQ(panel.FirstMessage(), 1);
    EXPECT_EQ(panel.RowOffset(), 2);
}

TEST_F(ChatTest, ScrollingAtTheEnds) {
    panel.ScrollUp();
    panel.ScrollDown();
    EXPECT_EQ(panel.FirstRow(), 0);
    EXPECT_EQ(panel.FirstMessage(), 0);
    EXPECT_EQ(panel.RowOffset(), 0);

    AddLines(5); // fits
    panel.ScrollDown();
    EXPECT_EQ(panel.FirstRow(), 0);

    AddLines(10);
    ASSERT_EQ(panel.FirstRow(), 5);
    panel.ScrollDown();
    EXPECT_EQ(panel.FirstRow(), 5);
    panel.ScrollUp();
    panel.ScrollUp();
    EXPECT_EQ(panel.FirstRow(), 3);
    EXPECT_EQ(DrawnTexts().front(), "line3");
    // A new line brings the view back to the bottom.
    Add(MessagePlain, "new");
    EXPECT_EQ(panel.FirstRow(), 6);
    EXPECT_EQ(DrawnTexts().back(), "new");
}

// With more announcement rows than the panel has, the view has no rows (never fewer): the first line
// shown is the one before the walk stops.
TEST_F(ChatTest, NoVisibleRowsStillLocatesALine) {
    SetPanelRect(MakeRect(0, 0, 240, 20));
    panel.SetAnnouncementCapacity(3);
    Add(MessageAnnouncement, "a");
    Add(MessageAnnouncement, "b");
    ASSERT_EQ(panel.VisibleRows(), 0);
    AddLines(3);
    EXPECT_EQ(panel.FirstRow(), 3);
    EXPECT_EQ(panel.FirstMessage(), 2);
    EXPECT_EQ(panel.RowOffset(), 1);
}

// ---- The history's rows beside the announcements -------------------------------------------------

// A panel of 5 rows that takes 1- and 2-row announcements (capacity 2) and plays steps on them:
// '1' and '2' add an announcement of that many rows, 'x' lets the oldest leave, 'p' paints until
// every announcement has left, 'r' sets the same rectangle again, 'S' a 3-row and 'T' a 12-row one,
// 'c' clears (and activates again), 'h' adds ten history lines, 'u' scrolls up one row.
class AnnouncementRows : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        SetRows(5);
    }
    void SetRows(int rows) {
        panelRows = rows;
        SetPanelRect(MakeRect(0, 0, 240, 20 * rows));
    }
    void Play(char step) {
        switch (step) {
        case '1':
            Add(MessageAnnouncement, "one");
            break;
        case '2':
            Add(MessageAnnouncement, std::string(60, 'b')); // two rows behind the badge
            break;
        case 'x':
            panel.ExpireOldestAnnouncement();
            break;
        case 'p':
            for (int i = 0; i < CChatPanel::AnnouncementLifetime; ++i)
                panel.Paint(frame);
            break;
        case 'r':
            SetRows(panelRows);
            break;
        case 'S':
            SetRows(3);
            break;
        case 'T':
            SetRows(12);
            break;
        case 'c':
            panel.Clear();
            panel.SetActive(1);
            break;
        case 'h':
            for (int i = 0; i < 10; ++i)
                Add(MessagePlain, "line" + std::to_string(lines++));
            break;
        case 'u':
            panel.ScrollUp();
            break;
        default:
            FAIL() << "no step " << step;
        }
    }
    int StoredAnnouncementRows() {
        int rows = 0;
        for (int i = 0; i < panel.GetAnnouncementCount(); ++i)
            rows += panel.AnnouncementLine(i).GetRowCount();
        return rows;
    }
    // The history texts one frame draws (the announcements' texts are left out).
    std::vector<std::string> HistoryDrawn() {
        std::vector<std::string> texts;
        for (const std::string& t : DrawnTexts())
            if (t.compare(0, 4, "line") == 0) texts.push_back(t);
        return texts;
    }

    int panelRows = 0;
    int lines = 0;
};

struct RowsRow {
    const char* name;
    const char* steps;
};

void PrintTo(const RowsRow& row, std::ostream* out) { *out << row.name; }

const RowsRow rowsRows[] = {
    {"SetRectWhileTwoAreShown", "h11rp"},
    {"ClearWhileTwoAreShown", "h11ch"},
    {"SmallerRectWhileShown", "h12Sx"},
    {"TallerRectThenBothLeave", "h2Txx"},
    {"MoreRowsThanThePanelHas", "S22h"},
    {"PushedOutAfterSetRect", "h2r11x"},
    {"SetRectBetweenArrivalAndDeparture", "2h1rSrTpx"},
};

class AnnouncementRowOrders : public AnnouncementRows, public ::testing::WithParamInterface<RowsRow> {};

// Whatever order they come in, the history has the panel's rows less the announcements' (never fewer
// than none), and the scroll position lies within them: the newest line can always be reached.
TEST_P(AnnouncementRowOrders, HistoryGetsTheRowsTheAnnouncementsLeave) {
    for (const char* step = GetParam().steps; *step; ++step) {
        SCOPED_TRACE(std::string("after step ") + *step);
        Play(*step);
        const int expected = panelRows - StoredAnnouncementRows();
        EXPECT_EQ(panel.VisibleRows(), expected < 0 ? 0 : expected);
        const int last = panel.TotalRows() - panel.VisibleRows();
        EXPECT_LE(panel.FirstRow(), last < 0 ? 0 : last);
    }
    for (int i = 0; i < 200; ++i)
        panel.ScrollDown();
    if (panel.VisibleRows() > 0 && panel.GetHistoryCount() > 0) {
        const std::vector<std::string> drawn = HistoryDrawn();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back(), "line" + std::to_string(lines - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, AnnouncementRowOrders, ::testing::ValuesIn(rowsRows),
                         [](const ::testing::TestParamInfo<RowsRow>& param) { return param.param.name; });

// The case as a host meets it: rows set while two announcements are shown; once they have left, the
// five newest lines fill the panel and there is nothing further down.
TEST_F(AnnouncementRows, NewestLinesAreShownAfterSetRectDuringAnnouncements) {
    for (char step : std::string("h11rp"))
        Play(step);
    EXPECT_EQ(panel.VisibleRows(), 5);
    EXPECT_EQ(HistoryDrawn(), (std::vector<std::string>{"line5", "line6", "line7", "line8", "line9"}));
    panel.ScrollDown();
    EXPECT_EQ(HistoryDrawn().back(), "line9");
}

struct FollowRow {
    const char* name;
    int lines;                  // one-row history lines, added first
    const char* steps;          // as AnnouncementRows plays them
    std::vector<int> firstRows; // after each step
    std::vector<bool> newestShown;
};

void PrintTo(const FollowRow& row, std::ostream* out) { *out << row.name; }

const FollowRow followRows[] = {
    {"AtTheBottomStaysThere", 20, "12xp", {16, 18, 17, 15}, {true, true, true, true}},
    {"ScrolledUpStaysPut",
     20,
     "uuu1x2p",
     {14, 13, 12, 12, 12, 12, 12},
     {false, false, false, false, false, false, false}},
    {"ScrolledUpMeetsTheBottomWhenRowsComeBack", 20, "2up", {17, 16, 15}, {true, false, true}},
    // The oldest leaves to make room and gives its row back for a moment: the view stays put.
    {"ScrolledUpStaysPutWhenAFullStoreMakesRoom", 20, "12u1", {16, 18, 17, 17}, {true, true, false, false}},
    // The leaving line's two rows would let the view show past the end for a moment: it is not pulled up.
    {"ScrolledUpIsNotPulledUpWhenAFullStoreMakesRoom", 20, "21u2", {17, 18, 17, 17}, {true, true, false, false}},
    {"HistoryThatFitsKeepsItsNewestLine", 3, "21", {0, 1}, {true, true}},
};

class AnnouncementsAndTheView : public AnnouncementRows, public ::testing::WithParamInterface<FollowRow> {};

// An arriving or leaving announcement keeps a view that showed the newest line on it, and a view the
// user scrolled up where it is (as far as the rows allow).
TEST_P(AnnouncementsAndTheView, BottomFollowsScrolledUpStays) {
    const FollowRow& row = GetParam();
    for (int i = 0; i < row.lines; ++i)
        Add(MessagePlain, "line" + std::to_string(lines++));
    const std::string newest = "line" + std::to_string(lines - 1);
    ASSERT_EQ(std::string(row.steps).size(), row.firstRows.size());
    for (size_t i = 0; row.steps[i]; ++i) {
        SCOPED_TRACE(std::string("after step ") + row.steps[i]);
        Play(row.steps[i]);
        EXPECT_EQ(panel.FirstRow(), row.firstRows[i]);
        const std::vector<std::string> drawn = HistoryDrawn();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front(), "line" + std::to_string(row.firstRows[i]));
        EXPECT_EQ(drawn.back() == newest, row.newestShown[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, AnnouncementsAndTheView, ::testing::ValuesIn(followRows),
                         [](const ::testing::TestParamInfo<FollowRow>& param) { return param.param.name; });

} // namespace

namespace {

// An announcement that pushes out the oldest is one step for the view: a view the user scrolled up
// stays where it was, even when the moment between the two (the oldest gone, the new one not yet
// stored) would have shown the bottom.
TEST_F(ChatTest, AnAnnouncementThatPushesOutTheOldestLeavesAScrolledUpViewAlone) {
    panel.SetAnnouncementCapacity(1);
    AddLines(20);                        // 10 rows visible, bottom at row 10
    Add(MessageAnnouncement, "a\nb\nc"); // three rows: the history has 7, the view follows to row 13
    ASSERT_EQ(panel.VisibleRows(), 7);
    ASSERT_EQ(panel.FirstRow(), 13);
    panel.ScrollUp();
    panel.ScrollUp(); // row 11: scrolled up, 11 + 7 < 20
    Add(MessageAnnouncement, "two\nrows");
    EXPECT_EQ(panel.VisibleRows(), 8);
    EXPECT_EQ(panel.FirstRow(), 11); // kept: the bottom is at row 12 now

    // The same step with the view at the bottom follows the bottom.
    panel.ScrollDown();
    ASSERT_EQ(panel.FirstRow(), 12);
    Add(MessageAnnouncement, "a\nb\nc");
    EXPECT_EQ(panel.FirstRow(), 13);
}

} // namespace
