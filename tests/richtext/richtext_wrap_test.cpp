/*
 * Checks how runs are cut into rows, placed in pixel boxes, moved, cleared, copied and named by
 * link ids. In the expected values a text cell is one byte and 6 pixels wide, and a row is 20
 * pixels high. Text longer than the room left on its row is cut one byte short of that room, or
 * earlier to keep a character whole, while text that fits exactly stays uncut; the tables and the
 * split tests rest on this rule. Parse lays the boxes out from 0, 0, and Layout moves them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/rich_line.h"
#include "richtext_fixture.h"

namespace {

const unsigned Red = 0xFF0000;
// The tables below are built from these strings and from Ni and Hao before main runs. Objects in
// one file are initialised from top to bottom, so the strings have to stay above the tables.
const std::string A37(37, 'a'), A38(38, 'a'), A39(39, 'a'), A40(40, 'a');
// Two double-byte GBK characters.
const std::string Ni = "\xC4\xE3", Hao = "\xBA\xC3";

struct WrapCase {
    const char* name;
    std::string text;
    int width;
    std::vector<RunView> runs;
    std::vector<RECT> boxes; // empty: not checked
    int rows;
    // Measured from the top of the first run's box: a leading picture reaches from -3 to 20, which
    // gives 23.
    int pixelHeight;
    // Measured from the left of the first run's box to the farthest right edge: with a leading
    // picture, 42 - 2 = 40.
    int pixelWidth;
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

// At width 40 a picture changes rows by its column, not its size: at 37 it stays although 37 + 4
// passes the end, and so do 20 cells at column 30, but at 38 it moves. Its box begins 2 pixels
// into its cell and 3 above the row, so column 37 gives left 222 + 2 and right 222 + 24. At width
// 4, ab and two double-byte characters are 6 bytes; a cut at 3 would halve the first character, so
// only ab stays. At column 39 the room of 1 is cut to 0, hence the empty run.
const WrapCase wrapCases[] = {
    {"a run exactly as wide as the row fits", A40, 40, {Text(A40)}, {{0, 0, 240, 20}}, 1, 20, 240},
    {"the next run after a full row starts a new row",
     A40 + "/<c=FF0000>b",
     40,
     {Text(A40), Text("b", Red, 1, 0)},
     {{0, 0, 240, 20}, {0, 20, 6, 40}},
     2,
     40,
     240},
    {"41 characters split into 39 and 2",
     std::string(41, 'a'),
     40,
     {Text(A39), Text("aa", DefaultColour, 1, 0)},
     {{0, 0, 234, 20}, {0, 20, 12, 40}},
     2,
     40,
     234},
    {"100 characters give rows of 39, 39 and 22",
     std::string(100, 'a'),
     40,
     {Text(A39), Text(A39, DefaultColour, 1, 0), Text(std::string(22, 'a'), DefaultColour, 2, 0)},
     {},
     3,
     60,
     234},
    {"width 5 keeps a double-byte character whole",
     "ab" + Ni + Hao,
     5,
     {Text("ab" + Ni), Text(Hao, DefaultColour, 1, 0)},
     {},
     2,
     40,
     24},
    {"width 4 moves both double-byte characters",
     "ab" + Ni + Hao,
     4,
     {Text("ab"), Text(Ni + Hao, DefaultColour, 1, 0)},
     {},
     2,
     40,
     24},
    {"picture at column 37 stays on the row",
     A37 + "/img0004",
     40,
     {Text(A37), Image(0, 4, 0, 37)},
     {{0, 0, 222, 20}, {224, -3, 246, 20}},
     1,
     20,
     246},
    {"picture at column 38 goes to the next row",
     A38 + "/img0004",
     40,
     {Text(A38), Image(0, 4, 1, 0)},
     {{0, 0, 228, 20}, {2, 17, 24, 40}},
     2,
     40,
     228},
    {"a wide picture pushes the next run to a new row",
     std::string(30, 'a') + "/img0020b",
     40,
     {Text(std::string(30, 'a')), Image(0, 20, 0, 30), Text("b", DefaultColour, 1, 0)},
     {},
     2,
     40,
     300},
    {"a line that starts with a picture",
     "/img0204abc",
     40,
     {Image(2, 4), Text("abc", DefaultColour, 0, 4)},
     {{2, -3, 24, 20}, {24, 0, 42, 20}},
     1,
     23,
     40},
    {"the first run ignores its row break and keeps it",
     "\nab/<c=FF0000>cd",
     40,
     {Text("ab"), Text("cd", Red, 1, 0)},
     {},
     2,
     40,
     12},
    {"an empty run stays in the last cell",
     A39 + "/<c=FF0000>bc",
     40,
     {Text(A39), Text("", Red, 0, 39), Text("bc", Red, 1, 0)},
     {{0, 0, 234, 20}, {234, 0, 234, 20}, {0, 20, 12, 40}},
     2,
     40,
     234},
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, PlacesAndLaysOutTheRuns) {
    const WrapCase& c = GetParam();
    CRichLine line;
    ParseLine(line, c.text, 7, c.width);
    EXPECT_EQ(RunsOf(line), c.runs);
    if (!c.boxes.empty()) {
        EXPECT_EQ(BoxesOf(line), c.boxes);
    }
    EXPECT_EQ(line.GetRowCount(), c.rows);
    EXPECT_EQ(line.GetPixelHeight(), c.pixelHeight);
    EXPECT_EQ(line.GetPixelWidth(), c.pixelWidth);
    ExpectListConsistent(line);
}

INSTANTIATE_TEST_SUITE_P(Rows, WrapTest, ::testing::ValuesIn(wrapCases));

TEST(SplitTest, PiecesRecordWhereTheyBegin) {
    CRichLine line;
    // xy and the 11 bytes of the tag put the red text at offset 13. Column 2 leaves 38 cells, cut
    // to 37, so the next piece begins at 50; a fresh row takes 39, so the last one begins at 89.
    ParseLine(line, "xy/<c=FF0000>" + std::string(100, 'a'), 7, 40);
    std::vector<int> offsets, starts;
    for (const RichRun& s : line.Runs()) {
        offsets.push_back(s.offset);
        // 1 marks a run that opens a further row; the first run has 0 although it begins row 0.
        starts.push_back(s.startsRow);
    }
    EXPECT_EQ(offsets, (std::vector<int>{0, 13, 50, 89}));
    EXPECT_EQ(starts, (std::vector<int>{0, 0, 1, 1}));
}

TEST(SplitTest, ARunGoesOnFromTheColumnTheLastOneEnded) {
    // Column 1 leaves room 2, cut to 1 byte; fresh rows of 3 cells take 2 bytes until the rest fits exactly.
    CRichLine line;
    // The tag's colour equals DefaultColour, yet it still begins a second run. Offsets count the
    // tag's 11 bytes, so a is at 12.
    ParseLine(line, "x/<c=FFFFFF>abcdefgh", 7, 3);
    EXPECT_EQ(RunsOf(line),
              (std::vector<RunView>{Text("x"), Text("a", DefaultColour, 0, 1), Text("bc", DefaultColour, 1, 0),
                                    Text("de", DefaultColour, 2, 0), Text("fgh", DefaultColour, 3, 0)}));
    std::vector<int> offsets;
    for (const RichRun& s : line.Runs())
        offsets.push_back(s.offset);
    EXPECT_EQ(offsets, (std::vector<int>{0, 12, 13, 15, 17}));
}

// A text of n bytes made of the given pieces in turn, cut to n bytes.
std::string Repeat(const std::vector<std::string>& pieces, size_t n) {
    std::string s;
    // Needs a piece that isn't empty: with no pieces the modulo divides by zero, and with only
    // empty ones the loop never ends.
    for (size_t i = 0; s.size() < n; ++i)
        s += pieces[i % pieces.size()];
    // May cut a double-byte character in two: Ni and Hao take 4 bytes together, so 253 = 63 * 4 +
    // 1 leaves a lone lead byte.
    s.resize(n);
    return s;
}

struct NarrowCase {
    const char* name;
    std::string text;
};

void PrintTo(const NarrowCase& c, std::ostream* out) { *out << c.name; }

// None of these texts holds markup or a line feed, so a parse has nothing to drop and the joined
// runs must equal the text. In the mixed case 0x80 and 0xFF lie outside GBK's lead bytes, 0x81 to
// 0xFE.
const NarrowCase narrowCases[] = {
    {"single-byte", Repeat({"a", "b", "c", " "}, 253)},
    {"double-byte", Repeat({Ni, Hao}, 252)},
    {"double-byte with a lone lead byte at the end", Repeat({Ni, Hao}, 253)},
    {"mixed", Repeat({"a", Ni, "bc", Hao, Hao, "\x80", "d", "\xFF"}, 253)},
    {"two bytes", "ab"},
    {"one double-byte character", Ni},
};

class NarrowWidthTest : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(NarrowWidthTest, EveryByteLandsOnExactlyOneRow) {
    const std::string& text = GetParam().text;
    for (int flags : {0, 7}) {
        for (int width : {1, 2, 3}) {
            CRichLine line;
            ParseLine(line, text, flags, width);
            ExpectListConsistent(line);
            std::string joined;
            int lastRow = -1;
            for (const RichRun& s : line.Runs()) {
                const std::string piece = Str(s.text);
                joined += piece;
                // A piece wider than the row is one whole double-byte character.
                if (static_cast<int>(piece.size()) > width) {
                    EXPECT_EQ(piece.size(), 2u);
                    EXPECT_GE(static_cast<unsigned char>(piece[0]), 0x81);
                }
                // lastRow starts at -1, so the first run has to be on row 0, and after that no row
                // may be skipped. ExpectListConsistent checks the other direction.
                EXPECT_LE(s.row, lastRow + 1);
                lastRow = s.row;
            }
            EXPECT_EQ(joined, text) << "flags " << flags << " width " << width;
            // Holds because no text here starts with a picture, which would add 3 pixels.
            EXPECT_EQ(line.GetPixelHeight(), 20 * line.GetRowCount());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, NarrowWidthTest, ::testing::ValuesIn(narrowCases));

// A fresh row takes at least one whole character even when the cut leaves nothing: at width 1 the
// cut is 1 - 1 = 0 bytes, and the text would never get any further. A double-byte character may
// then stick out of its row.
TEST(NarrowRowsTest, OneWholeCharacterPerRow) {
    CRichLine line;
    ParseLine(line, "ab", 7, 1);
    EXPECT_EQ(RunsOf(line), (std::vector<RunView>{Text("a"), Text("b", DefaultColour, 1, 0)}));
    ParseLine(line, Ni, 7, 1);
    EXPECT_EQ(RunsOf(line), (std::vector<RunView>{Text(Ni)}));
    // 4 bytes at width 2 are cut to 1, less than Ni, which is taken whole; Hao then fits its row
    // exactly.
    ParseLine(line, Ni + Hao, 7, 2);
    EXPECT_EQ(RunsOf(line), (std::vector<RunView>{Text(Ni), Text(Hao, DefaultColour, 1, 0)}));
    ParseLine(line, "a" + Ni + "b", 7, 1);
    EXPECT_EQ(RunsOf(line),
              (std::vector<RunView>{Text("a"), Text(Ni, DefaultColour, 1, 0), Text("b", DefaultColour, 2, 0)}));
    EXPECT_EQ(line.GetRowCount(), 3);
}

TEST(LayoutTest, MovesTheBoxesToTheGivenOrigin) {
    CRichLine line;
    ParseLine(line, "/img0204abc\nd", 7, 40);
    line.Layout(10, 100);
    // The picture sits at 10 + 2 and 100 - 3, abc follows its 4 cells at 10 + 24 = 34, and d opens
    // the next row at 100 + 20.
    EXPECT_EQ(BoxesOf(line), (std::vector<RECT>{{12, 97, 34, 120}, {34, 100, 52, 120}, {10, 120, 16, 140}}));
    EXPECT_EQ(line.GetPixelHeight(), 43);
    // The origin doesn't change the size: 52 - 12 = 40. The first box sets the left edge, although
    // d begins further left, at 10.
    EXPECT_EQ(line.GetPixelWidth(), 40);
}

TEST(ClearSegmentsTest, RestoresTheDefaultsAndKeepsTheText) {
    CRichLine line;
    ParseLine(line, std::string(50, 'a'), 7, 20);
    // Rows of 19, 19 and 12 bytes; the widest gives the 19 * 6 = 114 pixels checked below.
    ASSERT_EQ(line.GetRowCount(), 3);
    RECT clip{0, 0, 10, 10};
    line.SetClip(&clip);
    line.ClearSegments();
    EXPECT_EQ(line.RunCount(), 0);
    EXPECT_EQ(line.GetRowCount(), 0);
    EXPECT_EQ(line.GetPixelHeight(), 0);
    EXPECT_EQ(line.GetWrapWidth(), 40);
    EXPECT_EQ(line.GetPixelWidth(), 114); // left as it was
    EXPECT_EQ(Str(line.GetText()), std::string(50, 'a'));
}

TEST(CopyFromTest, KeepsTheRunsAndRowsOfTheSource) {
    const std::string text = "/img0102see www.example.com /<e0001t>link</e>\n" + std::string(60, 'x');
    // Flags 5 drop the address and keep the tagged link as plain text, so copying is tried with
    // and without link targets.
    for (int flags : {5, 7}) {
        CRichLine source, copy;
        ParseLine(source, text, flags, 30);
        // Gives the copy a run and a width of its own, so that anything left over would show.
        ParseLine(copy, "old text", 7, 40);
        copy.CopyFrom(source);
        EXPECT_EQ(RunsOf(copy), RunsOf(source)) << flags;
        EXPECT_EQ(BoxesOf(copy), BoxesOf(source));
        EXPECT_EQ(copy.GetRowCount(), source.GetRowCount());
        EXPECT_EQ(copy.GetPixelHeight(), source.GetPixelHeight());
        EXPECT_EQ(copy.GetPixelWidth(), source.GetPixelWidth());
        EXPECT_EQ(copy.GetWrapWidth(), 30);
        EXPECT_EQ(copy.GetLastFlags(), flags);

        // The copy stays as it is when the source changes.
        const std::vector<RunView> copied = RunsOf(copy);
        // This parse replaces the source's runs; a copy that only pointed into them would change
        // too.
        ParseLine(source, "other", 7, 10);
        EXPECT_EQ(RunsOf(copy), copied);
    }
}

TEST(CopyFromTest, OfALineWithoutRunsGivesAnEmptyLineWithItsMetrics) {
    CRichLine never;
    CRichLine copy;
    // Width 25 differs from that of both sources, so the 40 and the 30 below must have come from
    // them.
    ParseLine(copy, "old", 7, 25);
    copy.CopyFrom(never);
    EXPECT_EQ(copy.RunCount(), 0);
    EXPECT_EQ(copy.GetRowCount(), 0);
    EXPECT_EQ(copy.GetWrapWidth(), 40);

    CRichLine vanished; // its only content is an address, which flags 5 drop
    ParseLine(vanished, "www.example.com", 5, 30);
    copy.CopyFrom(vanished);
    EXPECT_EQ(copy.RunCount(), 0);
    EXPECT_EQ(copy.GetRowCount(), 0);
    EXPECT_EQ(copy.GetWrapWidth(), 30);
    EXPECT_EQ(Str(copy.GetText()), "www.example.com");
}

TEST(LinkIdTest, NamesOnlyThisParsesLinks) {
    // other holds a link of its own, which supplies a real id that belongs to a different line.
    CRichLine line, other;
    ParseLine(line, "a www.example.com b", 7, 40);
    ParseLine(other, "www.example.com", 7, 40);
    const RichRun text = RunAt(line, 0);
    const RichRun link = RunAt(line, 1);
    ASSERT_EQ(link.kind, KindLink);
    // 0 stands for no link, which is why it is among the ids refused below.
    EXPECT_EQ(text.linkId, 0);
    EXPECT_GT(link.linkId, 0);
    LinkTarget target;
    ASSERT_TRUE(line.FindLinkTarget(link.linkId, target));
    EXPECT_EQ(Str(target), "http://www.example.com");
    // An id has to match exactly: its two neighbours, a memory address and the other line's id all
    // find nothing.
    for (intptr_t forged :
         {intptr_t{0}, intptr_t{-1}, intptr_t{link.linkId} + 1, intptr_t{link.linkId} - 1,
          static_cast<intptr_t>(reinterpret_cast<uintptr_t>(&target)), intptr_t{RunAt(other, 0).linkId}})
        EXPECT_FALSE(line.FindLinkTarget(forged, target)) << forged;

    // Parsed again into the same block, the line's earlier id names nothing.
    const intptr_t earlier = link.linkId;
    // Taken before the parse; a different value afterwards tells that the runs were replaced even
    // though they look the same.
    const unsigned long long generation = line.RunsGeneration();
    ParseLine(line, "a www.example.com b", 7, 40);
    EXPECT_FALSE(line.FindLinkTarget(earlier, target));
    const intptr_t now = RunAt(line, 1).linkId;
    EXPECT_TRUE(line.FindLinkTarget(now, target));
    EXPECT_NE(line.RunsGeneration(), generation);
    // Clearing ends the ids as well, though the text stays.
    line.ClearSegments();
    EXPECT_FALSE(line.FindLinkTarget(now, target));
}

} // namespace
