/*
 * Encodes a link target in one pass, byte by byte, and gives up with an empty text rather than a
 * cut one.
 */
#include "common/url_text.h"

#include <cstring>

namespace {

bool StandsInUrl(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminator, so a zero byte is excluded first.
    return c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

} // namespace

int EncodeUrlForShell(const char* target, int length, char* out, int capacity) {
    if (!out || capacity <= 0) return -1;
    out[0] = '\0';
    if (!target || length < 0) return -1;
    static const char hex[] = "0123456789ABCDEF";
    int n = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(target[i]);
        const int need = StandsInUrl(c) ? 1 : 3;
        // Less must be needed than is left: the three bytes of %20 fit a capacity of 4, not of 3.
        if (need >= capacity - n) { // room for the bytes and the terminator
            out[0] = '\0';
            return -1;
        }
        if (need == 1) {
            out[n++] = static_cast<char>(c);
        } else {
            out[n++] = '%';
            out[n++] = hex[c >> 4];
            out[n++] = hex[c & 15];
        }
    }
    out[n] = '\0';
    return n;
}
