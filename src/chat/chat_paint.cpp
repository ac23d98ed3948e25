// One frame of the chat panel: the announcements on their bands, aging as they are drawn, then as much
// of the history as fits below them, all with one pen. Nothing here allocates.
#include <climits>

#include "chat/chat_panel.h"

namespace {
enum : uint32_t { BandColour = 0xFF000080 };
}

void CChatPanel::Paint(void* target) {
    if (!active) return;
    DrawPoint pen = {panelRect.left, panelRect.top};
    int announcementHeight = 0;
    const long long span = static_cast<long long>(panelRect.right) - panelRect.left;
    const int width = span > INT_MAX ? INT_MAX : span < INT_MIN ? INT_MIN : static_cast<int>(span);

    int i = 0;
    while (i < announcementCount) {
        CRichLine& line = announcements[i];
        if (renderer) renderer->ShadeRect(target, pen.x - 2, pen.y - 3, width, line.GetPixelHeight() + 1, BandColour);
        // No clip: the whole screen. The line's height is how far it moved the pen (its rows).
        const DrawPoint next = line.DrawAt(target, pen.x, pen.y);
        announcementHeight += next.y - pen.y;
        pen = next;
        // Older lines never have more paints left than newer ones, so a line whose paints run out is
        // the one at place 0: it leaves, and the line moving into place i is drawn in this same pass.
        if (--announcementTimers[i] <= 0)
            ExpireOldestAnnouncement();
        else
            ++i;
    }

    RECT clip = panelRect;
    clip.top = panelRect.top + announcementHeight - 10;
    pen.y -= rowOffset * RowHeight;
    for (int k = 0; k < historyCount - firstMessage && k < visibleRows; ++k) {
        CRichLine& line = history[firstMessage + k];
        line.SetClip(&clip);
        pen = line.DrawAt(target, pen.x, pen.y);
    }
}
