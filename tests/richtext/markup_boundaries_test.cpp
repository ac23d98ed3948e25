// Markup cases at the exact lengths where a tag starts to count, and link openings that meet other
// constructs: each would catch an off-by-one in a length guard or a target carried the wrong way.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "richtext/rich_line.h"
#include "richtext_fixture.h"

namespace {

const unsigned Red = 0xFF0000;

struct BoundaryCase {
    const char* name;
    std::string text;
    // 7 turns everything on, 2 leaves only links and 5 leaves links out.
    int flags;
    // Empty together with 0 rows when the text is nothing but a consumed tag: such a tag leaves
    // neither a run nor a row.
    std::vector<RunView> runs;
    int rows;
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const BoundaryCase& c, std::ostream* out) { *out << c.name; }

const BoundaryCase boundaryCases[] = {
    {"colour tag of exactly 11 bytes is read", "/<c=FF0000>", 7, {}, 0},
    {"colour tag one byte short is text", "/<c=FF0000", 7, {Text("/<c=FF0000")}, 1},
    {"image tag of exactly 8 bytes", "/img0102", 7, {Image(1, 2)}, 1},
    {"link opening of 7 bytes is text", "/<e0001", 7, {Text("/<e0001")}, 1},
    {"link opening of 8 bytes is consumed", "/<e0001>", 7, {}, 0},
    {"close of 3 bytes is text", "a</e", 7, {Text("a</e")}, 1},
    {"markup without bit 1: links on, colours off",
     "/<c=FF0000>a www.b",
     2,
     {Text("/<c=FF0000>a "), Link("www.b", "http://www.b", LinkColour, 0, 13)},
     1},
    {"a second opening takes over the link",
     "/<e0001a>x/<e0001b>y</e>",
     7,
     {Link("x", "http://a", DefaultColour), Link("y", "http://b", LinkColour, 0, 1)},
     1},
    {"an opening without '>' keeps the earlier target",
     "/<e0001a>x/<e0001bc<yz",
     7,
     {Link("x", "http://a", DefaultColour), Link("yz", "http://a", DefaultColour, 0, 1)},
     1},
    {"an address inside a link without the link flag disappears", "/<e0001a>go www.x</e>", 5, {Text("go ")}, 1},
    {"the text before an address keeps its colour",
     "/<c=FF0000>see www.a now",
     7,
     {Text("see ", Red), Link("www.a", "http://www.a", LinkColour, 0, 4), Text(" now", DefaultColour, 0, 9)},
     1},
};

class BoundaryTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(BoundaryTest, GivesTheRuns) {
    const BoundaryCase& c = GetParam();
    CRichLine line;
    ParseLine(line, c.text, c.flags, 40);
    EXPECT_EQ(RunsOf(line), c.runs) << c.name;
    EXPECT_EQ(line.GetRowCount(), c.rows) << c.name;
    ExpectListConsistent(line);
}

INSTANTIATE_TEST_SUITE_P(Markup, BoundaryTest, ::testing::ValuesIn(boundaryCases),
                         [](const ::testing::TestParamInfo<BoundaryCase>& param) {
                             // Test names may hold only letters, digits and underscores, so other
                             // characters are replaced. The index keeps names apart that become
                             // equal: "close of 3 bytes is text" ends up as
                             // close_of_3_bytes_is_text_5.
                             std::string name;
                             for (const char* p = param.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name + "_" + std::to_string(param.index);
                         });

} // namespace
