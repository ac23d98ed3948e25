// Surface: the drawing target the sample host hands to the component's Paint calls. A 32-bit top-down
// DIB section selected into its own memory DC: the window's back buffer, and the offscreen image that
// --screenshot writes as a BMP file.
#pragma once

#include "windows_system.h"

class Surface {
public:
    Surface() = default;
    ~Surface() { Destroy(); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool Create(int width, int height);
    void Destroy();

    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // 0x00RRGGBB per pixel, top row first; call GdiFlush before reading what GDI drew.
    const uint32_t* Pixels() const { return pixels_; }
    uint32_t* MutablePixels() { return pixels_; }

    // A 32-bit BMP file (bottom-up rows, as most readers expect). False if it cannot be written.
    bool SaveBmp(const char* path) const;

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
