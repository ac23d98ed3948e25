#include <gtest/gtest.h>

#include <string>

#include "common/web_address.h"

namespace {

// Which texts begin with a web prefix: "http://" or "https://", letters in any case, the other bytes
// exactly, and only within the length given.
TEST(WebPrefix, EitherPrefixInAnyCaseWithinTheLength) {
    struct Case {
        std::string text;
        int length; // -1: the text's own
        bool expected;
    };
    const Case cases[] = {
        {"http://", -1, true},      {"https://a", -1, true},   {"HTTP://A", -1, true},
        {"hTtPs://", -1, true},     {"http:/", -1, false},                               // one byte short
        {"https:/x", -1, false},                                                         // the second slash missing
        {"https://", 7, false},                                                          // cut inside "https://"
        {"http://x", 6, false},                                                          // cut inside "http://"
        {"http:\\/", -1, false},                                                         // a backslash is no slash
        {"httpx://", -1, false},                                                         // a letter other than 's'
        {"htt://xx", -1, false},    {"www.a.cn", -1, false},   {"\x48TTP://", -1, true}, // 'H'
        {"h\x54tp://", -1, true},                                                        // 'T'
        {"http\x1a//", -1, false},                             // a control byte where the colon goes
        {"http:\x0f/", -1, false},                             // and where a slash goes
        {"https\x1a//", -1, false}, {"\xe8ttp://", -1, false}, // a high byte whose low bits are an 'h'
    };
    for (const Case& c : cases) {
        const int length = c.length < 0 ? static_cast<int>(c.text.size()) : c.length;
        EXPECT_EQ(StartsWithWebPrefix(c.text.c_str(), length), c.expected) << c.text << " / " << length;
        EXPECT_EQ(HasWebPrefix(c.text.c_str(), length), c.expected) << c.text << " / " << length;
    }
    EXPECT_FALSE(HasWebPrefix(nullptr, 8));
}

} // namespace
