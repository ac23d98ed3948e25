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

// The lead-byte and special-byte bits of the bytes of one part.
struct PartBits {
    uint32_t lead;
    uint32_t special;
};

// Every word of the masks from parts of Classify::Width bytes (16 or 32), classified by Classify. A
// part that would pass the text's end is taken from the Width bytes that end the text instead (its bits
// moved down to where they belong), or, in a text shorter than that, from a copy padded with zeros,
// which mark nothing. Always inlined, so that each classifier is inlined into it in turn.
template <typename Classify>
__attribute__((always_inline)) inline void FillWords(const char* text, int n, uint64_t* lead, uint64_t* special,
                                                     Classify classify) {
    constexpr int Width = Classify::Width;
    for (int i = 0; i < n; i += 64) {
        uint64_t leadBits = 0;
        uint64_t specialBits = 0;
        for (int part = 0; part < 64 && i + part < n; part += Width) {
            const int left = n - (i + part);
            PartBits bits;
            if (left >= Width) {
                bits = classify(text + i + part);
            } else if (n >= Width) {
                bits = classify(text + n - Width);
                bits.lead >>= Width - left;
                bits.special >>= Width - left;
            } else {
                char tail[Width] = {};
                CopyPiece(tail, text + i + part, left); // fewer than Width, inside the text
                bits = classify(tail);
            }
            leadBits |= static_cast<uint64_t>(bits.lead) << part;
            specialBits |= static_cast<uint64_t>(bits.special) << part;
        }
        lead[i >> 6] = leadBits;
        special[i >> 6] = specialBits;
    }
}

struct ClassifySixteen {
    enum : int { Width = 16 };
    PartBits operator()(const char* from) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // Lead bytes are 0x81..0xFE: one less, they are the signed values below -2.
        const __m128i leads = _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(-1)), _mm_set1_epi8(-2));
        __m128i specials = _mm_setzero_si128();
        for (char c : ByteMasks::SpecialBytes)
            specials = _mm_or_si128(specials, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
        return PartBits{static_cast<uint32_t>(_mm_movemask_epi8(leads)),
                        static_cast<uint32_t>(_mm_movemask_epi8(specials))};
    }
};

} // namespace

// On 64-bit systems other than Windows the parts are 32 bytes where the processor has AVX2 (asked
// once): fewer instructions, and measurably faster on the machines we time on.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#define ROOMPANELS_WIDE_MASKS 1
#include <immintrin.h>

namespace {

bool HasWideParts() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

struct ClassifyThirtyTwo {
    enum : int { Width = 32 };
    __attribute__((target("avx2"))) PartBits operator()(const char* from) const {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i leads = _mm256_cmpgt_epi8(_mm256_set1_epi8(-2), _mm256_add_epi8(bytes, _mm256_set1_epi8(-1)));
        __m256i specials = _mm256_setzero_si256();
        for (char c : ByteMasks::SpecialBytes)
            specials = _mm256_or_si256(specials, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c)));
        return PartBits{static_cast<uint32_t>(_mm256_movemask_epi8(leads)),
                        static_cast<uint32_t>(_mm256_movemask_epi8(specials))};
    }
};

__attribute__((target("avx2"))) void FillWordsWide(const char* text, int n, uint64_t* lead, uint64_t* special) {
    FillWords(text, n, lead, special, ClassifyThirtyTwo{});
}

} // namespace
#endif
#endif

bool ByteMasks::Build(const char* text, int n) {
    if (n < 0 || n > MaxBytes) return false;
    length = n;
    words = (n + 63) / 64;
#if defined(__SSE2__)
#if ROOMPANELS_WIDE_MASKS
    if (HasWideParts())
        FillWordsWide(text, n, lead, special);
    else
#endif
        FillWords(text, n, lead, special, ClassifySixteen{});
#else
    for (int i = 0; i < n; i += 64) {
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
