/*
 * Sets up an SDL renderer on a window or on a surface in memory, and clears, shows and saves what
 * is drawn there. The two factories report failure through a null renderer_ and a text in error_,
 * so callers ask Ok() before drawing. A canvas owns its SDL objects and gives them up when moved
 * from.
 */
#include "canvas.h"

#include <SDL_image.h>

namespace demo {

Canvas Canvas::Offscreen(int width, int height) {
    Canvas canvas;
    canvas.width_ = width;
    canvas.height_ = height;
    canvas.surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas.surface_) {
        canvas.error_ = std::string("cannot make an offscreen surface: ") + SDL_GetError();
        return canvas;
    }
    // This renderer draws straight into surface_, which is why SavePng can write that surface
    // without reading pixels back.
    canvas.renderer_ = SDL_CreateSoftwareRenderer(canvas.surface_);
    if (!canvas.renderer_) canvas.error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
    return canvas;
}

Canvas Canvas::Window(const char* title, int width, int height) {
    Canvas canvas;
    canvas.width_ = width;
    canvas.height_ = height;
    canvas.window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (!canvas.window_) {
        canvas.error_ = std::string("cannot open a window: ") + SDL_GetError();
        return canvas;
    }
    canvas.renderer_ = SDL_CreateRenderer(canvas.window_, -1, SDL_RENDERER_PRESENTVSYNC);
    // If no renderer that waits for the display can be made, drawing in software is tried.
    if (!canvas.renderer_) canvas.renderer_ = SDL_CreateRenderer(canvas.window_, -1, SDL_RENDERER_SOFTWARE);
    if (!canvas.renderer_) canvas.error_ = std::string("cannot make a renderer: ") + SDL_GetError();
    return canvas;
}

Canvas::Canvas(Canvas&& other) noexcept
    : window_(other.window_), surface_(other.surface_), renderer_(other.renderer_), width_(other.width_),
      height_(other.height_), error_(std::move(other.error_)) {
    // The destructor frees whatever is not null, so without this both canvases would free the same
    // objects.
    other.window_ = nullptr;
    other.surface_ = nullptr;
    other.renderer_ = nullptr;
}

Canvas::~Canvas() {
    // The renderer goes first, as it draws on the surface or window freed after it.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

void Canvas::Clear(Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
}

void Canvas::Present() {
    if (window_) SDL_RenderPresent(renderer_);
}

bool Canvas::SavePng(const std::string& path) {
    SDL_Surface* shot = surface_;
    SDL_Surface* copy = nullptr;
    if (!shot) {
        copy = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!copy ||
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) != 0) {
            error_ = std::string("cannot read the frame back: ") + SDL_GetError();
            if (copy) SDL_FreeSurface(copy);
            return false;
        }
        shot = copy;
    } else {
        // SDL may queue drawing commands; the flush makes sure the last ones have reached the
        // surface.
        SDL_RenderFlush(renderer_);
    }
    const bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) error_ = "cannot write " + path + ": " + IMG_GetError();
    if (copy) SDL_FreeSurface(copy);
    return ok;
}

} // namespace demo
