#include "common/web_address.h"

#include <cstdint>
#include <cstring>

namespace {

// Four bytes as one word, in memory order.
uint32_t Word4(const char* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Bit 0x20 folds a letter's two cases together, and only a letter's: 'h', 't', 'p' and 's' are each
// matched by exactly two bytes once it is set, the letter in either case.
constexpr uint32_t Fold4 = 0x20202020u;
constexpr char Fold = 0x20;

} // namespace

bool StartsWithWebPrefix(const char* text, int length) {
    if (!text || length < WebPrefixLength) return false;
    if ((Word4(text) | Fold4) != Word4("http")) return false;
    const char* rest = text + 4;
    if (rest[0] == ':') return rest[1] == '/' && rest[2] == '/'; // "http://"
    return length > WebPrefixLength && (rest[0] | Fold) == 's' && rest[1] == ':' && rest[2] == '/' &&
           rest[3] == '/'; // "https://"
}
