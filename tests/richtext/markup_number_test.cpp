#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "richtext/markup_number.h"

namespace {

struct NumberCase {
    const char* bytes;
    int length;
    bool reads;
    long long value;
};

// The bytes after the given length are digits too: reading must stop at the length.
const NumberCase decimalCases[] = {
    {"0799", 2, true, 7},  {"12345", 2, true, 12}, {" 59", 2, true, 5},   {"-199", 2, true, -1}, {"+399", 2, true, 3},
    {"zz11", 2, false, 0}, {"- 1", 2, false, 0},   {"  11", 2, false, 0}, {"5z", 2, true, 5},    {"", 0, false, 0},
};

const NumberCase hexCases[] = {
    {"FF00001", 6, true, 0xFF0000}, {"00ff00f", 6, true, 0x00FF00}, {"  ff00f", 6, true, 0xFF00},
    {"0x12abf", 6, true, 0x12AB},   {"0xzzzzf", 6, true, 0},        {"-00001f", 6, true, 0xFFFFFFFF},
    {"zzzzzzf", 6, false, 0},       {"12zz34f", 6, true, 0x12},     {"      f", 6, false, 0},
    {"+ABCDEF", 6, true, 0xABCDE},
};

// The number's bytes in a block of exactly their length, so that a read past them is a memory error.
std::unique_ptr<char[]> Exact(const char* bytes, int length) {
    std::unique_ptr<char[]> copy(new char[length > 0 ? static_cast<size_t>(length) : 1]);
    std::memcpy(copy.get(), bytes, static_cast<size_t>(length));
    return copy;
}

TEST(MarkupNumberTest, DecimalReadsOnlyItsBytes) {
    for (const NumberCase& c : decimalCases) {
        auto bytes = Exact(c.bytes, c.length);
        int value = 0;
        EXPECT_EQ(ReadDecimal(bytes.get(), c.length, &value), c.reads) << c.bytes;
        if (c.reads) {
            EXPECT_EQ(value, c.value) << c.bytes;
        }
    }
}

TEST(MarkupNumberTest, HexReadsOnlyItsBytes) {
    for (const NumberCase& c : hexCases) {
        auto bytes = Exact(c.bytes, c.length);
        unsigned value = 0;
        EXPECT_EQ(ReadHex(bytes.get(), c.length, &value), c.reads) << c.bytes;
        if (c.reads) {
            EXPECT_EQ(value, static_cast<unsigned>(c.value)) << c.bytes;
        }
    }
}

} // namespace
