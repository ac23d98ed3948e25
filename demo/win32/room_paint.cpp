// The room's frame: the host's own parts around the two panels, then the panels' Paint.
#include "gbk_text.h"
#include "gdi_renderer.h"
#include "layout.h"
#include "room.h"

#include "common/room_frame.h"

namespace {

using namespace demo;
using room_frame::Bright;
using room_frame::Label;

constexpr uint32_t WindowBackground = 0xFF1B2230;

} // namespace

void Room::Line(const char* text, int x, int y, uint32_t colour) {
    renderer_->DrawGbk(text, static_cast<int>(strlen(text)), x, y, colour);
}

// The shared frame's labels, drawn as GBK (they are ASCII).
auto Room::Labels() {
    // The lambda holds this, so it must not outlive the room; the callers here use it within one
    // call. Its return type is deduced, which is why Labels is defined ahead of its callers.
    return [this](const char* text, int x, int y, uint32_t colour) { Line(text, x, y, colour); };
}

void Room::PaintFrame() {
    // Covers the whole previous frame, so nothing drawn earlier has to be erased.
    renderer_->FillBox(0, 0, layout::WindowWidth, layout::WindowHeight, WindowBackground);
    room_frame::PaintFrame(*renderer_, Labels(), "roompanels sample host (Win32, GDI)", Chat()->IsActive(),
                           List()->IsActive());
}

void Room::PaintInfo() {
    room_frame::Box(*renderer_, layout::Info, 4);
    int y = layout::Info.top + 4;
    const int x = layout::Info.left + 6;
    char text[160];
    Line("Room", x, y, Label);
    y += GdiRenderer::RowHeight;
    for (int i = 0; i < InfoLines; ++i) {
        InfoLine(i, text, sizeof text);
        Line(text, x, y, Bright);
        y += GdiRenderer::RowHeight;
    }
    FormatText(text, sizeof text, "Images: %d loaded  Font: %s", renderer_->LoadedImages(), renderer_->FaceName());
    Line(text, x, y, Bright);
    y += GdiRenderer::RowHeight;
    FormatText(text, sizeof text, "Time: %.1f s", nowMs_ / 1000.0);
    Line(text, x, y, Label);
}

void Room::PaintField() {
    GdiRenderer& r = *renderer_;
    for (int i = 0; i < 2; ++i)
        Line(Status(i), 16, layout::StatusY + i * GdiRenderer::RowHeight, i == 0 ? Bright : Label);
    room_frame::PaintFieldBox(r, Labels());
    const RECT& f = layout::Field;
    // A byte of GBK takes one 6-pixel cell, so the caret's place follows from the byte count: one
    // Chinese character and one letter are 3 bytes, 18 pixels. It shows from 0 to 499 ms, hides
    // from 500 to 999, and so on.
    r.DrawGbk(Field(), FieldLength(), f.left + 42, f.top + 2, Bright);
    // The caret blinks twice a second.
    if (static_cast<long long>(nowMs_ / 500) % 2 == 0)
        r.FillBox(f.left + 42 + FieldLength() * GdiRenderer::CellWidth, f.top + 4, 2, 16, Bright);
}

// The surface is set first because the renderer ignores drawing for any other target, and the
// panels are passed the same pointer. Zones are gathered only between BeginFrame and EndFrame,
// around the two panels' Paint. What is drawn after that lies over the panels.
void Room::Paint(Surface* surface, double nowMs) {
    nowMs_ = nowMs;
    renderer_->SetSurface(surface);
    PaintFrame();
    Zones()->BeginFrame();
    Chat()->Paint(surface);
    List()->Paint(surface);
    Zones()->EndFrame();
    Bar().Draw(*renderer_);
    PaintInfo();
    PaintField();
}
