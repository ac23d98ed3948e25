/*
 * Pairs a memory DC with a DIB section, so that GDI draws into pixels the program also reaches by
 * pointer. Create publishes the pointer and the size only once both objects exist; Destroy puts
 * the fields back to empty, so it can run twice or on a half-built pair. SaveBmp reads the pixels
 * directly, without the DC.
 */
#include "surface.h"

bool Surface::Create(int width, int height) {
    Destroy();
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return false;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_ || !bits) {
        Destroy();
        return false;
    }
    previous_ = SelectObject(dc_, bitmap_);
    pixels_ = static_cast<uint32_t*>(bits);
    width_ = width;
    height_ = height;
    return true;
}

void Surface::Destroy() {
    // The DC's original bitmap goes back in first: GDI does not delete a bitmap that is still
    // selected into a DC.
    if (dc_ && previous_) SelectObject(dc_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    pixels_ = nullptr;
    width_ = height_ = 0;
}

bool Surface::SaveBmp(const char* path) const {
    if (!pixels_ || !path) return false;
    // GDI may batch drawing calls; without the flush the latest ones could be absent from the
    // pixels.
    GdiFlush();
    const DWORD imageBytes = static_cast<DWORD>(width_) * height_ * 4;
    BITMAPFILEHEADER file;
    memset(&file, 0, sizeof file);
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageBytes;
    BITMAPINFOHEADER header;
    memset(&header, 0, sizeof header);
    header.biSize = sizeof header;
    header.biWidth = width_;
    header.biHeight = height_; // bottom-up
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = imageBytes;
    FILE* out = fopen(path, "wb");
    if (!out) return false;
    bool ok = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&header, sizeof header, 1, out) == 1;
    for (int y = height_ - 1; ok && y >= 0; --y)
        ok = fwrite(pixels_ + static_cast<size_t>(y) * width_, 4, static_cast<size_t>(width_), out) ==
             static_cast<size_t>(width_);
    // fclose stands first so that the file is closed even after a failed write; its own failure
    // counts too, as buffered data may only reach the disk here.
    return fclose(out) == 0 && ok;
}
