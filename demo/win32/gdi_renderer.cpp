#include "gdi_renderer.h"

#include "gbk_text.h"
#include "tga_image.h"

namespace {

// Percent of a colour's alpha with which the highlight and the band are laid over the frame.
constexpr int HighlightPercent = 45;
constexpr int ShadePercent = 75;

COLORREF ToColorRef(uint32_t colour) { return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF); }

int AlphaOf(uint32_t colour) {
    const int top = static_cast<int>(colour >> 24);
    return top == 0 ? 255 : top;
}

// The faces tried in order when none is named: Wine finds the first two through fontconfig (the
// monospaced one first: its Latin letters are drawn for narrow cells); the others are Windows' own.
const char* const DefaultFaces[] = {"WenQuanYi Micro Hei Mono", "WenQuanYi Micro Hei", "NSimSun", "SimSun",
                                    "Microsoft YaHei"};

} // namespace

class GdiImage final : public IHostImage {
public:
    GdiImage(HDC dc, HBITMAP bitmap, HGDIOBJ previous, int width, int height, const Surface* const* surface)
        : dc_(dc), bitmap_(bitmap), previous_(previous), width_(width), height_(height), surface_(surface) {}
    ~GdiImage() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    GdiImage(const GdiImage&) = delete;
    GdiImage& operator=(const GdiImage&) = delete;

    void Draw(void* target, int x, int y, int) override {
        const Surface* surface = *surface_;
        if (!surface || target != surface) return;
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(surface->Dc(), x, y, width_, height_, dc_, 0, 0, width_, height_, blend);
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    int width_;
    int height_;
    const Surface* const* surface_; // the renderer's current surface, read when drawing
};

GdiRenderer::~GdiRenderer() {
    for (int i = 0; i < imageCount_; ++i)
        delete images_[i];
    if (font_) DeleteObject(font_);
}

bool GdiRenderer::Start(const char* faceName, char* error, int errorCapacity) {
    const char* const* faces = faceName ? &faceName : DefaultFaces;
    const int count = faceName ? 1 : static_cast<int>(sizeof DefaultFaces / sizeof DefaultFaces[0]);
    HDC probe = CreateCompatibleDC(nullptr);
    for (int i = 0; i < count && !font_; ++i) {
        // 12 pixels of em: a Chinese character fills its two 6-pixel cells.
        HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, faces[i]);
        if (!font) continue;
        HGDIOBJ old = SelectObject(probe, font);
        char face[LF_FACESIZE] = {};
        GetTextFaceA(probe, LF_FACESIZE, face);
        TEXTMETRICA metrics;
        const bool ok =
            GetTextMetricsA(probe, &metrics) && metrics.tmCharSet == GB2312_CHARSET && lstrcmpiA(face, faces[i]) == 0;
        SelectObject(probe, old);
        if (!ok) {
            DeleteObject(font);
            continue;
        }
        font_ = font;
        lstrcpynA(face_, face, LF_FACESIZE);
        textOffset_ = (RowHeight - metrics.tmHeight) / 2;
        // Single-byte characters are centred in their cell by their own advance (a double-byte
        // character's glyph is as wide as its two cells).
        old = SelectObject(probe, font);
        for (int b = 0; b < 256; ++b) {
            INT width = CellWidth;
            if (!GetCharWidth32A(probe, static_cast<UINT>(b), static_cast<UINT>(b), &width)) width = CellWidth;
            const int inset = (CellWidth - width) / 2;
            cellInset_[b] = static_cast<signed char>(inset < -CellWidth ? -CellWidth : inset);
        }
        SelectObject(probe, old);
    }
    DeleteDC(probe);
    if (!font_) {
        FormatText(error, errorCapacity, "no font with Chinese characters found (tried %s%s)", faces[0],
                   count > 1 ? " and the usual Windows faces" : "");
        return false;
    }
    if (!swatch_.Create(1, 1)) {
        FormatText(error, errorCapacity, "cannot create a bitmap");
        return false;
    }
    return true;
}

IHostImage* GdiRenderer::LoadImage(const char* path) {
    if (!path || imageCount_ == MaxImages) return nullptr;
    TgaPixels tga;
    if (!LoadTga(path, &tga)) return nullptr;
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = tga.width;
    info.bmiHeader.biHeight = -tga.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        FreeTga(&tga);
        return nullptr;
    }
    memcpy(bits, tga.bgra, static_cast<size_t>(tga.width) * tga.height * 4);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    GdiImage* image = new GdiImage(dc, bitmap, previous, tga.width, tga.height, &surface_);
    FreeTga(&tga);
    images_[imageCount_++] = image;
    return image;
}

void GdiRenderer::ReleaseImage(IHostImage** slot) {
    if (!slot || !*slot) return;
    // Only images this renderer handed out are destroyed; anything else is left alone.
    for (int i = 0; i < imageCount_; ++i) {
        if (images_[i] != *slot) continue;
        delete images_[i];
        images_[i] = images_[--imageCount_];
        *slot = nullptr;
        return;
    }
}

void GdiRenderer::Text(const char* text, int length, int x, int y, uint32_t colour, const char* source) {
    if (!surface_ || !font_ || !text || length <= 0) return;
    if (trace_ && tracing_) {
        fprintf(trace_, "text %s %d %d %06X ", source, x, y, static_cast<unsigned>(colour & 0xFFFFFF));
        for (int i = 0; i < length; ++i)
            fprintf(trace_, "%02X", static_cast<unsigned char>(text[i]));
        fputc('\n', trace_);
    }
    HDC dc = surface_->Dc();
    HGDIOBJ old = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetTextColor(dc, ToColorRef(colour));
    // Each character's origin is its cell's left edge, a single-byte one moved in to centre its glyph.
    // The advances go to GDI per byte: a double-byte character's advance sits on its lead byte and 0
    // on its trail byte (GDI adds the two). Pieces end on character boundaries, so no double-byte
    // character is split.
    enum { Piece = 256 };
    INT advances[Piece];
    for (int start = 0; start < length;) {
        int end = start;
        int previousOrigin = 0;
        int previousLead = start;
        int origin0 = 0;
        while (end < length) {
            const int step = GbkCharBytes(text + end, length - end);
            if (end + step - start > Piece) break;
            const int origin =
                x + end * CellWidth + (step == 1 ? cellInset_[static_cast<unsigned char>(text[end])] : 0);
            if (end == start)
                origin0 = origin;
            else
                advances[previousLead - start] = origin - previousOrigin;
            previousOrigin = origin;
            previousLead = end;
            for (int k = 0; k < step; ++k)
                advances[end - start + k] = k == 0 ? step * CellWidth : 0;
            end += step;
        }
        ExtTextOutA(dc, origin0, y + textOffset_, 0, nullptr, text + start, static_cast<UINT>(end - start), advances);
        start = end;
    }
    SelectObject(dc, old);
}

void GdiRenderer::DrawText(void* target, CStringArg text, int x, int y, uint32_t colour, int) {
    // text is this call's own copy; its destructor drops the reference when the call returns.
    if (Accepts(target)) Text(text.GetString(), text.GetLength(), x, y, colour, "component");
}

void GdiRenderer::DrawGbk(const char* text, int length, int x, int y, uint32_t colour) {
    Text(text, length, x, y, colour, "host");
}

void GdiRenderer::DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) {
    if (!Accepts(target)) return;
    HDC dc = surface_->Dc();
    HPEN pen = CreatePen(PS_SOLID, width < 1 ? 1 : width, ToColorRef(colour));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // LineTo leaves out its last point; the line the component asks for includes it.
    SetPixel(dc, x2, y2, ToColorRef(colour));
    SelectObject(dc, old);
    DeleteObject(pen);
}

void GdiRenderer::Blend(int left, int top, int width, int height, uint32_t colour, int strengthPercent) {
    if (!surface_ || width <= 0 || height <= 0) return;
    GdiFlush(); // the swatch's pixel is written directly
    *swatch_.MutablePixels() = colour & 0xFFFFFF;
    const int alpha = (AlphaOf(colour) * strengthPercent + 50) / 100;
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
    AlphaBlend(surface_->Dc(), left, top, width, height, swatch_.Dc(), 0, 0, 1, 1, blend);
}

void GdiRenderer::HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) {
    if (Accepts(target)) Blend(left, top, width, height, colour, HighlightPercent);
}

void GdiRenderer::ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) {
    if (Accepts(target)) Blend(left, top, width, height, colour, ShadePercent);
}

void GdiRenderer::FillBox(int left, int top, int width, int height, uint32_t colour) {
    Box(left, top, width, height, colour, true);
}

void GdiRenderer::FrameBox(int left, int top, int width, int height, uint32_t colour) {
    Box(left, top, width, height, colour, false);
}

void GdiRenderer::Box(int left, int top, int width, int height, uint32_t colour, bool fill) {
    if (!surface_ || width <= 0 || height <= 0) return;
    HBRUSH brush = CreateSolidBrush(ToColorRef(colour));
    const RECT r = {left, top, left + width, top + height};
    if (fill) {
        FillRect(surface_->Dc(), &r, brush);
    } else {
        FrameRect(surface_->Dc(), &r, brush);
    }
    DeleteObject(brush);
}
