// The scroll model: the panel and track rectangles, the thumb, single row steps and the first history
// line shown. Scroll positions count rows of 20 pixels from the first row of history[0].
#include <climits>

#include "chat/chat_panel.h"
#include "common/int_range.h"
#include "platform/platform.h"

namespace {

// The difference of two coordinates, computed without overflow and saturated into int range.
int Span(int from, int to) { return SaturateToInt(static_cast<long long>(to) - from); }

// Single precision, rounded to nearest, as the thumb arithmetic is written.
double Single(double x) { return static_cast<double>(static_cast<float>(x)); }

// Truncation toward zero into int, saturating instead of overflowing on hostile tracks.
int Truncate(double x) {
    if (!(x == x)) return 0;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(x);
}

// The same into 64 bits: a snapped thumb on a track taller than INT_MAX pixels lies further than that
// below the track's top. |x| stays below 2^33 here (rows times pixels per row), far inside the range.
long long TruncateWide(double x) {
    if (!(x == x)) return 0;
    if (x >= 9.0e18) return 9000000000000000000LL;
    if (x <= -9.0e18) return -9000000000000000000LL;
    return static_cast<long long>(x);
}

} // namespace

void CChatPanel::SetRect(const RECT* rect) {
    if (rect) platform::CopyRect(&panelRect, rect);
    charsPerLine = Span(panelRect.left, panelRect.right) / CellWidth;
    // A panel wider than the lines can wrap wraps them at the widest width they take.
    if (charsPerLine > CRichLine::MaxWrapWidth) charsPerLine = CRichLine::MaxWrapWidth;
    // The stored announcements keep their rows: the history gets what they leave.
    UpdateVisibleRows(false);
}

CChatPanel::ViewAnchor::ViewAnchor(CChatPanel& panel)
    : panel_(panel), outer_(!panel.viewAnchored),
      atBottom_(static_cast<long long>(panel.firstRow) + panel.visibleRows >= panel.totalRows),
      firstRow_(panel.firstRow) {
    panel_.viewAnchored = true;
}

CChatPanel::ViewAnchor::~ViewAnchor() {
    if (!outer_) return; // an inner anchor: the outer one settles
    panel_.viewAnchored = false;
    if (atBottom_) {
        panel_.ScrollToBottom();
    } else {
        const long long last = static_cast<long long>(panel_.totalRows) - panel_.visibleRows;
        const long long keep = firstRow_ < last ? firstRow_ : last;
        panel_.firstRow = keep < 0 ? 0 : static_cast<int>(keep);
        panel_.LocateFirstMessage();
    }
}

void CChatPanel::UpdateVisibleRows(bool followBottom) {
    const bool atBottom = static_cast<long long>(firstRow) + visibleRows >= totalRows;
    long long rows = Span(panelRect.top, panelRect.bottom) / RowHeight;
    for (int i = 0; i < announcementCount; ++i)
        rows -= announcements[i].GetRowCount();
    // rows <= INT_MAX / RowHeight here.
    visibleRows = rows < 0 ? 0 : static_cast<int>(rows);
    if (viewAnchored) followBottom = false; // the anchor decides when it settles
    if (followBottom && atBottom) {
        ScrollToBottom();
        return;
    }
    const long long last = static_cast<long long>(totalRows) - visibleRows;
    if (firstRow > last) firstRow = last < 0 ? 0 : static_cast<int>(last);
    LocateFirstMessage();
}

void CChatPanel::SetTrackRect(const RECT* rect) {
    if (rect) platform::CopyRect(&trackRect, rect);
}

void CChatPanel::SetThumbPos(int y) {
    const int top = trackRect.top;
    const int bottom = trackRect.bottom;
    const long long height = static_cast<long long>(bottom) - top;
    const long long range = static_cast<long long>(totalRows) - visibleRows;

    if (y < top) y = top;
    if (y > bottom) y = bottom;
    thumbPos = y;
    // Nothing to scroll, or a track of no height; a track whose bottom lies above its top counts as
    // one of no height.
    if (range <= 0 || height <= 0) {
        firstRow = 0;
        LocateFirstMessage();
        return;
    }

    // Pixels of track per row, then the nearest row (half-way goes to the lower row).
    const double perRow = Single(static_cast<double>(height) / static_cast<double>(range));
    const double q = (static_cast<double>(thumbPos) - top) / perRow;
    int n = Truncate(q);
    if (Single(q) - n > 0.5) ++n;
    // The snapped thumb, rounded to the nearest pixel (half-way down).
    const double s = Single(static_cast<double>(n) * perRow);
    long long snapped = TruncateWide(s);
    if (s - static_cast<double>(snapped) > 0.5) ++snapped;
    snapped += top;
    thumbPos = SaturateToInt(snapped);
    UpdateFirstRowFromThumb();
}

void CChatPanel::UpdateFirstRowFromThumb() {
    const int top = trackRect.top;
    const long long height = static_cast<long long>(trackRect.bottom) - top;
    const long long range = static_cast<long long>(totalRows) - visibleRows;
    if (height <= 0) {
        firstRow = 0;
    } else {
        const double f =
            Single(Single(static_cast<double>(static_cast<long long>(thumbPos) - top)) / static_cast<double>(height));
        const int row = Truncate(static_cast<double>(range) * f);
        firstRow = row < 0 ? 0 : row;
    }
    LocateFirstMessage();
}

void CChatPanel::ScrollUp() {
    if (firstRow <= 0) return;
    --firstRow;
    LocateFirstMessage();
}

void CChatPanel::ScrollDown() {
    if (static_cast<long long>(firstRow) + visibleRows >= totalRows) return;
    ++firstRow;
    LocateFirstMessage();
}

void CChatPanel::ScrollToBottom() {
    const long long last = static_cast<long long>(totalRows) - visibleRows;
    firstRow = last < 0 ? 0 : static_cast<int>(last);
    LocateFirstMessage();
}

// The first history line shown is the line that holds row firstRow: the first line whose first row is
// firstRow, else the line before the first one that starts below it, else the last line. rowsBefore
// is ascending (lines may have no rows), so the first line i with rowsBefore[i] >= firstRow decides.
// It is looked for next to the line shown so far (a row step moves it by a line or so), then by binary
// search. The view's end plays no part: visibleRows is never negative, so no line above firstRow lies
// past the view.
void CChatPanel::LocateFirstMessage() {
    if (historyCount == 0) {
        firstMessage = 0;
        rowOffset = 0;
        return;
    }
    enum : int { NearbyLines = 4 };
    const int at = firstMessage < 0 ? 0 : firstMessage >= historyCount ? historyCount - 1 : firstMessage;
    int lo = 0; // the answer lies in lo..hi
    int hi = historyCount;
    if (rowsBefore[at] < firstRow) {
        lo = at + 1;
        for (int k = 0; k < NearbyLines && lo < historyCount && rowsBefore[lo] < firstRow; ++k)
            ++lo;
        if (lo < historyCount && rowsBefore[lo] >= firstRow) hi = lo; // found nearby: no search
    } else {
        hi = at;
        for (int k = 0; k < NearbyLines && hi > 0 && rowsBefore[hi - 1] >= firstRow; ++k)
            --hi;
        lo = hi > 0 && rowsBefore[hi - 1] >= firstRow ? 0 : hi;
    }
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (rowsBefore[mid] < firstRow)
            lo = mid + 1;
        else
            hi = mid;
    }
    int first = historyCount - 1;
    if (lo < historyCount) first = rowsBefore[lo] == firstRow || lo == 0 ? lo : lo - 1;
    firstMessage = first;
    rowOffset = firstRow - rowsBefore[first];
}
