/*
 * Checks which runs, rows and metrics a line of markup is parsed into. A table gives each text its
 * flags and the runs expected in order; one parameterised test feeds it through ParseLine, reads
 * the line back with RunsOf and parses it a second time. The plain tests after it cover widths at
 * and past the limits, empty text, and the gap between SetText, which changes only the text, and
 * Parse, which rebuilds the runs from it. Columns count bytes, so a double-byte character takes
 * two.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "richtext/rich_line.h"
#include "richtext_fixture.h"

namespace {

const unsigned Red = 0xFF0000;

struct ParseCase {
    const char* name;
    // ParseLine hands this over as a C string, so a case text ends at its first zero byte.
    std::string text;
    // The value 2 turns links on and 4 turns colours on: 7 has both, 3 leaves colour tags as text,
    // and 5 drops web addresses and keeps only the text of tagged links.
    int flags;
    // A column is the sum of the widths before it on the row: one per byte of text, and the second
    // number of an image tag. With x, then img0204, then y, the image is at 1 and y at 1 + 4 = 5.
    std::vector<RunView> runs;
    // 0 for a text that leaves no run, such as a lone address when links are off.
    int rows;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in a
// failure; without it the struct would be dumped as bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

// For tagged links the link colour comes with the close, not with the opening. In "colour tag
// inside a link" the colour tag ends ab while it still has DefaultColour, and the close then gives
// cd LinkColour in place of the red. The same happens to abc with no link open, and a link never
// closed stays in DefaultColour. A line feed gives no run of its own: it moves the next text run
// down a row, and is lost when an address, an image or a close comes first.
const ParseCase parseCases[] = {
    {"plain text", "abc", 7, {Text("abc")}, 1},
    {"colour tags", "/<c=FF0000>red/<c=00FF00>green", 7, {Text("red", Red), Text("green", 0x00FF00, 0, 3)}, 1},
    {"colour tags without the colour flag stay text",
     "/<c=FF0000>red/<c=00FF00>green",
     3,
     {Text("/<c=FF0000>red/<c=00FF00>green")},
     1},
    {"image resets the colour",
     "/<c=FF0000>x/img0204y",
     7,
     {Text("x", Red), Image(2, 4, 0, 1), Text("y", DefaultColour, 0, 5)},
     1},
    {"short image tag is text", "/img05", 7, {Text("/img05")}, 1},
    {"image tag ignores case", "/IMG0306", 7, {Image(3, 6)}, 1},
    {"unreadable image width is 4", "/img07zz", 7, {Image(7, 4)}, 1},
    {"unreadable image number selects none", "/imgzz05", 7, {Image(-1, 5)}, 1},
    {"image numbers read like %d", "/img 5+3", 7, {Image(5, 3)}, 1},
    {"web address with links",
     "see www.example.com now",
     7,
     {Text("see "), Link("www.example.com", "http://www.example.com", LinkColour, 0, 4),
      Text(" now", DefaultColour, 0, 19)},
     1},
    {"web address without links disappears",
     "see www.example.com now",
     5,
     {Text("see "), Text(" now", DefaultColour, 0, 4)},
     1},
    {"upper-case first letter is no address", "Http://example.com", 7, {Text("Http://example.com")}, 1},
    {"address keeps its own prefix", "hTTP://example.com", 7, {Link("hTTP://example.com", "hTTP://example.com")}, 1},
    {"address ends at a byte outside its set",
     "www.a.com,b",
     7,
     {Link("www.a.com", "http://www.a.com"), Text(",b", DefaultColour, 0, 9)},
     1},
    {"address ends at a double-byte character",
     "www.a\xC4\xE3",
     7,
     {Link("www.a", "http://www.a"), Text("\xC4\xE3", DefaultColour, 0, 5)},
     1},
    {"bare www", "www", 7, {Link("www", "http://www")}, 1},
    // Constructs start only at a character boundary: never at the second byte of a double-byte one.
    {"trail byte w starts no address", "\x81\x77ww.example.com", 7, {Text("\x81\x77ww.example.com")}, 1},
    {"trail byte h starts no address", "\xB0\x68ttp://a.b", 7, {Text("\xB0\x68ttp://a.b")}, 1},
    {"address right after a double-byte character",
     "\xC4\xE3www.a",
     7,
     {Text("\xC4\xE3"), Link("www.a", "http://www.a", LinkColour, 0, 2)},
     1},
    {"image right after a double-byte character", "\xC4\xE3/img0204", 7, {Text("\xC4\xE3"), Image(2, 4, 0, 2)}, 1},
    {"two w are text", "ww", 7, {Text("ww")}, 1},
    {"tagged link",
     "/<e0001www.example.com>click here</e> more",
     7,
     {Link("click here", "http://www.example.com"), Text(" more", DefaultColour, 0, 10)},
     1},
    {"tagged link without the link flag",
     "/<e0001www.example.com>click here</e> more",
     5,
     {Text("click here", LinkColour), Text(" more", DefaultColour, 0, 10)},
     1},
    {"http target stays", "/<e0001http://example.org>x</e>", 7, {Link("x", "http://example.org")}, 1},
    {"https target in any case stays", "/<e0001HTTPS://a.b>x</e>", 7, {Link("x", "HTTPS://a.b")}, 1},
    {"other scheme gets the prefix", "/<e0001ftp://example.org>x</e>", 7, {Link("x", "http://ftp://example.org")}, 1},
    {"httpd is no prefix", "/<e0001httpd>x</e>", 7, {Link("x", "http://httpd")}, 1},
    {"empty target", "/<e0001>x</e>", 7, {Link("x", "http://")}, 1},
    {"bytes 4 and 5 of the opening are not examined", "/<e0xy1t>x</e>", 7, {Link("x", "http://t")}, 1},
    {"link text holding an address",
     "/<e0001site>go www.example.com</e>",
     7,
     {Link("go www.example.com", "http://site")},
     1},
    {"close without an open link", "abc</e>def", 7, {Text("abc", LinkColour), Text("def", DefaultColour, 0, 3)}, 1},
    {"colour tag inside a link",
     "/<e0001x>ab/<c=FF0000>cd</e>",
     7,
     {Link("ab", "http://x", DefaultColour), Link("cd", "http://x", LinkColour, 0, 2)},
     1},
    {"image inside a link ends the link",
     "/<e0001x>ab/img0102cd</e>",
     7,
     {Link("ab", "http://x", DefaultColour), Image(1, 2, 0, 2), Text("cd", LinkColour, 0, 4)},
     1},
    {"link never closed", "/<e0001t>x", 7, {Link("x", "http://t", DefaultColour)}, 1},
    {"opening without '>' eats the rest", "x/<e0001abc", 7, {Text("x")}, 1},
    {"target scan stops at a third-byte '<'", "/<e0001ab<cd", 7, {Link("cd", "http://", DefaultColour)}, 1},
    {"'<' as first target byte does not stop", "/<e0001<a>x</e>", 7, {Link("x", "http://<a")}, 1},
    {"unreadable colour leaves the colour", "/<c=FF0000>a/<c=zzzzzz>b", 7, {Text("a", Red), Text("b", Red, 0, 1)}, 1},
    {"colour with blanks", "/<c=  ff00>a", 7, {Text("a", 0xFF00)}, 1},
    {"colour with 0x prefix", "/<c=0x12ab>a", 7, {Text("a", 0x12AB)}, 1},
    {"negative colour is masked", "/<c=-00001>a", 7, {Text("a", 0xFFFFFF)}, 1},
    {"two line breaks give one row break", "a\n\nb", 7, {Text("a"), Text("b", DefaultColour, 1, 0)}, 2},
    {"line break at the end", "a\n", 7, {Text("a")}, 1},
    {"line break before an address is dropped",
     "a\nwww.example.com",
     7,
     {Text("a"), Link("www.example.com", "http://www.example.com", LinkColour, 0, 1)},
     1},
    {"line break before a close is dropped", "a\n</e>b", 7, {Text("a"), Text("b", DefaultColour, 0, 1)}, 1},
    {"line break before an image is dropped",
     "a\n/img0102b",
     7,
     {Text("a"), Image(1, 2, 0, 1), Text("b", DefaultColour, 0, 3)},
     1},
    {"line break survives a colour tag", "a\n/<c=FF0000>b", 7, {Text("a"), Text("b", Red, 1, 0)}, 2},
    {"line break survives a link opening",
     "a\n/<e0001t>b</e>",
     7,
     {Text("a"), Link("b", "http://t", LinkColour, 1, 0)},
     2},
    {"line break before an opening without links is dropped",
     "a\n/<e0001t>b</e>",
     5,
     {Text("a"), Text("b", LinkColour, 0, 1)},
     1},
    {"flags 0 keep markup as text", "a/<c=FF0000>b", 0, {Text("a/<c=FF0000>b")}, 1},
    {"flags 0 keep line feeds", "a\nb", 0, {Text("a\nb")}, 1},
    {"only an address without links gives no run", "www.example.com", 5, {}, 0},
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, GivesTheRuns) {
    const ParseCase& c = GetParam();
    CRichLine line;
    // Forty columns hold every text of the table on one row, so a second row can come only from a
    // line feed.
    ParseLine(line, c.text, c.flags, 40);
    EXPECT_EQ(RunsOf(line), c.runs);
    EXPECT_EQ(line.GetRowCount(), c.rows);
    ExpectListConsistent(line);

    // The same text, flags and width give the same runs again.
    line.Parse(c.flags, 40);
    // Parse has to leave the text as it was and replace the runs; runs appended to the old ones
    // would show up here twice.
    EXPECT_EQ(RunsOf(line), c.runs);
}

INSTANTIATE_TEST_SUITE_P(Markup, ParseTest, ::testing::ValuesIn(parseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each must be unique.
                             std::string name;
                             for (const char* p = param.param.name; *p; ++p)
                                 name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                             // The index keeps names apart that differ only in punctuation; the
                             // first case becomes plain_text_0.
                             return name + "_" + std::to_string(param.index);
                         });

TEST(ParseWidthTest, OutOfRangeWidthOrEmptyTextLeaveTheLine) {
    // The nearest values outside 0 to 300; 0 itself is accepted and empties the line.
    for (int width : {-1, 301}) {
        CRichLine line;
        ParseLine(line, "a\nb", 7, 30);
        const std::vector<RunView> before = RunsOf(line);
        // With a different text, kept runs can be told from fresh ones: xyz would give one row,
        // not two.
        line.SetText("xyz");
        line.Parse(7, width);
        EXPECT_EQ(RunsOf(line), before) << width;
        EXPECT_EQ(line.GetRowCount(), 2);
        EXPECT_EQ(line.GetWrapWidth(), 30);
        EXPECT_EQ(line.GetPixelHeight(), 40);
    }
    CRichLine line;
    ParseLine(line, "abc", 7, 30);
    line.SetText("");
    // 20 is a valid width, so the empty text alone stops the parse, and both the old run and the
    // width 30 stay.
    line.Parse(7, 20);
    EXPECT_EQ(RunsOf(line), std::vector<RunView>{Text("abc")});
    EXPECT_EQ(line.GetWrapWidth(), 30);
}

TEST(ParseWidthTest, WidthZeroEmptiesTheLine) {
    CRichLine line;
    ParseLine(line, "a\nb", 7, 30);
    line.Parse(7, 0);
    EXPECT_EQ(line.RunCount(), 0);
    EXPECT_EQ(line.GetRowCount(), 0);
    EXPECT_EQ(line.GetPixelHeight(), 0);
    // Back to the default of 40, neither the 0 passed in nor the earlier 30.
    EXPECT_EQ(line.GetWrapWidth(), 40);
}

TEST(ParseWidthTest, EdgesOfTheRangeParse) {
    CRichLine line;
    // 300 bytes fill the row to its last cell, which still counts as fitting.
    ParseLine(line, std::string(300, 'a'), 7, 300);
    EXPECT_EQ(line.GetRowCount(), 1);
    EXPECT_EQ(line.GetWrapWidth(), 300);
}

TEST(SetTextTest, TakesTheTextUpToItsZero) {
    CRichLine line;
    // The explicit length puts the zero byte and cd inside the CString, so it is not the
    // constructor that cuts the text.
    line.SetText(CString("ab\0cd", 5));
    EXPECT_EQ(Str(line.GetText()), "ab");
    line.SetText(static_cast<const char*>(nullptr));
    EXPECT_TRUE(line.GetText().IsEmpty());
}

TEST(SetTextTest, LeavesTheRunsUntilTheNextParse) {
    CRichLine line;
    ParseLine(line, "abc", 7, 40);
    // The run's bytes must outlast the replaced text: RunsOf still reads abc after the line's text
    // has become xyz.
    line.SetText("xyz");
    EXPECT_EQ(RunsOf(line), std::vector<RunView>{Text("abc")});
}

} // namespace
