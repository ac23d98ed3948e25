// The parts of the room's frame that both hosts draw alike (header-only, without the C++ library):
// the colours, the boxes behind the panels, the title and help line, the list's column titles, the
// notes over an inactive panel and the text field's box. Painter is either host's renderer (FillBox and
// FrameBox take left, top, width, height and an ARGB colour); text(ascii, x, y, colour) draws a label in
// the host's own way.
//
// Include it after the component's header.
#pragma once

#include <stdint.h>

#include "layout.h"

namespace room_frame {

constexpr uint32_t PanelBackground = 0xFF10151E;
constexpr uint32_t PanelFrame = 0xFF3A4658;
constexpr uint32_t Label = 0xFF8FA3BF;
constexpr uint32_t Bright = 0xFFE8EEF6;

// A filled and framed box, margin pixels larger than rect on every side.
template <typename Painter> void Box(Painter& painter, const RECT& rect, int margin) {
    const int w = rect.right - rect.left + 2 * margin;
    const int h = rect.bottom - rect.top + 2 * margin;
    painter.FillBox(rect.left - margin, rect.top - margin, w, h, PanelBackground);
    painter.FrameBox(rect.left - margin, rect.top - margin, w, h, PanelFrame);
}

// Title and help line, the panels' boxes, the list's column titles, and a note over each inactive panel.
template <typename Painter, typename Text>
void PaintFrame(Painter& painter, Text text, const char* title, bool chatActive, bool listActive) {
    namespace layout = demo::layout;
    text(title, 16, 10, Bright);
    text("F1 chat  F2 list  F3 both  F5 clear room  PgUp/PgDn scroll  Esc quit", 420, 10, Label);
    Box(painter, layout::Chat, 4);
    Box(painter, layout::List, 4);
    text("VIP", layout::ColumnVipX, layout::ListHeaderY, Label);
    text("Name", layout::ColumnNameX, layout::ListHeaderY, Label);
    text("Seat", layout::ColumnSeatX - 4, layout::ListHeaderY, Label);
    text("Score", layout::ColumnScoreX, layout::ListHeaderY, Label);
    text("Rank", layout::ColumnRankX, layout::ListHeaderY, Label);
    if (!chatActive) text("chat panel inactive: F1 shows it", layout::Chat.left + 200, 280, Label);
    if (!listActive) text("player list inactive: F2 shows it", layout::List.left + 70, 170, Label);
}

// The text field's box and its "Say:" label; the host draws the field's text and caret after it.
template <typename Painter, typename Text> void PaintFieldBox(Painter& painter, Text text) {
    const RECT& f = demo::layout::Field;
    painter.FillBox(f.left, f.top, f.right - f.left, f.bottom - f.top, 0xFF0B0F16);
    painter.FrameBox(f.left, f.top, f.right - f.left, f.bottom - f.top, 0xFF5B6B84);
    text("Say:", f.left + 6, f.top + 2, Label);
}

} // namespace room_frame
