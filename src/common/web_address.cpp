#include "common/web_address.h"

#include "common/ascii.h"

namespace {

bool StartsWithNoCase(const char* text, int length, const char* prefix, int n) {
    if (!text || length < n) return false;
    for (int i = 0; i < n; ++i)
        if (LowerAscii(text[i]) != prefix[i]) return false;
    return true;
}

} // namespace

bool StartsWithWebPrefix(const char* text, int length) {
    return StartsWithNoCase(text, length, "http://", 7) || StartsWithNoCase(text, length, "https://", 8);
}
