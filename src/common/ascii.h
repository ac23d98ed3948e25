// The few ASCII character classes the component reads text with. The standard library's are locale
// dependent and take int; these are fixed and take the text's bytes as they are.
#pragma once

#include <cstdint>
#include <cstring>

// White space as a formatted scan skips it.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII upper case to lower case; every other byte unchanged.
inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Four bytes as one word, in memory order.
inline uint32_t Word4(const char* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The first n (3 or 4) bytes at text, where four bytes may be read, equal word (lower case), letters
// compared without regard to case: the two cases of a letter differ only in bit 0x20, so all four bytes
// are folded at once. That is exact for letters only; a word with another byte ('/' sets bit 0x20) is
// for callers that have already found that byte in the text.
inline bool WordMatchesNoCase(const char* text, const char (&word)[5], int n) {
    static const unsigned char ones[4] = {0xFF, 0xFF, 0xFF, 0x00};
    const uint32_t used = n == 4 ? ~uint32_t{0} : Word4(reinterpret_cast<const char*>(ones));
    return ((Word4(text) | 0x20202020u) & used) == (Word4(word) & used);
}
