// Canvas: where a frame is drawn. Either a window with its own renderer, or an offscreen surface with
// SDL's software renderer (no display needed). Both can write what was drawn to a PNG file.
#pragma once

#include <SDL.h>

#include <string>

namespace demo {

class Canvas {
public:
    // An offscreen canvas of width x height pixels; Ok() tells whether it was made.
    static Canvas Offscreen(int width, int height);
    // A window (needs a display and SDL's video subsystem started).
    static Canvas Window(const char* title, int width, int height);

    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&&) = delete;
    Canvas(const Canvas&) = delete;
    ~Canvas();

    bool Ok() const { return renderer_ != nullptr; }
    bool Windowed() const { return window_ != nullptr; }
    const std::string& Error() const { return error_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Window* Sdl() const { return window_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Clear(Uint8 r, Uint8 g, Uint8 b);
    // Shows the frame in the window; nothing for an offscreen canvas.
    void Present();
    // Writes the current frame (before Present, for a window) to path; false with Error() set.
    bool SavePng(const std::string& path);

private:
    Canvas() = default;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string error_;
};

} // namespace demo
