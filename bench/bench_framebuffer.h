// A software renderer that really draws: a 32-bit framebuffer, text in a 6 x 12 bitmap font (each
// byte one 6-pixel cell, its glyph from a small table), badges decoded from their TGA files and
// alpha-blended, shaded and highlighted rectangles blended, underlines drawn. A host's frame costs
// about this much; the frame share benchmark sets the component's paint against it.
#pragma once

#include <cstdint>
#include <vector>

#include "roompanels/roompanels.h"

class FramebufferHost final : public IHostRenderer, public IHotZoneSink {
public:
    FramebufferHost(int width, int height);
    ~FramebufferHost();
    FramebufferHost(const FramebufferHost&) = delete;
    FramebufferHost& operator=(const FramebufferHost&) = delete;

    // Fills the whole framebuffer (the start of every frame).
    void Clear(uint32_t colour);
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    long long Zones() const { return zones_; }

    IHostImage* LoadImage(const char* path) override;
    void ReleaseImage(IHostImage** image) override;
    void DrawText(void* target, CStringArg text, int x, int y, uint32_t colour, int flags) override;
    void DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) override;
    void HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) override;
    void ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) override;
    void AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) override;

    // Blends colour over the rectangle (clipped) at alpha 0..255.
    void Blend(int left, int top, int width, int height, uint32_t colour, unsigned alpha);
    // Blends the width x height ARGB pixels with their own alpha, top-left at (x, y).
    void Blit(const uint32_t* source, int width, int height, int x, int y);

private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
    long long zones_ = 0;
};
