/*
 * Runs EncodeUrlForShell on tables of inputs and on all 256 byte values, checking both the
 * returned length and the text left in a local buffer. The length excludes the terminator, and -1
 * stands for any refusal, so a caller can't tell overflow from a bad argument. Every case passes
 * an explicit input length, which lets zero bytes be tested as data.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/url_text.h"

namespace {

TEST(EncodeUrlForShell, KeepsUrlBytesAndEncodesEveryOtherByte) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The rows built with a length need it: "\x00z" taken as a plain C string would be empty, not
    // two bytes.
    const Case cases[] = {
        {"http://a.example/p?q=1&r=2#f", "http://a.example/p?q=1&r=2#f"},
        {"-._~:/?#[]@!$&'()*+,;=%", "-._~:/?#[]@!$&'()*+,;=%"},
        {"a b\"c<d>e\\f^g`h{i}j|k", "a%20b%22c%3Cd%3Ee%5Cf%5Eg%60h%7Bi%7Dj%7Ck"},
        {std::string("\n\r\t\x7F\x01", 5), "%0A%0D%09%7F%01"},
        {std::string("\x00z", 2), "%00z"},
        {"\xC4\xE3\xFF\x80", "%C4%E3%FF%80"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[128];
        const int n = EncodeUrlForShell(c.in.data(), static_cast<int>(c.in.size()), out, sizeof(out));
        EXPECT_EQ(n, static_cast<int>(c.out.size())) << c.out;
        // Reading out as a C string also proves the terminator sits right after the last encoded
        // byte.
        EXPECT_EQ(std::string(out), c.out);
    }
}

// Every byte value, one at a time between two letters, against the set written out here: the
// unreserved and reserved characters of a URL and '%', nothing else.
TEST(EncodeUrlForShell, KeepsExactlyTheUrlBytes) {
    const std::string urlBytes =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=%";
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const std::string in = std::string("a") + c + "z";
        char out[16];
        const int n = EncodeUrlForShell(in.data(), 3, out, sizeof(out));
        const bool kept = b != 0 && urlBytes.find(c) != std::string::npos;
        char hex[4];
        // Formats b, not c: where char is signed, byte 200 would be promoted to a negative int and
        // print as FFFFFFC8 instead of C8.
        std::snprintf(hex, sizeof hex, "%02X", b);
        const std::string expected = kept ? in : std::string("a%") + hex + "z";
        EXPECT_EQ(n, static_cast<int>(expected.size())) << "byte " << b;
        EXPECT_EQ(std::string(out), expected) << "byte " << b;
    }
}

// The edges of the ranges and the punctuation next to them, in a table.
TEST(EncodeUrlForShell, RangeEdges) {
    struct Case {
        std::string in;
        std::string out;
    };
    // "%%41" comes back unchanged, so existing escapes are not encoded twice. Bytes are judged
    // singly: in "\x81\x40" the second is still a plain '@'.
    const Case cases[] = {
        {"/09:", "/09:"},       {".-,+", ".-,+"},           {"@AZ[", "@AZ["},       {"\\", "%5C"},
        {"]^_`", "]%5E_%60"},   {"az{|}~", "az%7B%7C%7D~"}, {" !\"#", "%20!%22#"},  {";<=>?", ";%3C=%3E?"},
        {"\x7F\x80", "%7F%80"}, {"%%41", "%%41"},           {"\x81\x40", "%81@"},
    };
    for (const Case& c : cases) {
        char out[64];
        const int n = EncodeUrlForShell(c.in.data(), static_cast<int>(c.in.size()), out, sizeof(out));
        EXPECT_EQ(n, static_cast<int>(c.out.size())) << c.in;
        EXPECT_EQ(std::string(out), c.out) << c.in;
    }
}

TEST(EncodeUrlForShell, RefusesWhatDoesNotFitAndBadArguments) {
    char out[8] = "xxxxxxx";
    EXPECT_EQ(EncodeUrlForShell("abcdefg", 7, out, 8), 7); // exactly fits with its terminator
    EXPECT_EQ(EncodeUrlForShell("abcdefgh", 8, out, 8), -1);
    // The first call left "abcdefg" here, so an empty string shows that the refusal cleared the
    // buffer.
    EXPECT_STREQ(out, "");
    // Six kept bytes plus "%20" make nine, over the seven available, though the raw input would
    // fit.
    EXPECT_EQ(EncodeUrlForShell("abcde f", 7, out, 8), -1); // the blank needs three bytes
    EXPECT_EQ(EncodeUrlForShell(nullptr, 3, out, 8), -1);
    EXPECT_EQ(EncodeUrlForShell("abc", -1, out, 8), -1);
    EXPECT_EQ(EncodeUrlForShell("abc", 3, nullptr, 8), -1);
    EXPECT_EQ(EncodeUrlForShell("abc", 3, out, 0), -1);
}

} // namespace
