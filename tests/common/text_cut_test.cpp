/*
 * Checks where text may be cut ahead of a byte limit n without splitting a double-byte GBK
 * character, and how a length is bounded by a fixed field. Each table row runs through the pointer
 * form and the CString form, which must agree; separate tests cover null text and unterminated
 * data.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/text_cut.h"

namespace {

struct CutCase {
    const char* name;
    std::string text;
    int n;
    int expected;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

// "\xC4\xE3" and "\xBA\xC3" are double-byte GBK characters.
const CutCase cutCases[] = {
    {"single-byte end keeps n - 1", std::string(300, 'a'), 254, 253},
    {"single-byte, n = 1", "abc", 1, 0},
    {"double-byte char ending at n", "ab\xC4\xE3", 4, 2},
    {"lead byte at n - 1, trail at n", "ab\xC4\xE3", 3, 2},
    {"lead at n - 1 after single bytes", "abc\xC4\xE3", 4, 3},
    {"n = 0", "abc", 0, 0},
    {"negative n", "abc", -5, 0},
    {"n beyond the length keeps all", "abc", 10, 3},
    {"n equal to the length", "abc", 3, 2},
    {"lone lead byte at the end", "ab\xC4", 3, 2},
    {"0x80 is a single byte", "a\x80\x80", 3, 2},
    {"0xFF is a single byte", "a\xFF\xFF", 3, 2},
    {"lead then 0x80 trail pairs", "\xC4\x80z", 3, 2},
    {"two double-byte chars, cut in second", "\xC4\xE3\xBA\xC3", 3, 2},
    {"empty text", "", 5, 0},
};

class CutToCharBoundaryTest : public ::testing::TestWithParam<CutCase> {};

// The byte just before n is given up too: 300 letters with n = 254 give 253. For "ab" plus one
// double-byte character, n = 3 and n = 4 both give 2. A limit of 10 on three bytes keeps all 3.
TEST_P(CutToCharBoundaryTest, GivesTheCharacterSafeLength) {
    const CutCase& c = GetParam();
    EXPECT_EQ(CutToCharBoundary(c.text.data(), static_cast<int>(c.text.size()), c.n), c.expected);
    EXPECT_EQ(CutToCharBoundary(CString(c.text.data(), static_cast<int>(c.text.size())), c.n), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CutToCharBoundaryTest, ::testing::ValuesIn(cutCases), [](const auto& param) {
    // Test names take only letters, digits and underscores, so "n = 0" becomes "n___0".
    std::string s;
    for (const char* p = param.param.name; *p; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
});

TEST(CutToCharBoundary, LooksAtNoByteAtOrAfterN) {
    // A lead byte at n - 1 whose would-be trail at n is a zero: the cut is the same either way.
    const char text[] = {'a', 'b', '\xC4', '\0'};
    EXPECT_EQ(CutToCharBoundary(text, 3, 3), 2);
    EXPECT_EQ(CutToCharBoundary(nullptr, 3, 3), 0);
}

TEST(BoundedLength, StopsAtTheFieldEnd) {
    // No terminator here: a read past the fourth byte would leave the array.
    const char field[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(BoundedLength(field, 4), 4);
    EXPECT_EQ(BoundedLength("ab", 4), 2);
    EXPECT_EQ(BoundedLength(nullptr, 4), 0);
}

} // namespace
