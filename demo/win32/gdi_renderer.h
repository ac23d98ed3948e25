// GdiRenderer: the component's IHostRenderer on GDI, the part of the sample a client's developer
// copies. The drawing target the component passes back is the Surface the host handed to Paint.
//
// - Text: GBK bytes go unchanged to ExtTextOutA with a font of the GB2312 character set, so GDI reads
//   them in code page 936 whatever the system's ANSI code page is. One call per run, with an advance
//   per byte: a character takes its 6-pixel cells (12 for a double-byte one) and a single-byte glyph
//   is centred in its cell, so the text lands exactly in the cells the component laid out. (TextOutA
//   would use the font's own advances, which no Chinese font has at 6 pixels.)
// - Colours are 0xAARRGGBB: a top byte of 0 is opaque (markup colours), any other value the alpha (the
//   component's own colours carry 0xFF). The highlight and the announcement band are blended over what
//   is drawn with AlphaBlend, at that alpha times 0.45 (highlight) or 0.75 (band), so text on them stays
//   readable. Lines are GDI pens.
// - Images are the component's 32-bit TGA badges, drawn with their alpha by AlphaBlend; an image is
//   destroyed when the component hands it back.
// - An optional trace file records the bytes of every text call that reaches GDI, for the tests.
#pragma once

#include "host.h"
#include "surface.h"

class GdiImage;

class GdiRenderer final : public IHostRenderer {
public:
    GdiRenderer() = default;
    ~GdiRenderer();
    GdiRenderer(const GdiRenderer&) = delete;
    GdiRenderer& operator=(const GdiRenderer&) = delete;

    // Creates the font (a face with Chinese characters: WenQuanYi Micro Hei Mono under Wine, NSimSun
    // on Windows, or the one named). False with error set if no such font is found.
    bool Start(const char* faceName, char* error, int errorCapacity);

    // The surface that drawing calls accept (others are ignored), until the next call.
    void SetSurface(Surface* surface) { surface_ = surface; }
    // Where text calls are recorded while tracing is on; null for none.
    void SetTrace(FILE* trace) { trace_ = trace; }
    void SetTracing(bool on) { tracing_ = on; }

    // IHostRenderer
    IHostImage* LoadImage(const char* path) override;
    void ReleaseImage(IHostImage** image) override;
    void DrawText(void* target, CStringArg text, int x, int y, uint32_t colour, int flags) override;
    void DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) override;
    void HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) override;
    void ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) override;

    // The host's own drawing on the current surface: GBK text in cells, opaque boxes and frames.
    void DrawGbk(const char* text, int length, int x, int y, uint32_t colour);
    void FillBox(int left, int top, int width, int height, uint32_t colour);
    void FrameBox(int left, int top, int width, int height, uint32_t colour);

    int LoadedImages() const { return imageCount_; }
    const char* FaceName() const { return face_; }

    static constexpr int CellWidth = 6;
    static constexpr int RowHeight = 20;

private:
    bool Accepts(const void* target) const { return surface_ && target == surface_; }
    void Text(const char* text, int length, int x, int y, uint32_t colour, const char* source);
    void Blend(int left, int top, int width, int height, uint32_t colour, int strengthPercent);
    // An opaque box (fill) or its one-pixel frame, in colour.
    void Box(int left, int top, int width, int height, uint32_t colour, bool fill);

    static constexpr int MaxImages = 32;

    Surface* surface_ = nullptr;
    HFONT font_ = nullptr;
    char face_[LF_FACESIZE] = {};
    int textOffset_ = 0;              // the font's line box centred in a 20-pixel row
    signed char cellInset_[256] = {}; // by byte: where a single-byte glyph starts in its cell
    Surface swatch_;                  // one pixel of colour, stretched by AlphaBlend
    GdiImage* images_[MaxImages] = {};
    int imageCount_ = 0;
    FILE* trace_ = nullptr;
    bool tracing_ = false;
};
