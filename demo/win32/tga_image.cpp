/*
 * Decodes an image file into a malloc'd pixel array. The header is checked before anything is
 * allocated; rows are then read one at a time into a scratch buffer, converted and stored at their
 * final place. One flag, ok, gathers the failures, and the caller's struct is written only on
 * success, when it takes over the array until FreeTga.
 */
#include "tga_image.h"

namespace {

constexpr int HeaderSize = 18;
constexpr int MaxSide = 1024;

int Read16(const unsigned char* p) { return p[0] | (p[1] << 8); }

} // namespace

bool LoadTga(const char* path, TgaPixels* out) {
    if (!path || !out) return false;
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    unsigned char header[HeaderSize];
    bool ok = fread(header, 1, HeaderSize, file) == HeaderSize;
    const int idLength = header[0];
    const int colourMapType = header[1];
    const int imageType = header[2];
    const int width = Read16(header + 12);
    const int height = Read16(header + 14);
    const int bits = header[16];
    const bool topFirst = (header[17] & 0x20) != 0;
    // The seek comes last, once the fields have passed, and skips the optional ID block between
    // header and pixels. The side limit also bounds the array, to 1024 * 1024 * 4 bytes.
    ok = ok && colourMapType == 0 && imageType == 2 && (bits == 24 || bits == 32) && width > 0 && height > 0 &&
         width <= MaxSide && height <= MaxSide && fseek(file, HeaderSize + idLength, SEEK_SET) == 0;
    const int bytesPerPixel = bits / 8;
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    unsigned char* row = ok ? static_cast<unsigned char*>(malloc(rowBytes)) : nullptr;
    uint32_t* pixels = ok ? static_cast<uint32_t*>(malloc(static_cast<size_t>(width) * height * 4)) : nullptr;
    ok = ok && row && pixels;
    for (int y = 0; ok && y < height; ++y) {
        if (fread(row, 1, rowBytes, file) != rowBytes) {
            ok = false;
            break;
        }
        // Bottom-first files are flipped here: with height 4, the first row read lands in row 3.
        uint32_t* dst = pixels + static_cast<size_t>(topFirst ? y : height - 1 - y) * width;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + static_cast<size_t>(x) * bytesPerPixel;
            const uint32_t a = bytesPerPixel == 4 ? p[3] : 255;
            // Premultiplied, rounded: AlphaBlend with AC_SRC_ALPHA expects it.
            const uint32_t b = (p[0] * a + 127) / 255;
            // Adding 127 rounds to nearest: colour 3 at alpha 128 gives (384 + 127) / 255 = 2,
            // where plain division would give 1.
            const uint32_t g = (p[1] * a + 127) / 255;
            const uint32_t r = (p[2] * a + 127) / 255;
            dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    fclose(file);
    free(row);
    if (!ok) {
        free(pixels);
        return false;
    }
    out->width = width;
    out->height = height;
    out->bgra = pixels;
    return true;
}

void FreeTga(TgaPixels* pixels) {
    if (!pixels) return;
    free(pixels->bgra);
    pixels->bgra = nullptr;
    pixels->width = pixels->height = 0;
}
