// Text conversions between the component's GBK bytes and the UTF-8 that fonts, terminals and the
// scenario file use. Built on iconv; every call is self-contained (no global state beyond a cache of
// converted double-byte characters).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// One character of a GBK text: its Unicode code point and how many 6-pixel cells it covers (1 for a
// single byte, 2 for a double-byte character). Bytes that do not convert give U+FFFD.
struct GbkChar {
    uint32_t codepoint;
    int cells;
};

// Splits GBK text into characters the way the component counts them: 0x81..0xFE is a lead byte that
// pairs with the next non-zero byte; any other byte stands alone.
std::vector<GbkChar> DecodeGbk(const char* text, size_t length);

// GBK to UTF-8; characters that do not convert become U+FFFD.
std::string GbkToUtf8(const char* text, size_t length);
inline std::string GbkToUtf8(const std::string& text) { return GbkToUtf8(text.data(), text.size()); }

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const std::string& text);

// UTF-8 to GBK. False (out unchanged) when the text is not valid UTF-8 or holds a character that GBK
// cannot represent.
bool Utf8ToGbk(const std::string& text, std::string* out);

// One code point as UTF-8.
std::string EncodeUtf8(uint32_t codepoint);

// Decodes valid UTF-8 into code points (invalid input gives U+FFFD per bad byte).
std::vector<uint32_t> DecodeUtf8(const std::string& text);

} // namespace demo
