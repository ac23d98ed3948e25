#include "richtext/byte_masks.h"

#include "platform/platform.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsSpecial(unsigned char c) { return c == '\n' || c == 'h' || c == 'w' || c == '<' || c == '/'; }

int HighestBit(uint64_t bits) { return 63 - __builtin_clzll(bits); }

} // namespace

bool ByteMasks::Build(const char* text, int n) {
    if (n < 0 || n > MaxBytes) return false;
    length = n;
    // Each word's bits are gathered in registers and stored once.
    uint64_t leadBits = 0;
    uint64_t specialBits = 0;
    int stored = 0; // words stored so far
    int i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: lead bytes are the signed values -127..-2.
    const __m128i above = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i below = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i newline = _mm_set1_epi8('\n'), h = _mm_set1_epi8('h'), w = _mm_set1_epi8('w');
    const __m128i angle = _mm_set1_epi8('<'), slash = _mm_set1_epi8('/');
    // The last bytes (fewer than sixteen) are read from a copy padded with zeros, which mark nothing.
    char tail[16] = {};
    for (; i < n; i += 16) {
        const char* from = text + i;
        if (n - i < 16) {
            std::memcpy(tail, from, static_cast<size_t>(n - i)); // n - i < 16 bytes, inside the text
            from = tail;
        }
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i leads = _mm_and_si128(_mm_cmpgt_epi8(bytes, above), _mm_cmplt_epi8(bytes, below));
        __m128i specials = _mm_or_si128(_mm_cmpeq_epi8(bytes, newline), _mm_cmpeq_epi8(bytes, h));
        specials = _mm_or_si128(specials, _mm_cmpeq_epi8(bytes, w));
        specials = _mm_or_si128(specials, _mm_or_si128(_mm_cmpeq_epi8(bytes, angle), _mm_cmpeq_epi8(bytes, slash)));
        const int shift = i & 63;
        leadBits |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(leads))) << shift;
        specialBits |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(specials))) << shift;
        if (shift == 48) {
            lead[i >> 6] = leadBits;
            special[i >> 6] = specialBits;
            leadBits = 0;
            specialBits = 0;
            stored = (i >> 6) + 1;
        }
    }
#endif
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        leadBits |= static_cast<uint64_t>(platform::IsLeadByte(c)) << (i & 63);
        specialBits |= static_cast<uint64_t>(IsSpecial(c)) << (i & 63);
        if ((i & 63) == 63) {
            lead[i >> 6] = leadBits;
            special[i >> 6] = specialBits;
            leadBits = 0;
            specialBits = 0;
            stored = (i >> 6) + 1;
        }
    }
    if (stored < (n + 63) / 64) {
        lead[stored] = leadBits;
        special[stored] = specialBits;
    }
    return true;
}

int ByteMasks::LeadRunBefore(int p, int from) const {
    int q = p; // the bytes q..p-1 are lead bytes
    while (q > from) {
        const int last = q - 1;
        const int word = last >> 6;
        const int bit = last & 63;
        const uint64_t upTo = bit == 63 ? ~uint64_t{0} : (uint64_t{2} << bit) - 1; // bits 0..bit
        const uint64_t others = ~lead[word] & upTo;
        if (others) {
            const int start = word * 64 + HighestBit(others) + 1;
            return p - (start > from ? start : from);
        }
        q = word * 64;
    }
    return p - from;
}
