#include "richtext/byte_masks.h"

#include "common/short_copy.h"
#include "platform/platform.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if !defined(__SSE2__)
bool IsSpecial(unsigned char c) {
    for (char special : ByteMasks::SpecialBytes)
        if (c == static_cast<unsigned char>(special)) return true;
    return false;
}
#endif

int HighestBit(uint64_t bits) { return 63 - __builtin_clzll(bits); }

} // namespace

#if defined(__SSE2__)
namespace {

// The lead-byte and special-byte bits of the sixteen bytes at from.
struct SixteenBits {
    uint32_t lead;
    uint32_t special;
};

SixteenBits ClassifySixteen(const char* from) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    // Lead bytes are 0x81..0xFE: one less, they are the signed values below -2.
    const __m128i leads = _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(-1)), _mm_set1_epi8(-2));
    __m128i specials = _mm_setzero_si128();
    for (char special : ByteMasks::SpecialBytes)
        specials = _mm_or_si128(specials, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(special)));
    return SixteenBits{static_cast<uint32_t>(_mm_movemask_epi8(leads)),
                       static_cast<uint32_t>(_mm_movemask_epi8(specials))};
}

} // namespace
#endif

bool ByteMasks::Build(const char* text, int n) {
    if (n < 0 || n > MaxBytes) return false;
    length = n;
    words = (n + 63) / 64;
    int i = 0;
#if defined(__SSE2__)
    // Whole words of 64 bytes, sixteen bytes at a time.
    for (; i + 64 <= n; i += 64) {
        uint64_t leadBits = 0;
        uint64_t specialBits = 0;
        for (int part = 0; part < 64; part += 16) {
            const SixteenBits bits = ClassifySixteen(text + i + part);
            leadBits |= static_cast<uint64_t>(bits.lead) << part;
            specialBits |= static_cast<uint64_t>(bits.special) << part;
        }
        lead[i >> 6] = leadBits;
        special[i >> 6] = specialBits;
    }
    // The last word: sixteen bytes at a time. The last few come from the sixteen bytes that end the text
    // (their bits moved down to where they belong), or, in a text shorter than that, from a copy padded
    // with zeros, which mark nothing.
    if (i < n) {
        uint64_t leadBits = 0;
        uint64_t specialBits = 0;
        for (int part = 0; i + part < n; part += 16) {
            const int left = n - (i + part);
            SixteenBits bits;
            if (left >= 16) {
                bits = ClassifySixteen(text + i + part);
            } else if (n >= 16) {
                bits = ClassifySixteen(text + n - 16);
                bits.lead >>= 16 - left;
                bits.special >>= 16 - left;
            } else {
                char tail[16] = {};
                CopyPiece(tail, text + i + part, left); // fewer than 16, inside the text
                bits = ClassifySixteen(tail);
            }
            leadBits |= static_cast<uint64_t>(bits.lead) << part;
            specialBits |= static_cast<uint64_t>(bits.special) << part;
        }
        lead[i >> 6] = leadBits;
        special[i >> 6] = specialBits;
    }
#else
    for (; i < n; i += 64) {
        uint64_t leadBits = 0;
        uint64_t specialBits = 0;
        for (int k = 0; k < 64 && i + k < n; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            leadBits |= static_cast<uint64_t>(platform::IsLeadByte(c)) << k;
            specialBits |= static_cast<uint64_t>(IsSpecial(c)) << k;
        }
        lead[i >> 6] = leadBits;
        special[i >> 6] = specialBits;
    }
#endif
    uint64_t leads = 0;
    for (int w = 0; w < words; ++w)
        leads |= lead[w];
    anyLead = leads != 0;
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
