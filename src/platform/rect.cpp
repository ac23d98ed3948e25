/*
 * Rectangle helpers that forward to the system on Windows and work on the fields directly
 * elsewhere, where a null pointer makes the call do nothing.
 */
#include "platform/platform.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace platform {

#if defined(_WIN32)
// The leading :: is needed: the bare name would also find this namespace's own function.
void CopyRect(RECT* destination, const RECT* source) { ::CopyRect(destination, source); }
void OffsetRect(RECT* rect, int dx, int dy) { ::OffsetRect(rect, dx, dy); }
void SetRect(RECT* rect, int left, int top, int right, int bottom) { ::SetRect(rect, left, top, right, bottom); }
#else
void CopyRect(RECT* destination, const RECT* source) {
    if (destination && source) *destination = *source;
}
void OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return;
    // Both edges shift alike: 10..30 moved by 5 is 15..35, still 20 wide.
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
}
void SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (rect) *rect = RECT{left, top, right, bottom};
}
#endif

} // namespace platform
