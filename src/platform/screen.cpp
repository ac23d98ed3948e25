#include "platform/platform.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace platform {

#if defined(_WIN32)
int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
void SetScreenSizeForTesting(int, int) {}
#else
namespace {
int screenWidth = 1920;
int screenHeight = 1080;
} // namespace

int ScreenWidth() { return screenWidth; }
int ScreenHeight() { return screenHeight; }
void SetScreenSizeForTesting(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}
#endif

} // namespace platform
