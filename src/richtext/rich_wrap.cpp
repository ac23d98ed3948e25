// Appending runs: each run is placed into a row and column as it arrives, split at the row's end and
// given its pixel box; Layout lays out a whole line again (for tests of the layout rules).
#include "common/text_cut.h"
#include "richtext/rich_line.h"

namespace {

// The byte length of the character that starts text.
int FirstCharLength(const char* text, int length) { return CharLengthAt(text, length); }

} // namespace

int CRichLine::CutForRoom(const char* bytes, int length, int room) const {
    const char* text = text_.GetString();
    // A piece of the text being parsed starts at a character boundary, so the cut is the start of the
    // character that holds byte room - 1: that byte itself, or the byte before it when it is a second byte.
    if (trailMarks_ && room >= 1 && room < length && bytes >= text && bytes < text + text_.GetLength()) {
        const long long last = (bytes - text) + room - 1;
        if (last < TrailMarkBits) {
            const int at = static_cast<int>(last);
            return (trailMarks_[at >> 3] >> (at & 7)) & 1u ? room - 2 : room - 1;
        }
    }
    return CutToCharBoundary(bytes, length, room);
}

void CRichLine::PlaceBox(RichSegment* run) {
    const RichSegment* prev = run->prev;
    RECT& box = run->box;
    if (!prev) {
        box.left = 0;
        box.top = 0;
    } else {
        // A row further down is one row lower, however many rows the numbers differ by.
        const int prevRowTop = prev->box.top + (prev->kind == KindImage ? 3 : 0);
        box.left = run->column * charWidth_;
        box.top = run->row != prev->row ? prevRowTop + rowHeight_ : prevRowTop;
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
    if (!prev || box.right > layoutRight_) layoutRight_ = box.right;
}

int CRichLine::AppendSegment(RichSegment* pending) {
    if (!pending) return 0;
    const CString whole = pending->text;
    return AppendPieces(pending, whole.GetString(), whole.GetLength(), &whole);
}

int CRichLine::AppendPieces(RichSegment* pending, const char* bytes, int total, const CString* whole) {
    const int w = wrapWidth_;
    // One pass per piece: a split moves on past the piece and goes round again for the rest. Each
    // piece's text is made once, as a string of its own (a piece that is all of whole shares it).
    int pos = 0;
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

        const int length = total - pos;
        const int room = w - run->column;
        int n = length;
        if (room < length) {
            n = CutForRoom(bytes + pos, length, room);
            // At a fresh row where not even one whole character fits, one whole character goes on the
            // row anyway, so that every piece takes at least one character and wrapping ends.
            if (n == 0 && run->column == 0) n = FirstCharLength(bytes + pos, length);
        }
        if (n >= length) {
            run->text = pos == 0 && whole ? *whole : Keep(nullptr, 0, bytes + pos, length);
            pending->text = run->text;
            PlaceBox(run);
            return 1;
        }
        run->text = n > 0 ? Keep(nullptr, 0, bytes + pos, n) : CString();
        PlaceBox(run);
        pos += n;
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
