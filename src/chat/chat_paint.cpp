// One frame of the chat panel: the announcements on their bands, aging as they are drawn, then as much
// of the history as fits below them, all with one pen. Nothing here allocates.
#include <climits>

#include "chat/chat_panel.h"

namespace {
enum : uint32_t { BandColour = 0xFF000080 };

// Pen arithmetic is done wide and brought back into int range: the host may place the panel anywhere,
// and announcements may leave the history a large negative number of rows.
int Saturate(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}
} // namespace

void CChatPanel::Paint(void* target) {
    if (!active) return;
    // The renderer may release or destroy the panel: the frame then ends after the line being drawn.
    const HostCallScope scope(this);
    DrawPoint pen = {panelRect.left, panelRect.top};
    long long announcementHeight = 0;
    const long long span = static_cast<long long>(panelRect.right) - panelRect.left;
    const int width = span > INT_MAX ? INT_MAX : span < INT_MIN ? INT_MIN : static_cast<int>(span);

    int i = 0;
    while (i < announcementCount) {
        CRichLine& line = announcements[i];
        if (renderer)
            renderer->ShadeRect(target, Saturate(pen.x - 2LL), Saturate(pen.y - 3LL), width, line.GetPixelHeight() + 1,
                                BandColour);
        if (ReleasedSince(scope)) return;
        // No clip: the whole screen. The line's height is how far it moved the pen (its rows).
        const DrawPoint next = line.DrawAt(target, pen.x, pen.y);
        if (ReleasedSince(scope)) return;
        announcementHeight += static_cast<long long>(next.y) - pen.y;
        pen = next;
        // The renderer may have emptied the store (Clear) while the line was drawn: only a line still
        // in use is aged.
        if (i >= announcementCount) break;
        // Older lines never have more paints left than newer ones, so a line whose paints run out is
        // the one at place 0: it leaves, and the line moving into place i is drawn in this same pass.
        if (--announcementTimers[i] <= 0)
            ExpireOldestAnnouncement();
        else
            ++i;
    }

    RECT clip = panelRect;
    clip.top = Saturate(panelRect.top + announcementHeight - 10);
    pen.y = Saturate(pen.y - static_cast<long long>(rowOffset) * RowHeight);
    // At most visibleRows lines that show something: a line without rows (an empty text) takes no room,
    // so it does not keep the newest line out of a view at the bottom.
    for (int k = 0, shown = 0; k < historyCount - firstMessage && shown < visibleRows; ++k) {
        CRichLine& line = history[firstMessage + k];
        if (line.GetRowCount() > 0) ++shown;
        line.SetClip(&clip);
        pen = line.DrawAt(target, pen.x, pen.y);
        if (ReleasedSince(scope)) return;
    }
}
