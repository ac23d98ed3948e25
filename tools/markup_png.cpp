/*
 * Draws one parsed line off screen and saves the picture as a PNG. RenderPng sizes a canvas from
 * the line and the wrap width, opens a renderer with the requested font, registers the badges in a
 * drawing context and has the line draw itself through both. If SDL, the canvas, the renderer or
 * the save fails, the reason goes into error and the result is false. The inner block destroys the
 * renderer and canvas before SDL shuts down.
 */
#include "markup_png.h"

#include <SDL.h>
#include <SDL_image.h>

#include "render/canvas.h"
#include "render/sdl_renderer.h"
#include "richtext/draw_context.h"

namespace markup {
namespace {

constexpr int Margin = 8;
constexpr int FontPoints = 12;

// The chat panel's badge files, in the order it registers them.
const char* const BadgeFiles[] = {"data/gamevip.tga", "data/KEMUser.tga", "data/highadmin.tga", "data/system.tga",
                                  "data/globaladmin.tga"};

// A still picture has nothing to click, so the zones reported while drawing are dropped.
class NoZones final : public IHotZoneSink {
public:
    void AddZone(int, int, int, int, int, intptr_t) override {}
};

} // namespace

bool RenderPng(CRichLine& line, const PngRequest& request, std::string* error) {
    if (SDL_Init(0) != 0) {
        *error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    // The larger of wrap width and drawn width counts, so a line that runs past the guide still
    // fits; the height is at least one row.
    int width = request.width * demo::CellWidth;
    if (line.GetPixelWidth() > width) width = line.GetPixelWidth();
    int height = line.GetPixelHeight() > demo::RowHeight ? line.GetPixelHeight() : demo::RowHeight;
    bool ok = false;
    {
        demo::Canvas canvas = demo::Canvas::Offscreen(width + 3 * Margin, height + 2 * Margin);
        if (!canvas.Ok()) {
            *error = canvas.Error();
            return false;
        }
        demo::SdlHostRenderer renderer(canvas.Renderer(), request.fontPath, FontPoints);
        if (!renderer.Ok()) {
            *error = renderer.Error();
            return false;
        }
        canvas.Clear(0x10, 0x15, 0x1E);
        // The wrap width, as a faint guide.
        renderer.FillBox(Margin + request.width * demo::CellWidth, 0, 1, height + 2 * Margin, 0xFF2A3444);

        NoZones zones;
        IHostImage* images[5] = {};
        // The line draws through a context of the tool's own, with the badges as images 0..4.
        DrawContext context;
        context.sink = &zones;
        context.renderer = &renderer;
        for (int i = 0; i < 5; ++i) {
            images[i] = renderer.LoadImage((request.dataDir + BadgeFiles[i]).c_str());
            context.RegisterImage(images[i]);
        }
        const RECT clip = {0, 0, canvas.Width(), canvas.Height()};
        line.SetClip(&clip);
        line.DrawAt(canvas.Renderer(), context, Margin, Margin);
        // The result is kept, not returned at once, so that the badges are released and SDL is
        // shut down after a failed save too.
        ok = canvas.SavePng(request.path);
        if (!ok) *error = canvas.Error();
        context.UnregisterImages(0, 5); // out of the context before they go back
        for (IHostImage*& image : images)
            renderer.ReleaseImage(&image);
    }
    IMG_Quit();
    SDL_Quit();
    return ok;
}

} // namespace markup
