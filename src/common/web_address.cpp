#include "common/web_address.h"

#include "common/ascii.h"

namespace {

// Bit 0x20 folds a letter's two cases together, and only a letter's: 's' is matched by exactly two
// bytes once it is set, the letter in either case.
constexpr char Fold = 0x20;

} // namespace

bool StartsWithWebPrefix(const char* text, int length) {
    if (!text || length < WebPrefixLength) return false;
    if (!WordMatchesNoCase(text, "http", 4)) return false;
    const char* rest = text + 4;
    if (rest[0] == ':') return rest[1] == '/' && rest[2] == '/'; // "http://"
    return length > WebPrefixLength && (rest[0] | Fold) == 's' && rest[1] == ':' && rest[2] == '/' &&
           rest[3] == '/'; // "https://"
}
