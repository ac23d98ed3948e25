// The single-pass parser against the reference reading (tests/support/reference_markup.h): every run,
// offset, row, column, box, colour and target the same, for arbitrary text, flags and widths. Input:
// one byte of flags, two bytes of width (1..300), then the text up to its first zero byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "richtext/rich_line.h"
#include "support/compare_with_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int flags = data[0] & 7;
    const int width = 1 + (data[1] | (data[2] << 8)) % CRichLine::MaxWrapWidth;
    const char* bytes = reinterpret_cast<const char*>(data + 3);
    const size_t rest = size - 3;
    const void* zero = std::memchr(bytes, 0, rest);
    const std::string text(bytes, zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : rest);

    static CRichLine line; // parsed again and again, as the panels' lines are
    line.ClearSegments();
    line.SetText(text.c_str());
    line.Parse(flags, width);
    const ref::Reading expected = ref::ReadMarkup(text, flags, width);
    if (!CompareWithReference(line, expected).empty()) std::abort();
    return 0;
}
