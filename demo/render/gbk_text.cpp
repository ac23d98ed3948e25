/*
 * Converts text between GBK, UTF-8 and code points. The decoders go character by character and put
 * U+FFFD where something cannot be read, so they return a result for bad input too. Utf8ToGbk
 * instead converts the whole text at once and fails as a whole. Double-byte GBK characters go
 * through iconv once and are then taken from a cache.
 */
#include "gbk_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "common/gbk_char.h"
#include "common/utf8_sequence.h"

namespace demo {
namespace {

constexpr uint32_t Replacement = 0xFFFD;

// Converts in a whole buffer with one iconv descriptor; false on any failure.
bool Convert(const char* to, const char* from, const char* in, size_t length, std::string* out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Room for the worst case in both directions: two GBK bytes become one short UTF-8 sequence,
    // and UTF-8 does not grow on its way to GBK. One pair gets 2 * 4 + 8 = 16 bytes.
    std::string result(length * 4 + 8, '\0');
    char* src = const_cast<char*>(in);
    size_t srcLeft = length;
    char* dst = &result[0];
    size_t dstLeft = result.size();
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // Input left over counts as failure too. out is written only after this check, so a failed
    // call leaves it as it was.
    if (rc == static_cast<size_t>(-1) || srcLeft != 0) return false;
    // dstLeft is the unused part: with 3 of 16 bytes written it is 13, and the string shrinks to
    // 3.
    result.resize(result.size() - dstLeft);
    *out = result;
    return true;
}

// The code point of one double-byte GBK character, converted once and remembered.
uint32_t DoubleByteCodepoint(unsigned char lead, unsigned char trail) {
    // One map serves all calls and has no lock, so decoding belongs on one thread. Failed pairs
    // are kept as well, as U+FFFD.
    static std::unordered_map<uint16_t, uint32_t> cache;
    const uint16_t key = static_cast<uint16_t>(lead << 8 | trail);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    std::string utf8;
    uint32_t cp = Replacement;
    if (Convert("UTF-8", "GBK", pair, 2, &utf8)) {
        const std::vector<uint32_t> cps = DecodeUtf8(utf8);
        // A GbkChar holds a single code point, so a pair that yields several stays U+FFFD.
        if (cps.size() == 1) cp = cps[0];
    }
    cache.emplace(key, cp);
    return cp;
}

void AppendUtf8(uint32_t cp, std::string* out) {
    // The value's size picks the number of bytes: U+4E2D takes the three-byte branch and becomes
    // E4 B8 AD.
    if (cp < 0x80) {
        *out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out += static_cast<char>(0xC0 | (cp >> 6));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out += static_cast<char>(0xE0 | (cp >> 12));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (cp >> 18));
        *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::vector<GbkChar> DecodeGbk(const char* text, size_t length) {
    std::vector<GbkChar> chars;
    if (!text) return chars;
    chars.reserve(length);
    // The step needs to know only whether a second byte remains.
    for (size_t i = 0; i < length;) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const size_t left = length - i;
        // left is capped at 2 before the cast, as a large size_t might not fit an int.
        const int step = GbkCharBytes(text + i, left > 2 ? 2 : static_cast<int>(left));
        if (step == 2)
            chars.push_back({DoubleByteCodepoint(b, static_cast<unsigned char>(text[i + 1])), 2});
        else
            chars.push_back({b < 0x80 ? b : Replacement, 1});
        i += static_cast<size_t>(step);
    }
    return chars;
}

std::string GbkToUtf8(const char* text, size_t length) {
    std::string out;
    for (const GbkChar& c : DecodeGbk(text, length))
        AppendUtf8(c.codepoint, &out);
    return out;
}

std::string EncodeUtf8(uint32_t codepoint) {
    std::string out;
    AppendUtf8(codepoint, &out);
    return out;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> cps;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        const int n = Utf8SequenceBytes(text.data() + i, text.size() - i, &cp);
        if (n == 0) {
            cps.push_back(Replacement);
            // Skipping just one byte lets decoding resume at the next good sequence: 41 FF 42
            // gives U+0041, U+FFFD, U+0042.
            ++i;
        } else {
            cps.push_back(cp);
            i += static_cast<size_t>(n);
        }
    }
    return cps;
}

// Without the leading :: the name would find this function, which hides the global one.
bool IsValidUtf8(const std::string& text) { return ::IsValidUtf8(text.data(), text.size()); }

bool Utf8ToGbk(const std::string& text, std::string* out) {
    if (!IsValidUtf8(text)) return false;
    if (text.empty()) {
        out->clear();
        return true;
    }
    return Convert("GBK", "UTF-8", text.data(), text.size(), out);
}

} // namespace demo
