// roompanels-demo: a room client's host for the roompanels component, on SDL2.
//
//   roompanels-demo                                  a window where a display exists, else headless
//   roompanels-demo --headless [--frames N] [--screenshot FILE.png]
//   roompanels-demo --scenario FILE  --font FILE  --layout  --help
//
// The component is loaded at run time from libroompanels.so beside this executable, and finds its
// badge images and rank.ini beside it too (the build copies them there).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "component_library.h"
#include "data_files.h"
#include "hot_zones.h"
#include "layout.h"
#include "render/canvas.h"
#include "render/sdl_renderer.h"
#include "room.h"
#include "scenario.h"

namespace {

constexpr const char* DefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int FontPoints = 12;
constexpr int DefaultHeadlessFrames = 720;
constexpr double FrameMs = 1000.0 / 60.0; // headless frames stand for 60 frames a second

// Empty strings and a negative frames mean "not given". Run fills these in itself, because the
// defaults depend on whether it ends up drawing to a window or offscreen.
struct Options {
    bool headless = false;
    int frames = -1;
    std::string screenshot;
    std::string scenario;
    std::string font = DefaultFont;
    bool layout = false;
};

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: roompanels-demo [--headless] [--frames N] [--screenshot FILE.png]\n"
                 "                       [--scenario FILE] [--font FILE] [--layout] [--help]\n"
                 "  --headless        draw offscreen (also chosen when there is no display)\n"
                 "  --frames N        stop after N frames (headless: default %d, at 60 frames a second)\n"
                 "  --screenshot F    write the last frame to F as PNG (headless default: roompanels-demo.png)\n"
                 "  --scenario F      the room session to play (default: scenario.txt beside the demo)\n"
                 "  --font F          a TrueType font or collection with CJK characters; its monospaced\n"
                 "                    face is used where it has one (default: %s)\n"
                 "  --layout          print the window's layout as JSON and exit\n",
                 DefaultHeadlessFrames, DefaultFont);
}

// Later options overwrite earlier ones. False means a message has gone to stderr, and main turns
// it into exit status 2. --help exits on the spot, so arguments after it are not looked at.
bool ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and advances i, so that the loop does not
        // read it again as an option.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "roompanels-demo: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o->headless = true;
        } else if (a == "--layout") {
            o->layout = true;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            char* end = nullptr;
            const long n = std::strtol(v, &end, 10);
            // end points at the first character that is not part of the number, so "12x" is
            // refused by *end, and an empty value, which parses as 0, by n < 1. A number too big
            // for long comes back as LONG_MAX and fails the upper limit, so the cast to int loses
            // nothing.
            if (*end != '\0' || n < 1 || n > 1000000) {
                std::fprintf(stderr, "roompanels-demo: --frames takes a number from 1 to 1000000, not '%s'\n", v);
                return false;
            }
            o->frames = static_cast<int>(n);
        } else if (a == "--screenshot" || a == "--scenario" || a == "--font") {
            const char* v = value(a.c_str());
            if (!v) return false;
            (a == "--screenshot" ? o->screenshot : a == "--scenario" ? o->scenario : o->font) = v;
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            std::exit(0);
        } else {
            std::fprintf(stderr, "roompanels-demo: unknown option '%s'\n", a.c_str());
            Usage(stderr);
            return false;
        }
    }
    return true;
}

// The four numbers are edges (left, top, right, bottom), not a position and a size.
void PrintRect(const char* name, const RECT& r, bool comma) {
    std::printf("  \"%s\": [%d, %d, %d, %d]%s\n", name, r.left, r.top, r.right, r.bottom, comma ? "," : "");
}

// The JSON is put together by hand. PrintRect gets true each time because "columns" and the row
// values still follow; whatever is printed last must leave the comma out.
void PrintLayout() {
    using namespace demo::layout;
    std::printf("{\n  \"window\": [%d, %d],\n", WindowWidth, WindowHeight);
    PrintRect("chat", Chat, true);
    PrintRect("track", Track, true);
    PrintRect("list", List, true);
    PrintRect("info", Info, true);
    PrintRect("field", Field, true);
    std::printf("  \"columns\": {\"vip\": %d, \"name\": %d, \"seat\": %d, \"score\": %d, \"rank\": %d, \"y\": %d},\n",
                ColumnVipX, ColumnNameX, ColumnSeatX, ColumnScoreX, ColumnRankX, ColumnY);
    // frame_ms comes out as 16.6667, the step by which headless time advances.
    std::printf("  \"row\": %d,\n  \"cell\": %d,\n  \"frame_ms\": %.4f\n}\n", demo::RowHeight, demo::CellWidth,
                FrameMs);
}

// A variable that is set but empty counts as no display. Only the environment is looked at, so
// starting video or opening the window can still fail; Run handles both.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Maps SDL keys to the room's key names.
const char* KeyName(SDL_Keycode key) {
    // Keys without a name give null, and HandleEvent then ignores them.
    switch (key) {
    case SDLK_F1:
        return "F1";
    case SDLK_F2:
        return "F2";
    case SDLK_F3:
        return "F3";
    case SDLK_F5:
        return "F5";
    case SDLK_PAGEUP:
        return "PageUp";
    case SDLK_PAGEDOWN:
        return "PageDown";
    default:
        return nullptr;
    }
}

// Sleeps until frame + 1 is due: about 60 frames a second, also where the renderer does not wait for
// the display.
void Pace(Uint64 start, int frame) {
    // The due time is counted from the start of the session, not from the previous frame, so
    // rounding and delays do not add up: frame 0 is due at 16 ms, frame 1 at 33 ms.
    const Uint64 due = start + static_cast<Uint64>((frame + 1) * FrameMs);
    const Uint64 t = SDL_GetTicks64();
    // Both times are unsigned. The comparison has to come first, or a late frame would wrap round
    // to an enormous delay.
    if (due > t) SDL_Delay(static_cast<Uint32>(due - t));
}

// Handles one window event; false when the user closes the demo.
bool HandleEvent(const SDL_Event& e, demo::Room& room) {
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) return false;
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
            room.Send();
        else if (e.key.keysym.sym == SDLK_BACKSPACE)
            room.Backspace();
        else if (const char* name = KeyName(e.key.keysym.sym))
            room.Key(name);
        break;
    // Typed text arrives here as UTF-8, separately from the key events above, once Run has called
    // SDL_StartTextInput.
    case SDL_TEXTINPUT:
        room.TypeText(e.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL counts quick presses in a row: clicks is 2 on the second press of a double click.
        if (e.button.button == SDL_BUTTON_LEFT) room.PointerDown(e.button.x, e.button.y, e.button.clicks);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) room.PointerUp();
        break;
    case SDL_MOUSEMOTION:
        room.PointerMove(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEWHEEL: {
        // The wheel event's own x and y are scroll amounts, so the pointer's position is asked for
        // separately.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // A flipped wheel reports the opposite sign, which is undone here. The room gets a
        // direction and a positive count: dy = -3 becomes false and 3.
        const int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (dy != 0) room.Wheel(x, y, dy > 0, dy > 0 ? dy : -dy);
        break;
    }
    default:
        break;
    }
    return true;
}

// Plays one session and returns the exit status, 1 if something needed could not be started or the
// screenshot not written. Each pass of the loop takes input, applies the scenario events that are
// due, and then paints, saves and presents, or skips all three when nothing changed.
int Run(const Options& options) {
    const std::string dir = demo::ExecutableDirectory();
    Scenario scenario;
    std::string error;
    const std::string scenarioPath = options.scenario.empty() ? dir + "scenario.txt" : options.scenario;
    if (!demo::LoadScenario(scenarioPath, &scenario, &error)) {
        std::fprintf(stderr, "roompanels-demo: %s\n", error.c_str());
        return 1;
    }

    // The component reports nothing about its data files; the host looks for them itself.
    demo::WarnMissingDataFiles(stderr, "roompanels-demo", dir, false);

    // Declared ahead of the canvas and the room, so it is destroyed after them: the room works
    // with a panel pair whose code lies in this library.
    demo::ComponentLibrary library;
    if (!library.Open(dir + "libroompanels.so")) {
        std::fprintf(stderr, "roompanels-demo: %s\n", library.Error().c_str());
        return 1;
    }

    bool headless = options.headless;
    if (!headless && !HasDisplay()) {
        std::printf("roompanels-demo: no display found, drawing offscreen instead\n");
        headless = true;
    }
    // Each step towards a window that fails sets headless, and the steps after it then run as if
    // --headless had been given.
    if (!headless && SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("roompanels-demo: no video (%s), drawing offscreen instead\n", SDL_GetError());
        headless = true;
    }
    // No subsystem is requested, so this does not need a display.
    if (headless && SDL_Init(0) != 0) {
        std::fprintf(stderr, "roompanels-demo: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);

    std::unique_ptr<demo::Canvas> canvas;
    if (!headless) {
        canvas.reset(new demo::Canvas(
            demo::Canvas::Window("roompanels demo", demo::layout::WindowWidth, demo::layout::WindowHeight)));
        if (!canvas->Ok()) {
            std::printf("roompanels-demo: %s; drawing offscreen instead\n", canvas->Error().c_str());
            // The failed canvas has to go before the offscreen one is made below; only when that
            // fails too does the run end.
            canvas.reset();
            headless = true;
        }
    }
    if (headless) {
        canvas.reset(new demo::Canvas(demo::Canvas::Offscreen(demo::layout::WindowWidth, demo::layout::WindowHeight)));
        if (!canvas->Ok()) {
            std::fprintf(stderr, "roompanels-demo: %s\n", canvas->Error().c_str());
            return 1;
        }
    }

    int status = 0;
    {
        // This inner block destroys the room, the zones and the renderer before the canvas and SDL
        // are shut down below. SDL textures, for one, do not outlive the SDL renderer they were
        // made with.
        demo::SdlHostRenderer renderer(canvas->Renderer(), options.font, FontPoints);
        if (!renderer.Ok()) {
            std::fprintf(stderr, "roompanels-demo: %s\n", renderer.Error().c_str());
            return 1;
        }
        HotZones zones;
        // The room is handed pointers to renderer and zones, so both are declared before it and
        // destroyed after it.
        demo::Room room(library.Create(), &renderer, &zones);
        if (!room.Start(&error)) {
            std::fprintf(stderr, "roompanels-demo: %s\n", error.c_str());
            return 1;
        }
        // --frames wins in either mode; -1 lets a window run until it is closed.
        const int frames = options.frames > 0 ? options.frames : (headless ? DefaultHeadlessFrames : -1);
        const Uint64 start = SDL_GetTicks64();
        if (!headless) SDL_StartTextInput();
        for (int frame = 0; frames < 0 || frame < frames; ++frame) {
            // Headless time follows from the frame number, so event times do not depend on how
            // fast frames are drawn: frame 60 is at 1000 ms, and the default 720 frames stand for
            // 12 seconds.
            const double now = headless ? frame * FrameMs : static_cast<double>(SDL_GetTicks64() - start);
            bool closing = false;
            // Headless, every frame is drawn; in a window only those that differ from the one shown,
            // so an idle window costs little more than its 60 wake-ups a second.
            bool changed = headless || frame == 0;
            if (!headless) {
                SDL_Event e;
                // After a closing event the rest of the queue is left unread. Any event counts as
                // a change, even one that HandleEvent ignores; that costs at most one needless
                // paint.
                while (!closing && SDL_PollEvent(&e)) {
                    closing = !HandleEvent(e, room);
                    changed = true;
                }
                // Closing without --frames: the frame drawn now is the one a --screenshot keeps.
                if (closing && (frames > 0 || options.screenshot.empty())) break;
            }
            // Asked until it returns null, so several events due at once all go into the same
            // painted frame.
            while (const ScenarioEvent* event = scenario.Next(now)) {
                room.Apply(*event, now);
                changed = true;
            }
            // The last frame is painted even if nothing changed, since it may be the one saved.
            const bool last = closing || (frames > 0 && frame == frames - 1);
            if (changed || last || room.NeedsPaint(now)) {
                canvas->Clear(0x1B, 0x22, 0x30);
                room.Paint(now);
            } else {
                // continue still runs ++frame. A skipped frame therefore uses up its number,
                // counts towards --frames and keeps Pace in step with the clock.
                Pace(start, frame);
                continue;
            }
            const std::string shot =
                !options.screenshot.empty() ? options.screenshot : (headless ? "roompanels-demo.png" : "");
            if (last && !shot.empty()) {
                // Saving has to come before Present, after which SDL no longer guarantees the
                // contents of a window's back buffer.
                if (!canvas->SavePng(shot)) {
                    std::fprintf(stderr, "roompanels-demo: %s\n", canvas->Error().c_str());
                    status = 1;
                } else {
                    // realpath allocates its result, hence the free. If it fails, the path is
                    // printed as given, and free accepts the null.
                    char* full = realpath(shot.c_str(), nullptr);
                    std::printf("roompanels-demo: screenshot written to %s\n", full ? full : shot.c_str());
                    std::free(full);
                }
            }
            canvas->Present();
            if (closing) break;
            if (!headless) Pace(start, frame);
        }
        char summary[256];
        room.Summary(summary, sizeof summary);
        std::printf("roompanels-demo: session: %s\n", summary);
    }
    // Done by hand because the canvas must destroy its SDL objects while SDL is still running;
    // left to the unique_ptr, that would happen after SDL_Quit.
    canvas.reset();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) return 2;
    // Answered before SDL is started or the component loaded, so it needs neither a display nor
    // libroompanels.so.
    if (options.layout) {
        PrintLayout();
        return 0;
    }
    return Run(options);
}
