// Text helpers of the sample host: UTF-8 to GBK through the system's code page 936 tables, the GBK
// character step, and bounded formatting into fixed buffers.
#pragma once

#include "system.h"

// Code page 936, named explicitly: the component's text is always GBK, whatever the system's ANSI
// code page is.
constexpr UINT GbkCodePage = 936;

// Converts length bytes of UTF-8 into GBK in out (capacity bytes, zero-terminated). Returns the GBK
// length, or -1 if the input is not UTF-8, a character has no GBK form, or it does not fit.
int Utf8ToGbk(const char* utf8, int length, char* out, int capacity);
// The same for UTF-16 (keyboard input).
int Utf16ToGbk(const wchar_t* text, int length, char* out, int capacity);

// Bytes of the GBK character at text[0] (given that bytes are left): 2 for a lead byte 0x81..0xFE
// followed by a non-zero byte, else 1.
inline int GbkCharBytes(const char* text, int left) {
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    return (lead >= 0x81 && lead <= 0xFE && left >= 2 && text[1] != '\0') ? 2 : 1;
}

// snprintf into a fixed buffer, always terminated (msvcrt's _vsnprintf leaves a full buffer
// unterminated). Returns the length written.
int FormatText(char* out, int capacity, const char* format, ...);
