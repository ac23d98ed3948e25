// The room's frame: the host's own parts around the two panels, then the panels' Paint.
#include <cstring>

#include "layout.h"
#include "render/gbk_text.h"
#include "render/sdl_renderer.h"
#include "room.h"

namespace demo {
namespace {

constexpr uint32_t PanelBackground = 0xFF10151E;
constexpr uint32_t PanelFrame = 0xFF3A4658;
constexpr uint32_t Label = 0xFF8FA3BF;
constexpr uint32_t Bright = 0xFFE8EEF6;

void Box(SdlHostRenderer& r, const RECT& rect, int margin) {
    const int w = rect.right - rect.left + 2 * margin;
    const int h = rect.bottom - rect.top + 2 * margin;
    r.FillBox(rect.left - margin, rect.top - margin, w, h, PanelBackground);
    r.FrameBox(rect.left - margin, rect.top - margin, w, h, PanelFrame);
}

} // namespace

void Room::PaintFrame() {
    SdlHostRenderer& r = *renderer_;
    r.DrawUtf8("roompanels demo room", 16, 10, Bright);
    r.DrawUtf8("F1 chat  F2 list  F3 both  F5 clear room  PgUp/PgDn scroll  Esc quit", 420, 10, Label);

    Box(r, layout::Chat, 4);
    Box(r, layout::List, 4);
    r.DrawUtf8("VIP", layout::ColumnVipX, layout::ListHeaderY, Label);
    r.DrawUtf8("Name", layout::ColumnNameX, layout::ListHeaderY, Label);
    r.DrawUtf8("Seat", layout::ColumnSeatX - 4, layout::ListHeaderY, Label);
    r.DrawUtf8("Score", layout::ColumnScoreX, layout::ListHeaderY, Label);
    r.DrawUtf8("Rank", layout::ColumnRankX, layout::ListHeaderY, Label);
    if (!Chat()->IsActive()) r.DrawUtf8("chat panel inactive: F1 shows it", layout::Chat.left + 200, 280, Label);
    if (!List()->IsActive()) r.DrawUtf8("player list inactive: F2 shows it", layout::List.left + 70, 170, Label);
}

void Room::PaintInfo() {
    SdlHostRenderer& r = *renderer_;
    Box(r, layout::Info, 4);
    int y = layout::Info.top + 4;
    const int x = layout::Info.left + 6;
    auto line = [&](const std::string& text, uint32_t colour) {
        r.DrawUtf8(text, x, y, colour);
        y += RowHeight;
    };
    line("Room", Label);
    char text[160];
    for (int i = 0; i < InfoLines; ++i) {
        InfoLine(i, text, sizeof text);
        line(GbkToUtf8(text, std::strlen(text)), Bright);
    }
    line("Images: " + std::to_string(renderer_->LoadedImages()) + " loaded", Bright);
    std::snprintf(text, sizeof text, "Time: %lld s", static_cast<long long>(nowMs_ / 1000));
    line(text, Label);
}

void Room::PaintField() {
    SdlHostRenderer& r = *renderer_;
    for (int i = 0; i < 2; ++i)
        r.DrawUtf8(GbkToUtf8(Status(i), std::strlen(Status(i))), 16, layout::StatusY + i * RowHeight,
                   i == 0 ? Bright : Label);
    const RECT& f = layout::Field;
    r.FillBox(f.left, f.top, f.right - f.left, f.bottom - f.top, 0xFF0B0F16);
    r.FrameBox(f.left, f.top, f.right - f.left, f.bottom - f.top, 0xFF5B6B84);
    r.DrawUtf8("Say:", f.left + 6, f.top + 2, Label);
    const std::string field = GbkToUtf8(Field(), static_cast<size_t>(FieldLength()));
    r.DrawUtf8(field, f.left + 42, f.top + 2, Bright);
    // The caret blinks twice a second.
    if (static_cast<long long>(nowMs_ / 500) % 2 == 0) {
        const int caretX = f.left + 42 + SdlHostRenderer::Utf8Cells(field) * CellWidth;
        r.FillBox(caretX, f.top + 4, 2, 16, Bright);
    }
}

bool Room::NeedsPaint(double nowMs) const {
    if (Chat()->GetAnnouncementCount() > 0) return true;
    const auto changed = [&](double period) {
        return static_cast<long long>(nowMs / period) != static_cast<long long>(nowMs_ / period);
    };
    return changed(1000) || changed(500);
}

void Room::Paint(double nowMs) {
    nowMs_ = nowMs;
    PaintFrame();
    void* target = renderer_->Sdl();
    Zones()->BeginFrame();
    Chat()->Paint(target);
    List()->Paint(target);
    Zones()->EndFrame();
    Bar().Draw(*renderer_);
    PaintInfo();
    PaintField();
}

} // namespace demo
