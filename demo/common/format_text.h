// Bounded formatting into fixed buffers, shared by the Linux demo and the Win32 sample host (without
// the C++ library). On the Win32 host it uses msvcrt.dll's _vsnprintf, which leaves a full buffer
// unterminated; the text here is always terminated and cut to the buffer.
//
// Include it after the host's system headers (the Win32 host's system.h picks msvcrt's own stdio).
#pragma once

#include <stdarg.h>
#include <stdio.h>

// vsnprintf into out (capacity bytes), always terminated. Returns the length written.
inline int FormatTextV(char* out, int capacity, const char* format, va_list args) {
    if (!out || capacity <= 0) return 0;
#ifdef _WIN32
    int n = _vsnprintf(out, static_cast<size_t>(capacity), format, args);
#else
    int n = vsnprintf(out, static_cast<size_t>(capacity), format, args);
#endif
    if (n < 0 || n >= capacity) n = capacity - 1;
    out[n] = '\0';
    return n;
}

// snprintf into out (capacity bytes), always terminated. Returns the length written.
__attribute__((format(printf, 3, 4))) inline int FormatText(char* out, int capacity, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = FormatTextV(out, capacity, format, args);
    va_end(args);
    return n;
}
