/*
 * Draws the component's text, lines, tinted rectangles and images, plus the host's own boxes and
 * UTF-8 text, through one borrowed SDL_Renderer. Text is decoded into code points, each placed by
 * cell count in DrawGlyph and fetched from the cache that GlyphFor fills. Colours pass through
 * ColourToRgba first, so one reading of the top byte holds for text, lines and boxes. Glyph and
 * image textures belong to that SDL_Renderer, so this object must be destroyed before it. If no
 * font opened, text calls draw nothing while the other operations still work.
 */
#include "sdl_renderer.h"

#include <SDL_image.h>

#include "gbk_text.h"

namespace demo {

// For example 0x00FF8000 gives 255, 128, 0 at alpha 255, and 0x80FF8000 the same colour at alpha
// 128. Alpha 0 cannot be expressed, because a zero top byte reads as opaque.
Rgba ColourToRgba(uint32_t colour) {
    const Uint8 top = static_cast<Uint8>(colour >> 24);
    return {static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour),
            static_cast<Uint8>(top == 0 ? 255 : top)};
}

namespace {

// Whether "i" and "m" advance alike: a monospaced face (the flag in the font file is often not set).
bool HasEvenAdvances(TTF_Font* font) {
    int narrow = 0, wide = 0;
    // A nonzero result means the metrics could not be read; such a face counts as not monospaced.
    if (TTF_GlyphMetrics32(font, 'i', nullptr, nullptr, nullptr, nullptr, &narrow) != 0) return false;
    if (TTF_GlyphMetrics32(font, 'm', nullptr, nullptr, nullptr, nullptr, &wide) != 0) return false;
    return narrow == wide;
}

} // namespace

class SdlHostRenderer::Image final : public IHostImage {
public:
    Image(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height)
        : renderer_(renderer), texture_(texture), width_(width), height_(height) {}
    // The image owns its texture but only borrows the renderer.
    ~Image() { SDL_DestroyTexture(texture_); }
    void Draw(void* target, int x, int y, int) override {
        if (target && target != renderer_) return;
        const SDL_Rect dst = {x, y, width_, height_};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    int width_;
    int height_;
};

SdlHostRenderer::SdlHostRenderer(SDL_Renderer* renderer, const std::string& fontPath, int pointSize)
    : renderer_(renderer) {
    // On failure font_ stays null, which is what Ok() and the text calls test.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return;
    }
    font_ = TTF_OpenFontIndex(fontPath.c_str(), pointSize, 0);
    if (!font_) {
        error_ = "cannot open font " + fontPath + ": " + TTF_GetError();
        return;
    }
    // Text must fill the component's cells: one 6-pixel cell per byte. A collection's monospaced face
    // (WenQuanYi's "Mono") has half-width Latin and full-width CJK glyphs at 12 pixels, so it is taken
    // over a proportional first face, whose "m" and "w" would run into their neighbours.
    const long faces = TTF_FontFaces(font_);
    // Face 0 is already open, so the search starts at 1 and ends at the first face with even
    // advances. If there is none, face 0 stays in use.
    for (long index = 1; index < faces && !HasEvenAdvances(font_); ++index) {
        TTF_Font* face = TTF_OpenFontIndex(fontPath.c_str(), pointSize, index);
        if (face && HasEvenAdvances(face)) {
            // The old face is closed only once its replacement is open, so font_ is not null at
            // any point in the loop.
            TTF_CloseFont(font_);
            font_ = face;
        } else if (face) {
            TTF_CloseFont(face);
        }
    }
    // Centre the font's line box in a 20-pixel row.
    const int height = TTF_FontHeight(font_);
    // A 16-pixel line box starts 2 pixels down the row; a 24-pixel one gives -2 and overhangs the
    // row above and below.
    ascentOffset_ = (RowHeight - height) / 2;
}

SdlHostRenderer::~SdlHostRenderer() {
    // Images not handed back are deleted here, so pointers to them that are still held elsewhere
    // dangle from now on.
    for (Image* image : images_)
        delete image;
    for (auto& entry : glyphs_)
        SDL_DestroyTexture(entry.second.texture);
    if (font_) TTF_CloseFont(font_);
}

// Gives null when the path is null, the file does not load or the texture cannot be made.
// Otherwise images_ keeps ownership and the caller holds a plain pointer until ReleaseImage.
IHostImage* SdlHostRenderer::LoadImage(const char* path) {
    if (!path) return nullptr;
    SDL_Surface* surface = IMG_Load(path);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size has to be read before the surface is freed.
    const int width = surface->w;
    const int height = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Image* image = new Image(renderer_, texture, width, height);
    images_.insert(image);
    return image;
}

void SdlHostRenderer::ReleaseImage(IHostImage** slot) {
    if (!slot || !*slot) return;
    // Only images this renderer handed out are destroyed; anything else is left alone.
    Image* image = static_cast<Image*>(*slot);
    // The set compares addresses without dereferencing them. A pointer it does not hold leaves the
    // slot and the released count unchanged.
    auto it = images_.find(image);
    if (it == images_.end()) return;
    // Taken out of the set before deletion, so the destructor does not delete it again.
    images_.erase(it);
    delete image;
    ++released_;
    *slot = nullptr;
}

const SdlHostRenderer::Glyph& SdlHostRenderer::GlyphFor(uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph glyph;
    // SDL's colour modulation multiplies, so white pixels take on exactly the draw colour and one
    // cached texture serves every colour.
    const SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, codepoint, white);
    if (surface) {
        glyph.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        glyph.width = surface->w;
        glyph.height = surface->h;
        SDL_FreeSurface(surface);
        if (glyph.texture) SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
    }
    // A code point that failed to render is stored with a null texture, so it is not tried again
    // on each frame. The returned reference survives later insertions, since unordered_map does
    // not move its elements.
    return glyphs_.emplace(codepoint, glyph).first->second;
}

void SdlHostRenderer::DrawGlyph(uint32_t codepoint, int cells, int x, int y, Rgba colour) {
    // Blanks and control characters draw nothing, but the callers still advance by their cells.
    if (codepoint == ' ' || codepoint < 0x20) return;
    const Glyph& glyph = GlyphFor(codepoint);
    if (!glyph.texture) return;
    // Centred in its cells; a glyph wider than its cells overhangs both sides evenly.
    const int left = x + (cells * CellWidth - glyph.width) / 2;
    // A 10-pixel glyph in two cells at x = 30 starts at 31, since (12 - 10) / 2 is 1.
    const SDL_Rect dst = {left, y + ascentOffset_, glyph.width, glyph.height};
    // The tint is state kept on the shared texture, so it is set before each copy; otherwise the
    // colour of the previous draw would remain.
    SDL_SetTextureColorMod(glyph.texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(glyph.texture, colour.a);
    SDL_RenderCopy(renderer_, glyph.texture, nullptr, &dst);
}

void SdlHostRenderer::DrawText(void* target, CStringArg textArg, int x, int y, uint32_t colour, int) {
    const CString text = TakeTextArg(textArg);
    if (!font_ || !Accepts(target)) return;
    const Rgba rgba = ColourToRgba(colour);
    int cell = 0;
    for (const GbkChar& c : DecodeGbk(text.GetString(), static_cast<size_t>(text.GetLength()))) {
        DrawGlyph(c.codepoint, c.cells, x + cell * CellWidth, y, rgba);
        // Cells equal GBK bytes here: a single-byte, a double-byte and a single-byte character
        // drawn at x = 10 start at 10, 16 and 28.
        cell += c.cells;
    }
}

void SdlHostRenderer::DrawUtf8(const std::string& text, int x, int y, uint32_t colour) {
    if (!font_) return;
    const Rgba rgba = ColourToRgba(colour);
    int cell = 0;
    for (uint32_t cp : DecodeUtf8(text)) {
        // Width goes by code point, not by byte count. Utf8Cells must keep the same rule, since
        // the caret is placed with it.
        const int cells = cp < 0x80 ? 1 : 2;
        DrawGlyph(cp, cells, x + cell * CellWidth, y, rgba);
        cell += cells;
    }
}

int SdlHostRenderer::Utf8Cells(const std::string& text) {
    int cells = 0;
    for (uint32_t cp : DecodeUtf8(text))
        cells += cp < 0x80 ? 1 : 2;
    return cells;
}

void SdlHostRenderer::DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) {
    if (!Accepts(target)) return;
    const Rgba c = ColourToRgba(colour);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (width < 1) width = 1;
    // Thicker lines are drawn as parallel one-pixel lines, offset across the line's main direction.
    const bool horizontal = (x2 - x1) * (x2 - x1) >= (y2 - y1) * (y2 - y1);
    // Extra lines go downwards or to the right, not to both sides: a horizontal line of width 3 at
    // y = 50 covers rows 50 to 52. Widths above 16 are drawn as 16.
    for (int k = 0; k < width && k < 16; ++k) {
        const int dx = horizontal ? 0 : k;
        const int dy = horizontal ? k : 0;
        SDL_RenderDrawLine(renderer_, x1 + dx, y1 + dy, x2 + dx, y2 + dy);
    }
}

void SdlHostRenderer::BlendRect(int left, int top, int width, int height, uint32_t colour, float strength) {
    if (width <= 0 || height <= 0) return;
    Rgba c = ColourToRgba(colour);
    // Rounded to the nearest step: an opaque colour at strength 0.45 gives 114.75, stored as 115.
    // The strength must lie between 0 and 1 for the result to fit a byte.
    c.a = static_cast<Uint8>(c.a * strength + 0.5f);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_Rect rect = {left, top, width, height};
    SDL_RenderFillRect(renderer_, &rect);
}

void SdlHostRenderer::HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) {
    if (Accepts(target)) BlendRect(left, top, width, height, colour, HighlightStrength);
}

void SdlHostRenderer::ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) {
    if (Accepts(target)) BlendRect(left, top, width, height, colour, ShadeStrength);
}

// At strength 1 the colour's own alpha is kept, so an opaque colour covers what is beneath it.
void SdlHostRenderer::FillBox(int left, int top, int width, int height, uint32_t colour) {
    BlendRect(left, top, width, height, colour, 1.0f);
}

// The one-pixel outline lies inside the given size: its last column is left + width - 1.
void SdlHostRenderer::FrameBox(int left, int top, int width, int height, uint32_t colour) {
    const Rgba c = ColourToRgba(colour);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_Rect rect = {left, top, width, height};
    SDL_RenderDrawRect(renderer_, &rect);
}

} // namespace demo
