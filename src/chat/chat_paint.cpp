// One frame of the chat panel: the announcements on their bands, aging as they are drawn, then as much
// of the history as fits below them, all with one pen. Nothing here allocates.
#include "boundary/draw_registry.h"
#include "chat/chat_panel.h"
#include "common/int_range.h"
#include "platform/platform.h"

namespace {
enum : uint32_t { BandColour = 0xFF000080 };
} // namespace

// Pen arithmetic is done wide and saturated (common/int_range.h): the host may place the panel
// anywhere, and announcements may leave the history a large negative number of rows.
void CChatPanel::Paint(void* target) {
    if (!active) return;
    // The renderer may release or destroy the panel: the frame then ends after the line being drawn.
    // The panel notes no breaks of its own, so Breaks() moves on only then.
    const HostCallScope scope(this);
    const unsigned breaks = BreaksBefore();
    const auto released = [&] { return Breaks() != breaks; };
    // Announcements that leave in this paint move the view once, as the view stood before it.
    ViewAnchor anchor(*this);
    // The lines draw through this panel's renderer, sink, owner id and images.
    const DrawRegistry::UseContext use(drawContext);
    const DrawPoint start = {panelRect.left, panelRect.top};
    DrawPoint pen = start; // lines keep the pen's x
    const long long span = static_cast<long long>(panelRect.right) - panelRect.left;
    const int width = SaturateToInt(span);

    // Announcements are clipped to the whole screen, whose size is asked once per frame.
    RECT screen = {};
    if (announcementCount > 0) screen = RECT{0, 0, platform::ScreenWidth(), platform::ScreenHeight()};
    // Each band starts 2 pixels left of the pen and 3 above it.
    const int bandLeft = SaturateToInt(pen.x - 2LL);
    int i = 0;
    while (i < announcementCount) {
        CRichLine& line = announcements[i];
        const unsigned drawnId = announcementIds[i];
        if (renderer)
            renderer->ShadeRect(target, bandLeft, SaturateToInt(pen.y - 3LL), width, line.GetPixelHeight() + 1,
                                BandColour);
        if (released()) return;
        pen.y = line.DrawInside(target, pen.x, pen.y, screen);
        if (released()) return;
        // The renderer may have changed the store while the line was drawn (a Clear, or an announcement
        // that moved the others up): the line drawn is aged where it now stands, if it is still
        // stored, and the frame draws no more announcements. Aging whatever line stood at place i
        // instead gave a line paints it was not drawn for, out of age order.
        int at = i;
        if (i >= announcementCount || announcementIds[i] != drawnId) {
            at = -1;
            for (int k = 0; k < announcementCount && at < 0; ++k)
                if (announcementIds[k] == drawnId) at = k;
        }
        // Older lines never have more paints left than newer ones, so a line whose paints run out is
        // the one at place 0: it leaves, and the line moving into place i is drawn in this same pass.
        const bool expired = at >= 0 && --announcementTimers[at] <= 0;
        if (expired) ExpireOldestAnnouncement();
        if (at != i) break;
        if (!expired) ++i;
    }

    anchor.Settle(); // the history is drawn from where the view settled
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
    for (int k = 0, shown = 0; k < historyCount - firstMessage && shown < visibleRows; ++k) {
        if (pen.y > lastTop) break;
        CRichLine& line = history[firstMessage + k];
        if (line.GetRowCount() > 0) ++shown;
        pen.y = line.DrawInside(target, pen.x, pen.y, clip);
        if (released()) return;
    }
}
