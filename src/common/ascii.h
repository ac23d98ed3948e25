// The few ASCII character classes the component reads text with. The standard library's are locale
// dependent and take int; these are fixed and take the text's bytes as they are.
#pragma once

// White space as a formatted scan skips it.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII upper case to lower case; every other byte unchanged.
inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
