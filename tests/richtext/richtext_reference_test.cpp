// CRichLine::Parse against the reference reading (tests/support/reference_markup.h): the same runs,
// offsets, rows, columns, boxes, colours, targets and metrics, for a table of markup that exercises each
// construct at its limits and for randomised lines built from markup fragments.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "richtext/rich_line.h"
#include "support/compare_with_reference.h"

namespace {

void ExpectSameAsReference(const std::string& text, int flags, int width) {
    CRichLine line;
    line.SetText(text.c_str());
    line.Parse(flags, width);
    const ref::Reading expected = ref::ReadMarkup(text, flags, width);
    EXPECT_EQ(CompareWithReference(line, expected), "")
        << "text '" << text << "' flags " << flags << " width " << width;
}

// Holds inputs only, since the reference works out the expected runs for each width and flag
// value. The digit strings near the end stop at 37, 38 and 39 cells, so that at width 40 the
// picture or colour tag after them meets the last cells of a row.
const char* const Table[] = {
    "abc",
    "/<c=FF0000>red/<c=00FF00>green",
    "/<c=FF0000>x/img0204y",
    "/img05",
    "/IMG0306",
    "/img07zz",
    "/img-1+2",
    "/img 3 4x",
    "see www.example.com now",
    "Http://example.com hTTP://example.com",
    "/<e0001www.example.com>click here</e> more",
    "/<e0001http://example.org>x</e>",
    "/<e0001ftp://example.org>x</e>",
    "/<e0001httpd>x</e>",
    "/<e0001site>go www.example.com</e>",
    "/<e0001a<b>x</e>",
    "/<e0001ab<c>x</e>",
    "/<e0001unclosed",
    "/<e0001first>a/<e0001more",
    "abc</e>def",
    "a\n\nb",
    "a\nwww.example.com",
    "\nab/<c=00ff00>cd",
    "/<c=0x12ab>hex /<c= -1234>neg /<c=zzzzzz>none",
    ("\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4 text "
     "\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4"),
    "\xD6/img0204\xD6</e>\xB0h\xB0/<c=ff0000>",
    "a\xD6",
    "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789",
    "012345678901234567890123456789012345678/<c=00ff00>xy",
    "0123456789012345678901234567890123456/img0204z",
    "01234567890123456789012345678901234567/img0204z",
    "http://a.b/c?d=e&f=g_h-i%20$j:k.example.com/path/that/is/longer/than/one/row/of/forty/cells",
};

// Small widths force cuts next to or inside double-byte characters, 39 to 41 surround the default
// width, and 300 is the largest accepted. RandomisedLines picks from here with round % 10, so the
// array must keep at least ten entries.
const int Widths[] = {1, 2, 3, 4, 5, 7, 39, 40, 41, 300};
const int Flags[] = {0, 1, 3, 5, 7};

TEST(ParseMatchesReference, TableOfMarkupAtEveryWidthAndFlags) {
    for (const char* text : Table)
        for (int flags : Flags)
            for (int width : Widths)
                ExpectSameAsReference(text, flags, width);
}

// Each byte value inside a web address, early in it, past its first sixteen bytes, and among the last
// few bytes of the text: it continues the address or ends it exactly as the reference says.
TEST(ParseMatchesReference, EveryByteInsideAWebAddress) {
    // Starts at 1 because a zero byte would end the text in SetText. With the three w in front,
    // the tested byte lands at offset 5, 16, 22 or 36. The longest text is 72 bytes, so at width
    // 300 wrapping plays no part in the outcome.
    for (int c = 1; c < 256; ++c)
        for (size_t at : {size_t{2}, size_t{13}, size_t{19}, size_t{33}})
            for (const char* rest : {"bc", "bcdefghijklmnopqrstuvwxyz0123456789"}) {
                std::string text = "www" + std::string(at, 'a');
                text += static_cast<char>(c);
                text += rest;
                ExpectSameAsReference(text, 7, 300);
            }
}

// Lines assembled from fragments that start, end or nearly make each construct, with double-byte
// characters (and lone lead bytes) between them.
std::string RandomLine(std::mt19937& rng) {
    // Half constructs matter as much as whole ones: a tag opening may be completed, broken or run
    // into by whatever fragment is drawn next.
    static const std::vector<std::string> fragments = {"a",
                                                       "Z",
                                                       " ",
                                                       "\n",
                                                       "h",
                                                       "w",
                                                       "http",
                                                       "www",
                                                       "https://x.y",
                                                       "www.a.b/c",
                                                       "/",
                                                       "<",
                                                       ">",
                                                       "/<",
                                                       "/<c=",
                                                       "/<c=FF8800>",
                                                       "/<c=zz12",
                                                       "/img",
                                                       "/img0204",
                                                       "/IMG1099",
                                                       "/img-1",
                                                       "/<e0001",
                                                       "/<e0001site>",
                                                       "/<e0001http://a>",
                                                       "/<eX0Y1t>",
                                                       "</e>",
                                                       "</e",
                                                       "\xD6\xD0",
                                                       "\xCE\xC4",
                                                       "\x81\x40",
                                                       "\xFE\xFE",
                                                       "\xB0",
                                                       "\xA1/",
                                                       "\xC4<",
                                                       "0123456789",
                                                       "abcdefghijklmnopqrstuvwxyz"};
    std::uniform_int_distribution<int> count(0, 40);
    std::uniform_int_distribution<size_t> pick(0, fragments.size() - 1);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string text;
    const int n = count(rng);
    for (int k = 0; k < n; ++k) {
        // Every seventh piece is one raw byte instead of a fragment, which brings in values that
        // no fragment holds. Zero is outside the range, as the text has to survive c_str().
        if (k % 7 == 6)
            text += static_cast<char>(byte(rng));
        else
            text += fragments[pick(rng)];
    }
    return text;
}

TEST(ParseMatchesReference, RandomisedLines) {
    std::mt19937 rng(20261218u);
    std::uniform_int_distribution<int> anyWidth(1, CRichLine::MaxWrapWidth);
    std::uniform_int_distribution<int> anyFlags(0, 7);
    CRichLine reused; // one line parsed again and again: the run pool is reused
    for (int round = 0; round < 4000; ++round) {
        const std::string text = RandomLine(rng);
        const int width = round % 3 == 0 ? anyWidth(rng) : Widths[round % 10];
        const int flags = anyFlags(rng);
        reused.ClearSegments(); // an empty text keeps earlier runs; the pool stays
        reused.SetText(text.c_str());
        reused.Parse(flags, width);
        const ref::Reading expected = ref::ReadMarkup(text, flags, width);
        const std::string difference = CompareWithReference(reused, expected);
        ASSERT_EQ(difference, "") << "text '" << text << "' flags " << flags << " width " << width;
    }
}

// Lines longer than the bytes whose double-byte characters a parse notes are cut the same way.
TEST(ParseMatchesReference, LinesLongerThanTheNotedBytes) {
    std::string chinese;
    // Adds 7 bytes at a time and stops at 1505. The odd length shifts the double-byte characters
    // against the row width, so cuts fall both between and inside them. The literal is in two
    // parts because the letter a is a hex digit and would otherwise be read as part of the escape
    // before it.
    while (chinese.size() < 1500)
        chinese += "\xD6\xD0"
                   "a\xCE\xC4\xCE\xC4";
    for (int flags : {0, 7})
        for (int width : {3, 40, 299})
            ExpectSameAsReference(chinese, flags, width);
}

} // namespace
