// ByteMasks against a byte-by-byte reading of the same text, at every length up to a few words and
// near the longest it covers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "richtext/byte_masks.h"

namespace {

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// The bytes NextSpecial must stop at, written out here so that the test does not lean on the masks
// it checks.
bool IsSpecial(char c) { return c == '\n' || c == 'h' || c == 'w' || c == '<' || c == '/'; }

std::string RandomText(std::mt19937& rng, int length) {
    static const char alphabet[] = "ahw</\n\x81\x80\xFE\xFF\xD6\xD0 z";
    // Both ends of the distribution are inclusive and sizeof counts the terminator: 14 letters
    // give a size of 15 and a last index of 13. The alphabet holds 0x80 and 0xFF, the neighbours
    // just outside the lead byte range.
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::string text;
    for (int i = 0; i < length; ++i)
        text += alphabet[pick(rng)];
    return text;
}

TEST(ByteMasksTest, AgreeWithTheBytesAtEveryLength) {
    std::mt19937 rng(64u);
    std::vector<int> lengths;
    for (int n = 0; n <= 200; ++n)
        lengths.push_back(n);
    for (int n = ByteMasks::MaxBytes - 70; n <= ByteMasks::MaxBytes; ++n)
        lengths.push_back(n);
    for (int n : lengths) {
        const std::string text = RandomText(rng, n);
        ByteMasks masks;
        ASSERT_TRUE(masks.Build(text.data(), n));
        bool anyLead = false;
        for (char c : text)
            anyLead = anyLead || IsLead(static_cast<unsigned char>(c));
        ASSERT_EQ(masks.anyLead, anyLead) << "length " << n;
        // Position n, one past the last byte, is asked too; nothing special follows it, so the
        // answer is n itself.
        for (int p = 0; p <= n; ++p) {
            int next = p;
            while (next < n && !IsSpecial(text[static_cast<size_t>(next)]))
                ++next;
            ASSERT_EQ(masks.NextSpecial(p), next) << "length " << n << " from " << p;
            // A run of lead bytes is counted backwards from p but not past from. With D6 D0 FE
            // before p = 3, from = 1 gives 2, and from = p gives 0.
            for (int from : {0, p / 2, p}) {
                int run = 0;
                while (p - run - 1 >= from &&
                       IsLead(static_cast<unsigned char>(text[static_cast<size_t>(p - run - 1)])))
                    ++run;
                ASSERT_EQ(masks.LeadRunBefore(p, from), run) << "length " << n << " at " << p << " from " << from;
            }
        }
    }
}

TEST(ByteMasksTest, RefuseTextsLongerThanTheyCover) {
    const std::string text(ByteMasks::MaxBytes + 1, 'a');
    ByteMasks masks;
    // The text really has that many bytes, so the refusal comes from the length alone.
    EXPECT_FALSE(masks.Build(text.data(), ByteMasks::MaxBytes + 1));
    EXPECT_FALSE(masks.Build(text.data(), -1));
}

} // namespace
