// The GBK character step both hosts use to walk the component's text (header-only, without the C++
// library).
#pragma once

// Bytes of the GBK character at text[0] (given that left bytes remain): 2 for a lead byte 0x81..0xFE
// followed by a non-zero byte, else 1. This is how the component counts characters.
inline int GbkCharBytes(const char* text, int left) {
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    return (lead >= 0x81 && lead <= 0xFE && left >= 2 && text[1] != '\0') ? 2 : 1;
}

// The longest prefix of text (length bytes) that fits in limit bytes without splitting a character.
inline int GbkFittingBytes(const char* text, int length, int limit) {
    int keep = 0;
    while (keep < length) {
        const int step = GbkCharBytes(text + keep, length - keep);
        if (keep + step > limit) break;
        keep += step;
    }
    return keep;
}
