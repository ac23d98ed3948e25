// One frame of the chat panel: the announcement bands and lines, aging as they are drawn, then as much
// of the history as fits below them, all with one pen. The frame is decided whole from the panel's
// state first (aging, expiries and the view settled), recorded into the panel's list of calls, and
// then made: a callback changes the next frame, never the one being drawn. Nothing here allocates
// once the list has room for the largest frame.
#include "chat/chat_panel.h"
#include "common/int_range.h"
#include "platform/platform.h"

namespace {
enum : uint32_t { BandColour = 0xFF000080 };
} // namespace

void CChatPanel::Paint(void* target) {
    if (!active) return;
    // A paint from inside this panel's own replay finds the list in use: it draws and ages nothing.
    if (!frameCalls.Begin()) return;
    RecordFrame();
    // The renderer may release or destroy the panel, or have it hand its images back: the frame ends
    // at the first call after which it did.
    const HostCallScope scope(this);
    frameCalls.Replay(renderer, drawContext.sink, target, [&] { return ReleasedSince(scope); });
}

// Pen arithmetic is done wide and saturated (common/int_range.h): the host may place the panel
// anywhere, and announcements may leave the history a large negative number of rows.
void CChatPanel::RecordFrame() {
    const DrawPoint start = {panelRect.left, panelRect.top};
    DrawPoint pen = start; // lines keep the pen's x
    const long long span = static_cast<long long>(panelRect.right) - panelRect.left;
    const int width = SaturateToInt(span);

    // Announcements are clipped to the whole screen, whose size is asked once per frame.
    RECT screen = {};
    if (announcementCount > 0) screen = RECT{0, 0, platform::ScreenWidth(), platform::ScreenHeight()};
    // Each band starts 2 pixels left of the pen and 3 above it.
    const int bandLeft = SaturateToInt(pen.x - 2LL);
    {
        // Announcements that leave in this paint move the view once, as the view stood before it; the
        // history is recorded from where it settled.
        const ViewAnchor anchor(*this);
        int i = 0;
        while (i < announcementCount) {
            CRichLine& line = announcements[i];
            if (renderer)
                frameCalls.Shade(bandLeft, SaturateToInt(pen.y - 3LL), width, line.GetPixelHeight() + 1, BandColour);
            pen.y = line.DrawInside(frameCalls, drawContext, pen.x, pen.y, screen);
            // Older lines never have more paints left than newer ones, so a line whose paints run out is
            // the one at place 0: it leaves, and the line moving into place i is drawn in this same pass.
            // The calls recorded hold their own references to its texts.
            if (--announcementTimers[i] <= 0)
                ExpireOldestAnnouncement();
            else
                ++i;
        }
    }

    // The announcements' height is how far their rows moved the pen.
    const long long announcementHeight = static_cast<long long>(pen.y) - start.y;
    RECT clip = panelRect;
    clip.top = SaturateToInt(panelRect.top + announcementHeight - 10);
    pen.y = SaturateToInt(pen.y - static_cast<long long>(rowOffset) * RowHeight);
    // At most visibleRows lines that show something: a line without rows (an empty text) takes no room,
    // so it does not keep the newest line out of a view at the bottom. Every run's box ends at least a
    // row below the pen, and the pen only moves down: once a row from the pen would end below the
    // clip, nothing more of the history is inside it.
    const long long lastTop = static_cast<long long>(clip.bottom) - RowHeight; // of a row ending inside it
    int k = 0;
    for (int shown = 0; k < historyCount - firstMessage && shown < visibleRows; ++k) {
        if (pen.y > lastTop) break;
        CRichLine& line = history[firstMessage + k];
        if (line.GetRowCount() > 0) ++shown;
        pen.y = line.DrawInside(frameCalls, drawContext, pen.x, pen.y, clip);
    }
    NoteDrawnLines(firstMessage, firstMessage + k);
}

void CChatPanel::NoteDrawnLines(int first, int end) {
    // The lines the last frame drew and this one did not let go of their texts (the calls recorded
    // hold references of their own); none in most frames, whose view has not moved.
    if (first == drawnFirst && end == drawnEnd) return;
    for (int i = drawnFirst; i < drawnEnd; ++i)
        if ((i < first || i >= end) && i < HistoryCapacity) history[i].DropDrawnTexts();
    drawnFirst = first;
    drawnEnd = end;
}
