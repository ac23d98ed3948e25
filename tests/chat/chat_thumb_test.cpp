// Dragging the thumb: it is kept on the track, snaps to the nearest row and the view scrolls there.
// On tracks whose pixels per row are not whole numbers the rounding shows: p = single(H / R), the row
// the thumb snaps to (half-way down, decided on single(q)), the snapped thumb rounded to a pixel, and
// the first row truncated from the pixel, which can land a row below the one snapped to. Those rows
// give the intermediate values they were worked out from.
#include "chat/chat_fixture.h"

namespace {

struct ThumbRoundingRow {
    const char* name;
    int top, bottom; // the track
    int lines;       // one-row history lines; 10 rows are visible, so R = lines - 10
    int y;
    int thumb;
    int firstRow;
};

void PrintTo(const ThumbRoundingRow& row, std::ostream* out) { *out << row.name; }

const ThumbRoundingRow thumbRoundingRows[] = {
    // H 200 from 100: whole pixels per row, or histories with nothing to scroll.
    {"SnapsUp", 100, 300, 30, 157, 160, 6},
    {"HalfWayGoesDown", 100, 300, 30, 155, 150, 5},
    {"BelowTheTrack", 100, 300, 30, 350, 300, 20},
    {"AboveTheTrack", 100, 300, 30, 50, 100, 0},
    {"AtTheTop", 100, 300, 30, 100, 100, 0},
    {"RoundedThumbLandsARowLower", 100, 300, 13, 233, 233, 1},
    {"HistoryFits", 100, 300, 10, 250, 250, 0},
    {"HistorySmaller", 100, 300, 4, 180, 180, 0},
    // H 200, R 3: p = 66.666664.
    // q = 100 / p = 1.50000006, single(q) = 1.5: half-way, row 1; s = p, thumb 166 + 1; f = 0.335.
    {"SingleQHalfWayGoesDown", 100, 300, 13, 200, 167, 1},
    // q = 0.99: row 1, the same thumb from below.
    {"SnapsUpToTheSameRow", 100, 300, 13, 166, 167, 1},
    // q = 3.0000001: row 3, s = 200, f = 1.
    {"TrackBottom", 100, 300, 13, 300, 300, 3},
    // H 100, R 7: p = 14.285714.
    // q = 3.50000003, single(q) = 3.5: row 3; s = 42.857143, rounded up to 43; f = 0.43, 7 f = 3.01.
    {"HalfWayThumbRoundsUp", 0, 100, 17, 50, 43, 3},
    // q = 1.47: row 1; s = 14.285714, thumb 14; 7 f = 0.98: row 0, one below the row snapped to.
    {"LandsARowBelowNearTheTop", 0, 100, 17, 21, 14, 0},
    // q = 1.54: row 2; s = 28.571428, rounded up to 29; f = 0.29, 7 f = 2.03.
    {"SnapsUpAndRoundsUp", 0, 100, 17, 22, 29, 2},
    // q = 4.48: row 4; s = 57.142857, thumb 57; f = single(0.57) = 0.56999999, 7 f = 3.99999995.
    {"LandsARowBelowTheSnappedRow", 0, 100, 17, 64, 57, 3},
    // q = 6.51: row 7; s = 100: the track's bottom and the last row.
    {"SnapsToTheBottom", 0, 100, 17, 93, 100, 7},
    // H 37, R 20: p = 1.85, rows shorter than two pixels.
    // q = 0.54: row 1; s = 1.85, rounded up to 2; f = 2 / 37, 20 f = 1.08.
    {"ShortRowsFirstStep", 10, 47, 30, 11, 12, 1},
    // q = 10.27: row 10; s = 18.5: exactly half-way, thumb 18; 20 f = 9.73.
    {"HalfPixelGoesDown", 10, 47, 30, 29, 28, 9},
    // q = 19.46: row 19; s = 35.150002, thumb 35; 20 f = 18.92.
    {"ShortRowsNearTheBottom", 10, 47, 30, 46, 45, 18},
    // H 300 from -50, R 118 (a full history): p = 2.5423729.
    // q = 19.67: row 20; s = 50.847458, rounded up to 51; f = 0.17, 118 f = 20.06.
    {"NegativeTopSnapsUp", -50, 250, 128, 0, 1, 20},
    // q = 58.9999986, single(q) = 59: row 59; s = 150; f = 0.5.
    {"SingleQReachesTheNextRow", -50, 250, 128, 100, 100, 59},
    // q = 0.39: row 0; the thumb goes back to the track's top.
    {"NegativeTopFirstRow", -50, 250, 128, -49, -50, 0},
    // H 7, R 20: p = 0.35, several rows per pixel.
    // q = 8.57: row 9; s = 3.1499999, thumb 3; f = 3 / 7, 20 f = 8.57.
    {"RowsShorterThanAPixel", 0, 7, 30, 3, 3, 8},
    // q = 2.86: row 3; s = 1.05, thumb 1; 20 f = 2.86.
    {"RowsShorterThanAPixelNearTheTop", 0, 7, 30, 1, 1, 2},
};

class ThumbDrag : public ChatTest, public ::testing::WithParamInterface<ThumbRoundingRow> {};

TEST_P(ThumbDrag, SnapsRoundsAndScrolls) {
    const ThumbRoundingRow& row = GetParam();
    AddLines(row.lines);
    const RECT track = MakeRect(0, row.top, 10, row.bottom);
    panel.SetTrackRect(&track);
    panel.SetThumbPos(row.y);
    EXPECT_EQ(panel.ThumbPos(), row.thumb);
    EXPECT_EQ(panel.FirstRow(), row.firstRow);
    EXPECT_EQ(panel.FirstMessage(), row.firstRow); // one row per line
    EXPECT_EQ(panel.RowOffset(), 0);
    EXPECT_EQ(DrawnTexts().front(), "line" + std::to_string(row.firstRow));
}

INSTANTIATE_TEST_SUITE_P(Rows, ThumbDrag, ::testing::ValuesIn(thumbRoundingRows),
                         [](const ::testing::TestParamInfo<ThumbRoundingRow>& param) { return param.param.name; });

} // namespace
