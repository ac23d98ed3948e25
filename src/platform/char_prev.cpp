#include "platform/platform.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace platform {

const char* PortableCharPrev(const char* start, const char* current) {
    if (!start || !current || current <= start) return start;
    const char* p = start;
    while (p < current && *p) {
        const unsigned char lead = static_cast<unsigned char>(*p);
        // A character starting at current - 1 cannot end before current: stop without looking further.
        if (p + 1 >= current) break;
        const char* next = (IsLeadByte(lead) && p[1] != '\0') ? p + 2 : p + 1;
        if (next >= current) break;
        p = next;
    }
    return p;
}

const char* PreviousChar(const char* start, const char* current) {
    if (!start || !current || current <= start) return start;
#if defined(_WIN32)
    // The text is always GBK, whatever the system's ANSI code page.
    return CharPrevExA(936, start, current, 0);
#else
    return PortableCharPrev(start, current);
#endif
}

} // namespace platform
