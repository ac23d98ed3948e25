// The room's frame: the host's own parts around the two panels, then the panels' Paint.
#include <cstring>

#include "common/room_frame.h"
#include "layout.h"
#include "render/gbk_text.h"
#include "render/sdl_renderer.h"
#include "room.h"

namespace demo {

namespace {

using room_frame::Bright;
using room_frame::Label;

// The shared frame's labels, drawn as UTF-8 (they are ASCII).
auto Labels(SdlHostRenderer& r) {
    // The renderer is captured by reference, so the returned function must not outlive it.
    return [&r](const char* text, int x, int y, uint32_t colour) { r.DrawUtf8(text, x, y, colour); };
}

} // namespace

void Room::PaintFrame() {
    SdlHostRenderer& r = *renderer_;
    room_frame::PaintFrame(r, Labels(r), "roompanels demo room", Chat()->IsActive(), List()->IsActive());
}

void Room::PaintInfo() {
    SdlHostRenderer& r = *renderer_;
    room_frame::Box(r, layout::Info, 4);
    int y = layout::Info.top + 4;
    const int x = layout::Info.left + 6;
    // Captures y by reference: each call moves the next line down one 20-pixel row, so the order
    // of calls is the order on screen.
    auto line = [&](const std::string& text, uint32_t colour) {
        r.DrawUtf8(text, x, y, colour);
        y += RowHeight;
    };
    line("Room", Label);
    char text[160];
    for (int i = 0; i < InfoLines; ++i) {
        InfoLine(i, text, sizeof text);
        // Converted to a new string at once, because the next pass overwrites the buffer.
        line(GbkToUtf8(text, std::strlen(text)), Bright);
    }
    line("Images: " + std::to_string(renderer_->LoadedImages()) + " loaded", Bright);
    // Whole seconds, cut off rather than rounded: 1999 ms shows 1 s.
    std::snprintf(text, sizeof text, "Time: %lld s", static_cast<long long>(nowMs_ / 1000));
    line(text, Label);
}

void Room::PaintField() {
    SdlHostRenderer& r = *renderer_;
    for (int i = 0; i < 2; ++i)
        r.DrawUtf8(GbkToUtf8(Status(i), std::strlen(Status(i))), 16, layout::StatusY + i * RowHeight,
                   i == 0 ? Bright : Label);
    room_frame::PaintFieldBox(r, Labels(r));
    const RECT& f = layout::Field;
    const std::string field = GbkToUtf8(Field(), static_cast<size_t>(FieldLength()));
    r.DrawUtf8(field, f.left + 42, f.top + 2, Bright);
    // The caret blinks twice a second.
    if (static_cast<long long>(nowMs_ / 500) % 2 == 0) {
        // Measured on the converted string just drawn: one ASCII and one Chinese character make 3
        // cells, so the caret stands 18 pixels after the text's start.
        const int caretX = f.left + 42 + SdlHostRenderer::Utf8Cells(field) * CellWidth;
        r.FillBox(caretX, f.top + 4, 2, 16, Bright);
    }
}

bool Room::NeedsPaint(double nowMs) const {
    if (Chat()->GetAnnouncementCount() > 0) return true;
    const auto changed = [&](double period) {
        // Compares period numbers, not elapsed time: from 990 to 1010 ms the second changes from 0
        // to 1, though only 20 ms passed. The periods must match the divisors used for the clock
        // and the caret.
        return static_cast<long long>(nowMs / period) != static_cast<long long>(nowMs_ / period);
    };
    return changed(1000) || changed(500);
}

void Room::Paint(double nowMs) {
    // Set first, because the clock and caret read it in this frame and NeedsPaint compares against
    // it later.
    nowMs_ = nowMs;
    PaintFrame();
    void* target = renderer_->Sdl();
    // Both panels must paint between BeginFrame and EndFrame for their zones to belong to this
    // frame.
    Zones()->BeginFrame();
    Chat()->Paint(target);
    List()->Paint(target);
    Zones()->EndFrame();
    Bar().Draw(*renderer_);
    PaintInfo();
    PaintField();
}

} // namespace demo
