#include "richtext/markup_number.h"

#include "common/ascii.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Skips blanks and a sign; returns the index of the first byte after them.
int SkipBlanksAndSign(const char* text, int length, bool* negative) {
    int i = 0;
    while (i < length && IsBlank(text[i]))
        ++i;
    *negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        *negative = text[i] == '-';
        ++i;
    }
    return i;
}

} // namespace

bool ReadDecimal(const char* text, int length, int* value) {
    if (!text || length <= 0 || !value) return false;
    bool negative = false;
    int i = SkipBlanksAndSign(text, length, &negative);
    // Callers pass at most a few bytes; the sum is kept in an unsigned so that it cannot overflow.
    unsigned sum = 0;
    bool any = false;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        sum = sum * 10u + static_cast<unsigned>(text[i] - '0');
        any = true;
    }
    if (!any) return false;
    *value = static_cast<int>(negative ? 0u - sum : sum);
    return true;
}

bool ReadHex(const char* text, int length, unsigned* value) {
    if (!text || length <= 0 || !value) return false;
    bool negative = false;
    int i = SkipBlanksAndSign(text, length, &negative);
    unsigned sum = 0;
    bool any = false;
    if (i + 1 < length && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        // "0x" is a prefix only when a hexadecimal digit follows; "0x" alone reads as the 0.
        if (i + 2 < length && HexDigit(text[i + 2]) >= 0)
            i += 2;
        else {
            *value = 0;
            return true;
        }
    }
    for (; i < length && HexDigit(text[i]) >= 0; ++i) {
        sum = sum * 16u + static_cast<unsigned>(HexDigit(text[i]));
        any = true;
    }
    if (!any) return false;
    *value = negative ? 0u - sum : sum;
    return true;
}
