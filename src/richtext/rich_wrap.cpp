// The wrap rules' own entry points: AppendSegment appends one run (rich_append.h does the work), and
// Layout lays out a whole line again.
#include "richtext/rich_append.h"

int CRichLine::AppendSegment(RichSegment* pending) {
    if (!pending) return 0;
    RunsChanged();
    const CString whole = pending->text;
    return AppendPieces(pending, whole.GetString(), whole.GetLength(), &whole);
}

void CRichLine::Layout(int x, int y) {
    if (!segments_) return;
    RunsChanged();
    int rowTop = y;
    int maxRight = 0;
    const RichSegment* first = segments_;
    for (RichSegment* run = segments_; run; run = run->next) {
        RECT& box = run->box;
        if (run == first) {
            box.left = x;
            box.top = y;
        } else {
            box.left = x + run->column * charWidth_;
            if (run->row != run->prev->row) rowTop += rowHeight_;
            box.top = rowTop;
        }
        SizeRunBox(box, *run, charWidth_, rowHeight_);
        if (run == first || box.right > maxRight) maxRight = box.right;
    }
    pixelHeight_ = last_->box.bottom - first->box.top;
    pixelWidth_ = maxRight - first->box.left;
}
