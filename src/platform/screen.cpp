#include "platform/platform.h"

#include <climits>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace platform {

#if defined(_WIN32)
int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
void SetScreenSizeForTesting(int, int) {}
void RestoreScreenSizeForTesting() {}
#else
namespace {
// No screen is known here: the default screen starts at (0, 0), as on Windows, and reaches as far
// right and down as coordinates go.
int screenWidth = INT_MAX;
int screenHeight = INT_MAX;
} // namespace

int ScreenWidth() { return screenWidth; }
int ScreenHeight() { return screenHeight; }
void SetScreenSizeForTesting(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}
void RestoreScreenSizeForTesting() { SetScreenSizeForTesting(INT_MAX, INT_MAX); }
#endif

} // namespace platform
