// The platform layer: the few system services the component uses, with the same interface on Windows
// (the real calls) and elsewhere (our own code). Only the .cpp files here include system headers.
#pragma once

#include "roompanels/cstring.h"
#include "roompanels/rect.h"

namespace platform {

// The GBK lead-byte rule, the one place it is written: a byte 0x81..0xFE starts a double-byte
// character, which takes the next byte with it unless that byte is zero.
constexpr bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The previous-character step of the GBK code page (936): the start of the character that precedes
// current, scanning from start. Never reads at or after current. Same rule on every platform: a byte
// 0x81..0xFE is a lead byte that pairs with the next byte unless that byte is zero; a zero byte ends
// the scan.
const char* PreviousChar(const char* start, const char* current);
// Our own implementation of that rule; on Windows PreviousChar asks the system (CharPrevExA, code page 936)
// and tests compare the two.
const char* PortableCharPrev(const char* start, const char* current);

// The primary screen's size (the system metrics 0 and 1). Elsewhere no screen is known: INT_MAX both
// ways, so the default clip cuts only what lies above or left of (0, 0).
int ScreenWidth();
int ScreenHeight();
// Tests replace the size that ScreenWidth/ScreenHeight report, and restore the default (Linux only:
// Windows asks the system).
void SetScreenSizeForTesting(int width, int height);
void RestoreScreenSizeForTesting();

void CopyRect(RECT* destination, const RECT* source);
void OffsetRect(RECT* rect, int dx, int dy);
void SetRect(RECT* rect, int left, int top, int right, int bottom);

// Asks the system shell to open target with the verb "open", window hidden; the result is not looked
// at. On Linux this starts xdg-open with target as its one argument (no shell), detached.
void ShellOpen(const char* target);
// Tests substitute the opener; null restores the system's.
using ShellOpener = void (*)(const char* target);
void SetShellOpenerForTesting(ShellOpener opener);

// The full file name of the process's executable, or an empty text when it cannot be had whole: on
// Windows a name of at most 260 bytes (GetModuleFileNameA), elsewhere the target of /proc/self/exe,
// whatever its length.
CString ExecutablePath();
// Tests substitute the executable's file name (an empty text: the name cannot be had); null restores
// the system's.
void SetExecutablePathForTesting(const char* path);

// The separator that ends a directory name in an executable path ('\\' on Windows, '/' elsewhere).
char PathSeparator();

} // namespace platform
