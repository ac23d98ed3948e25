// roompanels-win32: the sample Win32 host of the roompanels component, built like the game client
// (the MSVC x86 C++ ABI). It loads roompanels.dll from its own folder with LoadLibraryA, finds the
// factory by name, draws both panels with GDI in a window and plays the scripted room session on the
// window's timer.
//
//   roompanels-win32                          a window (Esc or closing it quits)
//   roompanels-win32 --screenshot FILE.bmp    the session offscreen, FILE written after N frames
//   options: --window  --frames N  --scenario FILE  --font FACE  --trace FILE  --layout  --help
#include "gbk_text.h"
#include "gdi_renderer.h"
#include "host.h"
#include "hot_zones.h"
#include "layout.h"
#include "room.h"
#include "scenario.h"
#include "surface.h"

namespace {

using namespace demo;

constexpr int DefaultFrames = 720;        // 12 s at 60 frames a second
constexpr double FrameMs = 1000.0 / 60.0; // offscreen frames stand for 60 frames a second
constexpr UINT TimerId = 1;
// Only the pace of repainting: the session's time is read from the system clock, so late or merged
// WM_TIMER messages cost frames but do not slow the session down.
constexpr UINT TimerMs = 16;

struct Options {
    // The four strings point into argv and are not copied; null means the option was not given.
    const char* screenshot = nullptr;
    const char* scenario = nullptr;
    const char* font = nullptr;
    const char* trace = nullptr;
    int frames = 0; // 0: the default offscreen, unlimited in a window
    bool headless = false;
    bool window = false;
    bool layout = false;
};

void Usage(FILE* out) {
    fprintf(out, "usage: roompanels-win32 [--headless | --window] [--screenshot FILE.bmp] [--frames N]\n"
                 "                        [--scenario FILE] [--font FACE] [--trace FILE] [--layout] [--help]\n"
                 "  --headless        draw offscreen instead of in a window (implied by --screenshot)\n"
                 "  --window          a window also with --screenshot (the last frame shown is written)\n"
                 "  --screenshot F    write the last frame to F as a 32-bit BMP\n"
                 "  --frames N        stop after N frames (offscreen default 720, at 60 frames a second)\n"
                 "  --scenario F      the room session to play (default: scenario.txt beside the program)\n"
                 "  --font FACE       a font face with Chinese characters (default: WenQuanYi Micro Hei,\n"
                 "                    else SimSun, NSimSun, Microsoft YaHei)\n"
                 "  --trace F         record the bytes of every text call of the last frame that reaches GDI\n"
                 "  --layout          print the window's layout as JSON and exit\n");
}

// 0 to go on, else the exit status (help: 0 after printing, -1; errors: 2).
int ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // This list and the chain below go together: an option named here is sure to have a
        // following argument, so its branch can read argv[++i] without a check of its own. A new
        // option with a value belongs in both places.
        const bool takesValue = strcmp(a, "--screenshot") == 0 || strcmp(a, "--scenario") == 0 ||
                                strcmp(a, "--font") == 0 || strcmp(a, "--trace") == 0 || strcmp(a, "--frames") == 0;
        if (takesValue && i + 1 >= argc) {
            fprintf(stderr, "roompanels-win32: %s needs a value\n", a);
            return 2;
        }
        if (strcmp(a, "--screenshot") == 0) {
            o->screenshot = argv[++i];
        } else if (strcmp(a, "--scenario") == 0) {
            o->scenario = argv[++i];
        } else if (strcmp(a, "--font") == 0) {
            o->font = argv[++i];
        } else if (strcmp(a, "--trace") == 0) {
            o->trace = argv[++i];
        } else if (strcmp(a, "--frames") == 0) {
            const char* v = argv[++i];
            char* end = nullptr;
            const long n = strtol(v, &end, 10);
            // A number followed by other characters, such as 12x, leaves end on the x and is
            // refused. A value too large for a long comes back from strtol as the largest long and
            // fails the upper bound. 0 is refused because App reads it as no limit.
            if (*end != '\0' || n < 1 || n > 1000000) {
                fprintf(stderr, "roompanels-win32: --frames takes a number from 1 to 1000000, not '%s'\n", v);
                return 2;
            }
            o->frames = static_cast<int>(n);
        } else if (strcmp(a, "--headless") == 0) {
            o->headless = true;
        } else if (strcmp(a, "--window") == 0) {
            o->window = true;
        } else if (strcmp(a, "--layout") == 0) {
            o->layout = true;
        } else if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
            Usage(stdout);
            return -1;
        } else {
            fprintf(stderr, "roompanels-win32: unknown option '%s'\n", a);
            Usage(stderr);
            return 2;
        }
    }
    // Decided after the loop, so --window counts on either side of --screenshot. It does not undo
    // an explicit --headless, which wins when both are given.
    if (o->screenshot && !o->window) o->headless = true;
    return 0;
}

// Prints the edges left, top, right, bottom, not a width and height. The line ends in a comma, so
// another JSON member has to follow it.
void PrintRect(const char* name, const RECT& r) {
    printf("  \"%s\": [%ld, %ld, %ld, %ld],\n", name, r.left, r.top, r.right, r.bottom);
}

void PrintLayout() {
    printf("{\n  \"window\": [%d, %d],\n", layout::WindowWidth, layout::WindowHeight);
    PrintRect("chat", layout::Chat);
    PrintRect("track", layout::Track);
    PrintRect("list", layout::List);
    PrintRect("info", layout::Info);
    PrintRect("field", layout::Field);
    printf("  \"columns\": {\"vip\": %d, \"name\": %d, \"seat\": %d, \"score\": %d, \"rank\": %d, \"y\": %d},\n",
           layout::ColumnVipX, layout::ColumnNameX, layout::ColumnSeatX, layout::ColumnScoreX, layout::ColumnRankX,
           layout::ColumnY);
    printf("  \"row\": %d,\n  \"cell\": %d,\n  \"frame_ms\": %.4f\n}\n", GdiRenderer::RowHeight, GdiRenderer::CellWidth,
           FrameMs);
}

// The folder of this program, with its trailing backslash.
void ProgramDirectory(char* out, int capacity) {
    // On failure the call returns 0, the loop does not run and out becomes the empty string, which
    // makes the paths built from it relative. Otherwise the cut comes after the last separator:
    // C:\demo\host.exe gives C:\demo\.
    const DWORD n = GetModuleFileNameA(nullptr, out, static_cast<DWORD>(capacity));
    int keep = 0;
    for (DWORD i = 0; i < n && static_cast<int>(i) < capacity; ++i)
        if (out[i] == '\\' || out[i] == '/') keep = static_cast<int>(i) + 1;
    out[keep] = '\0';
}

// Everything the window procedure reaches.
struct App {
    // The pointers are borrowed from HostMain, which keeps their objects alive until the run is
    // over.
    Room* room;
    Scenario* scenario;
    Surface* backBuffer;
    // Tick count at session time 0; only the window run uses it.
    DWORD startTicks;
    // Session time set by the latest PlayDue. Painting uses this value and not the clock, so a
    // repaint between two ticks shows the same moment as the events already applied.
    double nowMs;
    int frames;    // painted so far
    int maxFrames; // 0: until closed
    const char* screenshot;
    // The exit status of the run: 0, or 1 once the screenshot or the window has failed.
    int status;
};

// How WindowProc finds its state, as the window carries no pointer of its own. Set only while
// RunWindow has its window and pumps messages, null otherwise.
App* g_app = nullptr;

// Applies events until Next has no more for this time, so several that fell due since the last
// call are all played before the next paint.
void PlayDue(App& app, double nowMs) {
    app.nowMs = nowMs;
    while (const ScenarioEvent* event = app.scenario->Next(nowMs))
        app.room->Apply(*event);
}

// The cast to short keeps the sign. While the mouse is captured it can be left of or above the
// client area: x = -5 arrives as 0xFFFB, which LOWORD alone would turn into 65531.
int SignedLow(LPARAM v) { return static_cast<short>(LOWORD(v)); }
int SignedHigh(LPARAM v) { return static_cast<short>(HIWORD(v)); }

// Saves whatever the back buffer holds, so it has to run after the last Paint and before the
// buffer is destroyed. A failure is reported and kept in app.status; the session's summary is
// still printed.
void WriteScreenshot(App& app) {
    if (!app.screenshot) return;
    if (app.backBuffer->SaveBmp(app.screenshot)) {
        printf("roompanels-win32: screenshot written to %s\n", app.screenshot);
    } else {
        fprintf(stderr, "roompanels-win32: cannot write %s\n", app.screenshot);
        app.status = 1;
    }
}

// The names Room::Key is given. Other keys yield null and are not passed on; typed text comes
// through WM_CHAR instead.
const char* KeyName(WPARAM key) {
    switch (key) {
    case VK_F1:
        return "F1";
    case VK_F2:
        return "F2";
    case VK_F3:
        return "F3";
    case VK_F5:
        return "F5";
    case VK_PRIOR:
        return "PageUp";
    case VK_NEXT:
        return "PageDown";
    default:
        return nullptr;
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    App* app = g_app;
    // CreateWindowExW sends messages before it returns, when g_app is still null; they get the
    // default handling.
    if (!app) return DefWindowProcW(window, message, w, l);
    Room& room = *app->room;
    switch (message) {
    case WM_TIMER:
        // The subtraction is unsigned, so it stays right when the tick count wraps: a start of
        // 0xFFFFFFF0 and a reading of 0x10 give 32 ms.
        PlayDue(*app, static_cast<double>(GetTickCount() - app->startTicks));
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // The frame is drawn whole into the back buffer and then copied in one BitBlt, so no
        // half-drawn state shows. BeginPaint and EndPaint are needed even so: they validate the
        // window, and without them WM_PAINT would come again at once.
        room.Paint(app->backBuffer, app->nowMs);
        BitBlt(dc, 0, 0, app->backBuffer->Width(), app->backBuffer->Height(), app->backBuffer->Dc(), 0, 0, SRCCOPY);
        EndPaint(window, &paint);
        // The count is raised before the comparison, so a maxFrames of 0 never matches and the
        // window stays open. Repaints caused by clicks count as frames too. DestroyWindow runs the
        // WM_DESTROY case before it returns, while the back buffer still holds this frame.
        if (++app->frames == app->maxFrames) DestroyWindow(window);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // every frame paints the whole client area
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // With the capture, moves and the button's release reach this window even when the pointer
        // has left it, so a drag gets its PointerUp. The second press of a double click comes as
        // WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, hence one case for both.
        SetCapture(window);
        room.PointerDown(SignedLow(l), SignedHigh(l), message == WM_LBUTTONDBLCLK ? 2 : 1);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        room.PointerMove(SignedLow(l), SignedHigh(l));
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        room.PointerUp();
        return 0;
    case WM_MOUSEWHEEL: {
        // The wheel's position comes in screen coordinates; the panel under the pointer scrolls.
        POINT p = {SignedLow(l), SignedHigh(l)};
        ScreenToClient(window, &p);
        const int delta = static_cast<short>(HIWORD(w));
        // A notch is WHEEL_DELTA, 120: a delta of -360 gives three steps with the direction flag
        // false. Fine wheels send less than a notch, for example 40, which divides to 0 and is
        // raised to one step.
        const int steps = (delta < 0 ? -delta : delta) / WHEEL_DELTA;
        room.Wheel(p.x, p.y, delta > 0, steps > 0 ? steps : 1);
        return 0;
    }
    case WM_KEYDOWN:
        if (const char* name = KeyName(w)) room.Key(name);
        if (w == VK_ESCAPE) DestroyWindow(window);
        return 0;
    case WM_CHAR: {
        // A Unicode window: typed characters arrive as UTF-16 and become GBK for the field.
        const wchar_t unit = static_cast<wchar_t>(w);
        if (unit == L'\r') {
            room.Send();
        } else if (unit == L'\b') {
            room.Backspace();
        } else if (unit >= 0x20 && (unit < 0xD800 || unit > 0xDFFF)) {
            // Control characters, such as the one Esc produces, and surrogate halves do not get
            // here: half a pair cannot be converted alone. A result of 0 or less leaves the field
            // as it was.
            char gbk[4];
            const int n = Utf16ToGbk(&unit, 1, gbk, sizeof gbk);
            if (n > 0) room.TypeGbk(gbk, n);
        }
        return 0;
    }
    case WM_DESTROY:
        KillTimer(window, TimerId);
        // Before PostQuitMessage, which ends the loop in RunWindow; app.status is thus final when
        // HostMain reads it.
        WriteScreenshot(*app);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, w, l);
    }
}

bool RunWindow(App& app) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc;
    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK; without it a double click would
    // arrive as two single presses.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = L"RoomPanelsSampleHost";
    if (!RegisterClassExW(&wc)) return false;
    // No sizing border and no maximize box: the back buffer has one fixed size and is copied
    // unscaled.
    const DWORD style = WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    RECT frame = {0, 0, layout::WindowWidth, layout::WindowHeight};
    // Grows the client rectangle to the outer one. Its left and top turn negative, so the window's
    // width is right minus left: with 8-pixel borders, -8 to WindowWidth + 8.
    AdjustWindowRect(&frame, style, FALSE);
    HWND window =
        CreateWindowExW(0, wc.lpszClassName, L"roompanels sample host (Win32)", style, CW_USEDEFAULT, CW_USEDEFAULT,
                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!window) return false;
    // Both are set before the window is shown and the timer starts, so the first tick or paint
    // finds a valid start time and App.
    app.startTicks = GetTickCount();
    g_app = &app;
    ShowWindow(window, SW_SHOW);
    SetTimer(window, TimerId, TimerMs, nullptr);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; both end the loop. TranslateMessage is
    // what produces the WM_CHAR messages the text field depends on.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    g_app = nullptr;
    return true;
}

void RunOffscreen(App& app, GdiRenderer& renderer) {
    const int frames = app.maxFrames > 0 ? app.maxFrames : DefaultFrames;
    for (int frame = 0; frame < frames; ++frame) {
        // Time follows from the frame number and not from a clock, so a run plays the same session
        // however fast the machine is. Frame 60 is at 1000 ms, and the last of the default 720 at
        // about 11983 ms.
        PlayDue(app, frame * FrameMs);
        // Only the frame that is kept is traced.
        renderer.SetTracing(frame == frames - 1);
        app.room->Paint(app.backBuffer, app.nowMs);
        ++app.frames;
    }
    renderer.SetTracing(false);
    WriteScreenshot(app);
}

typedef IPanelPair*(__cdecl* FactoryFunction)();

} // namespace

int HostMain(int argc, char** argv) {
    Options options;
    const int parsed = ParseOptions(argc, argv, &options);
    // -1 means the help was printed and becomes exit status 0; a usage error passes its 2 on.
    if (parsed != 0) return parsed < 0 ? 0 : parsed;
    if (options.layout) {
        PrintLayout();
        return 0;
    }

    char dir[MAX_PATH + 1];
    ProgramDirectory(dir, sizeof dir);
    char path[2 * MAX_PATH];
    char error[512];
    Scenario scenario;
    FormatText(path, sizeof path, "%sscenario.txt", dir);
    if (!LoadScenario(options.scenario ? options.scenario : path, &scenario, error, sizeof error)) {
        fprintf(stderr, "roompanels-win32: %s\n", error);
        return 1;
    }

    // The component: the DLL beside this program, its factory by its plain name.
    FormatText(path, sizeof path, "%sroompanels.dll", dir);
    HMODULE library = LoadLibraryA(path);
    FactoryFunction create =
        library ? reinterpret_cast<FactoryFunction>(GetProcAddress(library, "CreateOldMjVARO")) : nullptr;
    if (!create) {
        fprintf(stderr, "roompanels-win32: cannot load %s or find CreateOldMjVARO in it\n", path);
        return 1;
    }

    FILE* trace = nullptr;
    if (options.trace && !(trace = fopen(options.trace, "wb"))) {
        fprintf(stderr, "roompanels-win32: cannot write %s\n", options.trace);
        return 1;
    }

    int status = 0;
    {
        // This block ends the lives of the renderer and the back buffer before the trace file is
        // closed and the DLL unloaded below.
        GdiRenderer renderer;
        Surface backBuffer;
        HotZones* zones = new HotZones; // two frames of zones: kept off the stack
        if (!renderer.Start(options.font, error, sizeof error) ||
            !backBuffer.Create(layout::WindowWidth, layout::WindowHeight)) {
            fprintf(stderr, "roompanels-win32: %s\n", error);
            return 1;
        }
        renderer.SetTrace(trace);
        // The room takes over the pair that create returns, but only borrows the renderer and the
        // zones, so it has to be deleted before them.
        Room* room = new Room(create(), &renderer, zones);
        if (!room->Start(error, sizeof error)) {
            fprintf(stderr, "roompanels-win32: %s\n", error);
            return 1;
        }
        App app = {room, &scenario, &backBuffer, 0, 0, 0, options.frames, options.screenshot, 0};
        if (options.headless) {
            RunOffscreen(app, renderer);
        } else if (!RunWindow(app)) {
            fprintf(stderr, "roompanels-win32: cannot open a window (no display?); try --screenshot FILE.bmp\n");
            app.status = 1;
        }
        char summary[256];
        // Read while the room exists, and after the run, so that it covers the whole session.
        room->Summary(summary, sizeof summary);
        printf("roompanels-win32: session: frames=%d %s\n", app.frames, summary);
        status = app.status;
        // The panels hand their images back to the renderer while it still exists.
        delete room;
        delete zones;
    }
    if (trace) fclose(trace);
    // Last, because the code of the panel pair, its destructor included, lives in the DLL: the
    // room has to be gone by now.
    FreeLibrary(library);
    return status;
}
