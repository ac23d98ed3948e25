// Appending runs: each run is placed into a row and column as it arrives and split at the row's end;
// then the pixel layout of the whole line.
#include "common/text_cut.h"
#include "richtext/rich_line.h"

namespace {

// The byte length of the character that starts text.
int FirstCharLength(const CString& text) { return CharLengthAt(text.GetString(), text.GetLength()); }

} // namespace

int CRichLine::AppendSegment(RichSegment* pending) {
    if (!pending) return 0;
    const int w = wrapWidth_;
    // One pass per piece: a split leaves the rest in pending and goes round again for it.
    for (;;) {
        RichSegment* run = NewSegment();
        if (!run) return 1; // out of memory: the rest of the run is dropped
        *run = *pending;
        // Every link run, each piece of a split one too, gets a zone payload of its own.
        run->linkId = run->kind == KindLink ? NextLinkId() : 0;
        run->next = nullptr;
        run->prev = last_;
        if (last_)
            last_->next = run;
        else
            segments_ = run;
        last_ = run;

        const RichSegment* prev = run->prev;
        if (!prev) {
            // The first run starts the line; its row-break flag is ignored and left in pending.
            run->row = 0;
            run->column = 0;
        } else if (run->startsRow) {
            run->row = prev->row + 1;
            run->column = 0;
            pending->startsRow = 0;
        } else {
            const int used = prev->kind == KindImage ? prev->widthChars : prev->text.GetLength();
            if (prev->column + used >= w) {
                run->row = prev->row + 1;
                run->column = 0;
            } else {
                run->row = prev->row;
                run->column = prev->column + used;
            }
        }
        if (run->kind == KindImage && run->column + 2 >= w) {
            run->row += 1;
            run->column = 0;
        }

        const int length = run->text.GetLength();
        const int room = w - run->column;
        if (room >= length) return 1;

        int n = CutToCharBoundary(run->text, room);
        // At a fresh row where not even one whole character fits, one whole character goes on the
        // row anyway, so that every piece takes at least one character and wrapping ends.
        if (n == 0 && run->column == 0) {
            n = FirstCharLength(run->text);
            if (n >= length) return 1;
        }
        const CString whole = run->text;
        run->text = n > 0 ? Keep(nullptr, 0, whole.GetString(), n) : CString();
        pending->text = CString::Share(whole, n, length - n);
        pending->offset += n;
        pending->startsRow = 1;
    }
}

void CRichLine::Layout(int x, int y) {
    if (!segments_) return;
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
        if (run->kind == KindImage) {
            box.right = box.left + run->widthChars * charWidth_;
            box.bottom = box.top + rowHeight_;
            box.left += 2;
            box.top -= 3;
        } else {
            box.right = box.left + run->text.GetLength() * charWidth_;
            box.bottom = box.top + rowHeight_;
        }
        if (run == first || box.right > maxRight) maxRight = box.right;
    }
    pixelHeight_ = last_->box.bottom - first->box.top;
    pixelWidth_ = maxRight - first->box.left;
}
