// RECT: four signed 32-bit values, left, top, right, bottom, in the host's drawing coordinates.
//
// On Windows the system's own RECT is used (from <windef.h>, which declares types only, none of the
// <winuser.h> function macros), so a host that also includes <windows.h> sees one and the same type.
#pragma once

#if defined(_WIN32)
#include <windef.h>
#else
#include <cstdint>

struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
#endif

static_assert(sizeof(RECT) == 16, "RECT is four 32-bit values");
