// A small TGA reader for the component's badge images: uncompressed true-colour files (image type 2),
// 24 or 32 bits per pixel, either row order. The pixels come out top row first as 32-bit BGRA with
// the colour premultiplied by alpha, ready for AlphaBlend.
#pragma once

#include "windows_system.h"

struct TgaPixels {
    int width = 0;
    int height = 0;
    uint32_t* bgra = nullptr; // width * height pixels, malloc'd; freed by FreeTga
};

// False (and nothing allocated) if the file cannot be read or is not such an image. Images are at
// most 1024 pixels on a side: badges are small, and the bound keeps a bad header from asking for much.
bool LoadTga(const char* path, TgaPixels* out);
void FreeTga(TgaPixels* pixels);
