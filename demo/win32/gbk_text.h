// Text helpers of the sample host: UTF-8 and UTF-16 to GBK through the system's code page 936 tables,
// with the shared GBK character step and bounded formatting.
#pragma once

#include "windows_system.h"

#include "common/format_text.h"
#include "common/gbk_char.h"

// Code page 936, named explicitly: the component's text is always GBK, whatever the system's ANSI
// code page is.
constexpr UINT GbkCodePage = 936;

// Converts length bytes of UTF-8 into GBK in out (capacity bytes, zero-terminated). Returns the GBK
// length, or -1 if the input is not UTF-8, a character has no GBK form, or it does not fit.
int Utf8ToGbk(const char* utf8, int length, char* out, int capacity);
// The same for UTF-16 (keyboard input).
int Utf16ToGbk(const wchar_t* text, int length, char* out, int capacity);
