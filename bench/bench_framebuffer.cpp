/*
 * Draws text, lines, rectangles and images into one array of 32-bit ARGB pixels held row by row,
 * so pixel (x, y) sits at y * width + x. Lines and translucent rectangles go through Blend and
 * loaded images through Blit, while DrawText writes its pixels itself. Each of the three clips to
 * the framebuffer before it touches a pixel, so callers may pass positions partly or wholly
 * outside. Later calls draw over earlier ones, so a frame starts with Clear.
 */
#include "bench_framebuffer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

enum : int { CellWidth = 6, GlyphHeight = 12 };

// Glyph rows: 6 bits each, the highest bit the leftmost pixel. Every byte but the blank has one,
// made from its value (rows 0 and 11 blank, as spacing).
struct Font {
    unsigned char rows[256][GlyphHeight];
    Font() {
        for (unsigned c = 0; c < 256; ++c)
            for (unsigned r = 0; r < GlyphHeight; ++r) {
                // The two multipliers spread neighbouring bytes and rows apart; six bits of the
                // mix, 13 to 18, become the row's pixels.
                const unsigned mixed = (c * 2654435761u) ^ (r * 40503u);
                rows[c][r] =
                    c == ' ' || r == 0 || r == GlyphHeight - 1 ? 0 : static_cast<unsigned char>((mixed >> 13) & 0x3F);
            }
    }
};
// Filled during static initialisation; drawing only reads it.
const Font font;

// Mixes red and blue in one multiplication: each product is at most 255 * 255, which fits in 16
// bits, so blue can't carry into red. The shift divides by 256 although the weights add up to 255,
// so white over white at alpha 128 gives 254. Callers therefore write alpha 255 directly. The
// result is always opaque.
uint32_t BlendPixel(uint32_t under, uint32_t over, unsigned alpha) {
    const unsigned keep = 255 - alpha;
    const uint32_t rb = (((over & 0xFF00FFu) * alpha + (under & 0xFF00FFu) * keep) >> 8) & 0xFF00FFu;
    const uint32_t g = (((over & 0x00FF00u) * alpha + (under & 0x00FF00u) * keep) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

// Keeps a reference to the host that loaded it and draws into that host whatever target is passed,
// so it must not outlive the host.
class FramebufferImage final : public IHostImage {
public:
    FramebufferImage(FramebufferHost& host, int width, int height, std::vector<uint32_t> pixels)
        : host_(host), width_(width), height_(height), pixels_(std::move(pixels)) {}
    void Draw(void*, int x, int y, int) override { host_.Blit(pixels_.data(), width_, height_, x, y); }

private:
    FramebufferHost& host_;
    int width_, height_;
    std::vector<uint32_t> pixels_;
};

} // namespace

FramebufferHost::FramebufferHost(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

FramebufferHost::~FramebufferHost() = default;

void FramebufferHost::Clear(uint32_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

IHostImage* FramebufferHost::LoadImage(const char* path) {
    // Uncompressed 32-bit TGA (type 2), rows from the top (descriptor bit 5) or from the bottom.
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return nullptr;
    unsigned char header[18];
    // Stays null for a wrong type or depth, a zero dimension or a short file; every such path
    // still reaches fclose.
    IHostImage* image = nullptr;
    if (std::fread(header, 1, sizeof header, f) == sizeof header && header[2] == 2 && header[16] == 32 &&
        std::fseek(f, header[0], SEEK_CUR) == 0) {
        // Width and height are little-endian 16-bit values.
        const int w = header[12] | header[13] << 8, h = header[14] | header[15] << 8;
        std::vector<unsigned char> bgra(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        if (w > 0 && h > 0 && std::fread(bgra.data(), 1, bgra.size(), f) == bgra.size()) {
            std::vector<uint32_t> argb(static_cast<size_t>(w) * static_cast<size_t>(h));
            const bool topDown = (header[17] & 0x20) != 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // A bottom-up file is flipped here: with h = 4, output row 0 reads file row 3.
                    // The pixels always end up top row first, as Blit expects.
                    const unsigned char* p = &bgra[(static_cast<size_t>(topDown ? y : h - 1 - y) * w + x) * 4];
                    argb[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(p[3]) << 24 |
                                                           static_cast<uint32_t>(p[2]) << 16 |
                                                           static_cast<uint32_t>(p[1]) << 8 | p[0];
                }
            image = new FramebufferImage(*this, w, h, std::move(argb));
        }
    }
    std::fclose(f);
    return image;
}

void FramebufferHost::ReleaseImage(IHostImage** image) {
    if (!image || !*image) return;
    // The cast requires an image made by LoadImage. Clearing the caller's pointer makes a second
    // release do nothing.
    delete static_cast<FramebufferImage*>(*image);
    *image = nullptr;
}

void FramebufferHost::DrawText(void*, CStringArg textArg, int x, int y, uint32_t colour, int) {
    const CString text = TakeTextArg(textArg);
    const uint32_t ink = 0xFF000000u | colour;
    // Unsigned, so bytes above 127 index the font's upper half instead of going negative.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.GetString());
    const int n = text.GetLength();
    // Goes by pixel row across the whole text, so vertical clipping is decided once per row.
    for (int r = 0; r < GlyphHeight; ++r) {
        const int py = y + r;
        if (py < 0 || py >= height_) continue;
        uint32_t* row = &pixels_[static_cast<size_t>(py) * static_cast<size_t>(width_)];
        for (int i = 0; i < n; ++i) {
            const unsigned bits = font.rows[bytes[i]][r];
            if (!bits) continue;
            const int left = x + i * CellWidth;
            for (int b = 0; b < CellWidth; ++b) {
                const int px = left + b;
                // 0x20 >> b tests the leftmost pixel first; clear bits leave the background as it
                // was.
                if ((bits & (0x20u >> b)) && px >= 0 && px < width_) row[px] = ink;
            }
        }
    }
}

void FramebufferHost::DrawLine(void*, int x1, int y1, int x2, int y2, uint32_t colour, int width) {
    if (width < 1) width = 1;
    const int left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    const int top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    // The thickness extends down from a horizontal line and right from a vertical one: (10, 20) to
    // (50, 20) at width 2 fills 40 x 2 pixels. The end coordinate itself is not painted.
    Blend(left, top, right - left + (y1 == y2 ? 0 : width), bottom - top + (y1 == y2 ? width : 0), colour, 255);
}

void FramebufferHost::HighlightRect(void*, int left, int top, int width, int height, uint32_t colour) {
    Blend(left, top, width, height, colour, 96);
}

void FramebufferHost::ShadeRect(void*, int left, int top, int width, int height, uint32_t colour) {
    Blend(left, top, width, height, colour, 128);
}

void FramebufferHost::AddZone(int, int, int, int, int, intptr_t) { ++zones_; }

void FramebufferHost::Blend(int left, int top, int width, int height, uint32_t colour, unsigned alpha) {
    const int x0 = left < 0 ? 0 : left, y0 = top < 0 ? 0 : top;
    // The far edges come from the unclipped corner: left -10 and width 30 paint columns 0 to 19. A
    // rectangle wholly outside gives empty loops.
    const int x1 = left + width > width_ ? width_ : left + width, y1 = top + height > height_ ? height_ : top + height;
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)];
        for (int x = x0; x < x1; ++x)
            row[x] = alpha >= 255 ? 0xFF000000u | colour : BlendPixel(row[x], colour, alpha);
    }
}

void FramebufferHost::Blit(const uint32_t* source, int width, int height, int x, int y) {
    for (int r = 0; r < height; ++r) {
        const int py = y + r;
        if (py < 0 || py >= height_) continue;
        uint32_t* row = &pixels_[static_cast<size_t>(py) * static_cast<size_t>(width_)];
        for (int c = 0; c < width; ++c) {
            const int px = x + c;
            const uint32_t s = source[static_cast<size_t>(r) * static_cast<size_t>(width) + c];
            const unsigned a = s >> 24;
            // Transparent pixels are skipped and opaque ones copied, so only partial alpha pays
            // for a blend.
            if (px < 0 || px >= width_ || a == 0) continue;
            row[px] = a == 255 ? s : BlendPixel(row[px], s, a);
        }
    }
}
