// The room's frame: the host's own parts around the two panels, then the panels' Paint.
#include "gbk_text.h"
#include "gdi_renderer.h"
#include "layout.h"
#include "room.h"

namespace {

using namespace demo;

constexpr uint32_t WindowBackground = 0xFF1B2230;
constexpr uint32_t PanelBackground = 0xFF10151E;
constexpr uint32_t PanelFrame = 0xFF3A4658;
constexpr uint32_t Label = 0xFF8FA3BF;
constexpr uint32_t Bright = 0xFFE8EEF6;

void Box(GdiRenderer& r, const RECT& rect, int margin) {
    const int w = rect.right - rect.left + 2 * margin;
    const int h = rect.bottom - rect.top + 2 * margin;
    r.FillBox(rect.left - margin, rect.top - margin, w, h, PanelBackground);
    r.FrameBox(rect.left - margin, rect.top - margin, w, h, PanelFrame);
}

} // namespace

void Room::Line(const char* text, int x, int y, uint32_t colour) {
    renderer_->DrawGbk(text, static_cast<int>(strlen(text)), x, y, colour);
}

void Room::PaintFrame() {
    GdiRenderer& r = *renderer_;
    r.FillBox(0, 0, layout::WindowWidth, layout::WindowHeight, WindowBackground);
    Line("roompanels sample host (Win32, GDI)", 16, 10, Bright);
    Line("F1 chat  F2 list  F3 both  F5 clear room  PgUp/PgDn scroll  Esc quit", 420, 10, Label);
    Box(r, layout::Chat, 4);
    Box(r, layout::List, 4);
    Line("VIP", layout::ColumnVipX, layout::ListHeaderY, Label);
    Line("Name", layout::ColumnNameX, layout::ListHeaderY, Label);
    Line("Seat", layout::ColumnSeatX - 4, layout::ListHeaderY, Label);
    Line("Score", layout::ColumnScoreX, layout::ListHeaderY, Label);
    Line("Rank", layout::ColumnRankX, layout::ListHeaderY, Label);
    if (!Chat()->IsActive()) Line("chat panel inactive: F1 shows it", layout::Chat.left + 200, 280, Label);
    if (!List()->IsActive()) Line("player list inactive: F2 shows it", layout::List.left + 70, 170, Label);
}

void Room::PaintInfo() {
    Box(*renderer_, layout::Info, 4);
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
    const RECT& f = layout::Field;
    r.FillBox(f.left, f.top, f.right - f.left, f.bottom - f.top, 0xFF0B0F16);
    r.FrameBox(f.left, f.top, f.right - f.left, f.bottom - f.top, 0xFF5B6B84);
    Line("Say:", f.left + 6, f.top + 2, Label);
    r.DrawGbk(Field(), FieldLength(), f.left + 42, f.top + 2, Bright);
    // The caret blinks twice a second.
    if (static_cast<long long>(nowMs_ / 500) % 2 == 0)
        r.FillBox(f.left + 42 + FieldLength() * GdiRenderer::CellWidth, f.top + 4, 2, 16, Bright);
}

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
