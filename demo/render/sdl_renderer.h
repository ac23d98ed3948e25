// SdlHostRenderer: the component's IHostRenderer on an SDL_Renderer (a window's, or a software
// renderer drawing into an SDL_Surface for headless screenshots).
//
// Text is drawn on the component's grid: every character sits in its own cells of 6 pixels (one cell
// for a single byte, two for a double-byte GBK character), so a run drawn at a box's left edge fills
// exactly the cells the component laid out. Glyphs come from a TrueType font (a CJK one) and are
// rendered once per code point, in white, then tinted per draw.
//
// Colours. A colour is 0xAARRGGBB where the top byte is read as follows: 0 means opaque (markup
// colours are 0x00RRGGBB and must show), any other value is the alpha (the component's own colours
// carry 0xFF, also opaque). Text and lines are drawn in that colour. HighlightRect and ShadeRect are
// blended over what is already drawn, at that alpha scaled by a fixed strength per operation
// (HighlightStrength, ShadeStrength), so that text under a highlight stays legible.
//
// Images are loaded with SDL_image (the badges are TGA), drawn at their own size, and destroyed when
// the component hands them back through ReleaseImage.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "roompanels/roompanels.h"

namespace demo {

enum : int { CellWidth = 6, RowHeight = 20 };

struct Rgba {
    Uint8 r, g, b, a;
};

// The top-byte rule above.
Rgba ColourToRgba(uint32_t colour);

class SdlHostRenderer final : public IHostRenderer {
public:
    static constexpr float HighlightStrength = 0.45f;
    static constexpr float ShadeStrength = 0.75f;

    // The font is opened from fontPath (face 0 of a collection) at pointSize; Ok() tells whether it
    // opened. The renderer is borrowed.
    SdlHostRenderer(SDL_Renderer* renderer, const std::string& fontPath, int pointSize);
    ~SdlHostRenderer();
    SdlHostRenderer(const SdlHostRenderer&) = delete;
    SdlHostRenderer& operator=(const SdlHostRenderer&) = delete;

    bool Ok() const { return font_ != nullptr; }
    const std::string& Error() const { return error_; }
    SDL_Renderer* Sdl() const { return renderer_; }

    // The component's interface. target must be this renderer's SDL_Renderer (or null for it).
    IHostImage* LoadImage(const char* path) override;
    void ReleaseImage(IHostImage** image) override;
    void DrawText(void* target, CStringArg text, int x, int y, uint32_t colour, int flags) override;
    void DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) override;
    void HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) override;
    void ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) override;

    // The host's own drawing: UTF-8 text on the same grid (ASCII one cell, anything else two).
    void DrawUtf8(const std::string& text, int x, int y, uint32_t colour);
    void FillBox(int left, int top, int width, int height, uint32_t colour);
    void FrameBox(int left, int top, int width, int height, uint32_t colour);
    // Cells that DrawUtf8 gives text.
    static int Utf8Cells(const std::string& text);

    int LoadedImages() const { return static_cast<int>(images_.size()); }
    int ReleasedImages() const { return released_; }

private:
    class Image;
    struct Glyph {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    bool Accepts(void* target) const { return !target || target == renderer_; }
    const Glyph& GlyphFor(uint32_t codepoint);
    void DrawGlyph(uint32_t codepoint, int cells, int x, int y, Rgba colour);
    void BlendRect(int left, int top, int width, int height, uint32_t colour, float strength);

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    int ascentOffset_ = 0;
    std::string error_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::set<Image*> images_;
    int released_ = 0;
};

} // namespace demo
