#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

struct StepCase {
    const char* name;
    std::string text; // followed by a zero byte, as every CString is
    int current;      // offset of the position to step back from
    int expected;     // offset of the character start found
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

// 0x81..0xFE lead a double-byte character together with the next non-zero byte.
const StepCase stepCases[] = {
    {"at start", "abc", 0, 0},
    {"single bytes", "abc", 3, 2},
    {"double-byte before current", "a\xC4\xE3", 3, 1},
    {"current inside a double-byte char", "a\xC4\xE3z", 2, 1},
    {"lead byte just before current", "ab\xC4\xE3", 3, 2},
    {"0x80 is a single byte", "\x80\x80", 2, 1},
    {"0xFF is a single byte", "\xFF\xFF", 2, 1},
    {"lead pairs with any non-zero trail", "\x81\x01z", 3, 2},
    {"lead pairs with a lead", "\xC4\xC4\xC4", 3, 2},
    {"0xFE lead, 0x80 lone", "\xFE\x80\x80", 3, 2},
    {"lead before a zero is single", std::string("\xC4\0z", 3), 3, 1},
    {"zero byte stops the scan", std::string("ab\0cd", 5), 5, 2},
    {"zero at start", std::string("\0ab", 3), 3, 0},
};

class PortableCharPrevTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(PortableCharPrevTest, FindsThePreviousCharacter) {
    const StepCase& c = GetParam();
    const std::string buffer = c.text + '\0';
    const char* start = buffer.data();
    EXPECT_EQ(platform::PortableCharPrev(start, start + c.current) - start, c.expected);
    EXPECT_EQ(platform::PreviousChar(start, start + c.current) - start, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PortableCharPrevTest, ::testing::ValuesIn(stepCases), [](const auto& param) {
    std::string s;
    for (const char* p = param.param.name; *p; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
});

TEST(PortableCharPrev, ReadsNothingAtOrAfterCurrent) {
    // The text ends at current with a lead byte; the byte at current is never looked at, so no terminator
    // is needed there.
    std::vector<char> text = {'a', '\xC4'};
    const char* start = text.data();
    EXPECT_EQ(platform::PortableCharPrev(start, start + 2), start + 1);
}

TEST(PortableCharPrev, NullOrBackwardPointersGiveStart) {
    const char text[] = "abc";
    EXPECT_EQ(platform::PortableCharPrev(nullptr, nullptr), nullptr);
    EXPECT_EQ(platform::PortableCharPrev(nullptr, text + 2), nullptr);
    EXPECT_EQ(platform::PortableCharPrev(text + 2, text), text + 2);
    EXPECT_EQ(platform::PortableCharPrev(text, nullptr), text);
    EXPECT_EQ(platform::PreviousChar(nullptr, text + 2), nullptr);
    EXPECT_EQ(platform::PreviousChar(text + 2, text), text + 2);
}

#if defined(_WIN32)
std::string Hex(const std::string& bytes) {
    std::string out;
    char cell[4];
    for (unsigned char b : bytes) {
        std::snprintf(cell, sizeof(cell), "%02X ", b); // 3 characters and the terminator
        out += cell;
    }
    return out;
}

// The system's own step for code page 936 is the reference: our portable rule must give exactly its
// answer for every string and every position.
TEST(PortableCharPrev, AgreesWithTheSystemForCodePage936) {
    ASSERT_TRUE(IsDBCSLeadByteEx(936, 0x81) && IsDBCSLeadByteEx(936, 0xFE) && !IsDBCSLeadByteEx(936, 0x80) &&
                !IsDBCSLeadByteEx(936, 0xFF))
        << "the system has no tables for code page 936";

    std::mt19937 random(936);
    std::uniform_int_distribution<int> lengthOf(0, 300);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<int> nonZeroByte(1, 255);
    const int strings = 100000;
    long long positions = 0;
    int differences = 0;
    for (int s = 0; s < strings; ++s) {
        // Every second string has no zero byte, so that the scans run the whole length.
        const bool withZeros = s % 2 == 0;
        std::string text(static_cast<size_t>(lengthOf(random)), '\0');
        for (char& b : text)
            b = static_cast<char>(withZeros ? anyByte(random) : nonZeroByte(random));
        const char* start = text.c_str();
        for (int n = 0; n <= static_cast<int>(text.size()); ++n) {
            ++positions;
            const char* ours = platform::PortableCharPrev(start, start + n);
            const char* system = CharPrevExA(936, start, start + n, 0);
            if (ours != system) {
                if (++differences <= 5)
                    ADD_FAILURE() << "bytes " << Hex(text) << "at " << n << ": ours " << (ours - start) << ", system "
                                  << (system - start);
            }
        }
    }
    EXPECT_EQ(differences, 0) << "over " << strings << " strings and " << positions << " positions";
}
#endif

} // namespace
