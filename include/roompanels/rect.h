// RECT: four signed 32-bit values, left, top, right, bottom, in the host's drawing coordinates.
//
// On Windows the system's own RECT is used (from <windef.h>, which declares types only, none of the
// <winuser.h> function macros), so a host that also includes <windows.h> sees one and the same type.
// A freestanding Windows host (no system headers) gets the same structure declared here.
#pragma once

#if defined(_WIN32) && (!defined(__STDC_HOSTED__) || __STDC_HOSTED__)
#include <windef.h>
#elif defined(_WIN32)
typedef struct tagRECT {
    long left;
    long top;
    long right;
    long bottom;
} RECT;
#else
#include <stdint.h>

struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
#endif

static_assert(sizeof(RECT) == 16, "RECT is four 32-bit values");
