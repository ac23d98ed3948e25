// Appending runs and the wrap rules: each run is placed into a row and column as it arrives, split at
// the row's end (never inside a double-byte character: CutToCharBoundary) and given its pixel box;
// Layout lays out a whole line again.
#include "common/block_recycler.h"
#include "common/short_copy.h"
#include "common/text_cut.h"
#include "richtext/rich_line.h"
#include "richtext/rich_line_pool.h"

namespace {

// A run's box from its top-left cell corner: text one cell per byte and one row high; an image its
// width in cells, moved 2 pixels right and 3 up.
void SizeRunBox(RECT& box, const RichSegment& run) {
    box.bottom = box.top + CRichLine::RowHeight;
    if (run.kind == KindImage) {
        box.right = box.left + run.widthChars * CRichLine::CharWidth;
        box.left += 2;
        box.top -= 3;
    } else {
        box.right = box.left + run.text.GetLength() * CRichLine::CharWidth;
    }
}

} // namespace

RichSegment* CRichLine::LinkNewRun() {
    RichSegment* run = NewSegment();
    if (!run) return nullptr;
    run->next = nullptr;
    run->prev = last_;
    if (last_)
        last_->next = run;
    else
        segments_ = run;
    last_ = run;
    return run;
}

void CRichLine::PlaceInRow(RichSegment* run, int startsRow) {
    const RichSegment* prev = run->prev;
    const int w = wrapWidth_;
    if (!prev) {
        run->row = 0;
        run->column = 0;
    } else if (startsRow) {
        run->row = prev->row + 1;
        run->column = 0;
    } else {
        const int used = prev->kind == KindImage ? prev->widthChars : prev->text.GetLength();
        if (prev->column + used >= w) {
            run->row = prev->row + 1;
            run->column = 0;
        } else {
            run->row = prev->row;
            run->column = static_cast<int16_t>(prev->column + used); // less than the wrap width
        }
    }
    if (run->kind == KindImage && run->column + 2 >= w) {
        run->row += 1;
        run->column = 0;
    }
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
        box.left = run->column * CharWidth;
        box.top = run->row != prev->row ? prevRowTop + RowHeight : prevRowTop;
    }
    SizeRunBox(box, *run);
    if (!prev || box.right > layoutRight_) layoutRight_ = box.right;
}

int CRichLine::AppendImage(int offset, int image, int cells) {
    RichSegment* run = LinkNewRun();
    if (!run) return 1; // out of memory: the image is dropped
    run->offset = offset;
    run->colour = DefaultColour;
    run->linkTarget.Empty();
    if (!run->text.IsEmpty()) block_recycler::Release(run->text);
    run->startsRow = 0;
    run->image = static_cast<int16_t>(image); // two decimal bytes: -9..99
    run->widthChars = static_cast<int16_t>(cells);
    run->kind = KindImage;
    run->linkId = 0;
    PlaceInRow(run, 0);
    PlaceBox(run);
    return 1;
}

int CRichLine::AppendPieces(RichSegment* pending, const char* bytes, int total, const CString* whole) {
    // One pass per piece: a split moves on past the piece and goes round again for the rest. Each
    // piece's text is copied once, straight into its own block (a piece that is all of whole shares it).
    int pos = 0;
    for (;;) {
        RichSegment* run = LinkNewRun();
        if (!run) return 1; // out of memory: the rest of the run is dropped
        // Every field of pending but the text, which is the piece's own; row, column and box follow.
        run->offset = pending->offset;
        run->colour = pending->colour;
        // The node's text may hold a block of the last parse (only it holds it): written below.
        run->linkTarget = pending->linkTarget;
        const int startsRow = pending->startsRow;
        run->startsRow = pending->startsRow;
        run->image = pending->image;
        run->widthChars = pending->widthChars;
        run->kind = pending->kind;
        // Every link run, each piece of a split one too, gets a zone payload of its own.
        run->linkId = run->kind == KindLink ? NextLinkId() : 0;
        // The first run starts the line; its row-break flag is ignored and left in pending.
        PlaceInRow(run, startsRow);
        if (startsRow && run->prev) pending->startsRow = 0;

        const int length = total - pos;
        const int room = wrapWidth_ - run->column;
        int n = length;
        if (room < length) {
            n = CutToCharBoundary(bytes + pos, length, room);
            // At a fresh row where not even one whole character fits, one whole character goes on the
            // row anyway, so that every piece takes at least one character and wrapping ends.
            if (n == 0 && run->column == 0) n = CharLengthAt(bytes + pos, length);
        }
        const bool last = n >= length;
        if (length == 0) {
            if (!run->text.IsEmpty()) block_recycler::Release(run->text); // an empty piece has no text
        } else if (last && pos == 0 && whole) {
            block_recycler::Release(run->text);
            run->text = *whole;
        } else if (char* out = block_recycler::Rewrite(run->text, last ? length : n)) {
            CopyPiece(out, bytes + pos, last ? length : n); // the piece's bytes
        }
        PlaceBox(run);
        if (last) {
            // Only the wrap rules' own callers read the rest of a split from pending's text.
            if (whole) pending->text = run->text;
            return 1;
        }
        pos += n;
        pending->offset += n;
        pending->startsRow = 1;
    }
}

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
            box.left = x + run->column * CharWidth;
            if (run->row != run->prev->row) rowTop += RowHeight;
            box.top = rowTop;
        }
        SizeRunBox(box, *run);
        if (run == first || box.right > maxRight) maxRight = box.right;
    }
    pixelHeight_ = last_->box.bottom - first->box.top;
    pixelWidth_ = maxRight - first->box.left;
}
