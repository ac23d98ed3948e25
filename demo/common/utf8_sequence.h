// One UTF-8 sequence read strictly, shared by both hosts (header-only, without the C++ library).
#pragma once

#include <stddef.h>
#include <stdint.h>

// Length of the UTF-8 sequence at s (left bytes remain) and its code point in cp, or 0 when it is
// malformed: overlong forms, surrogates and anything above U+10FFFF are refused.
inline int Utf8SequenceBytes(const char* s, size_t left, uint32_t* cp) {
    if (left == 0) return 0;
    const unsigned char b = static_cast<unsigned char>(s[0]);
    int n;
    uint32_t value;
    uint32_t minimum;
    if (b < 0x80) {
        *cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2, value = b & 0x1F, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, value = b & 0x0F, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, value = b & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (static_cast<size_t>(n) > left) return 0;
    for (int k = 1; k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[k]);
        if ((c & 0xC0) != 0x80) return 0;
        value = value << 6 | (c & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *cp = value;
    return n;
}

// True when length bytes of text are well-formed UTF-8.
inline bool IsValidUtf8(const char* text, size_t length) {
    uint32_t cp = 0;
    for (size_t i = 0; i < length;) {
        const int n = Utf8SequenceBytes(text + i, length - i, &cp);
        if (n == 0) return false;
        i += static_cast<size_t>(n);
    }
    return true;
}
