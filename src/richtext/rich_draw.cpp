// Drawing a laid-out line: text and link runs as text, images through the context's image table, link
// runs with an underline and a hot zone. Only runs wholly inside the clip are drawn. A line records
// its calls into a frame's list (common/frame_calls.h) and calls nothing itself, so no callback can
// change its runs while they are walked. A run's text is made the first time it is drawn and kept (a
// block from the recycler when it has one); texts are recorded as references.
#include <cstdint>
#include <new>

#include "common/block_recycler.h"
#include "common/frame_calls.h"
#include "common/int_range.h"
#include "common/short_copy.h"
#include "platform/platform.h"
#include "richtext/draw_context.h"
#include "richtext/rich_line.h"

namespace {

// The clip moved into the line's own coordinates (by minus the origin), wide: a box moved by the
// origin lies wholly inside the clip exactly when the unmoved box lies wholly inside the moved clip,
// and the unmoved box is compared without forming the moved one, which may leave the int range (a
// host may draw at any position). A box whose moved edges leave the int range lies outside every clip.
struct LineClip {
    int64_t left, top, right, bottom;
};

// Edges inclusive: a box is wholly inside when every edge of it lies within the clip's span on its
// axis, an image of negative width turned inside out too.
inline bool Within(int edge, int64_t low, int64_t high) { return edge >= low && edge <= high; }
inline bool WhollyInside(const RECT& box, const LineClip& clip) {
    return Within(box.left, clip.left, clip.right) && Within(box.right, clip.left, clip.right) &&
           Within(box.top, clip.top, clip.bottom) && Within(box.bottom, clip.top, clip.bottom);
}

// The line's bounds (runBounds_) moved by (x, y) lie wholly inside clip: the moved edges are formed wide, and
// the box's left edge never lies right of its right one nor its top below its bottom, so each edge
// needs one compare.
inline bool BoundsInside(const RECT& bounds, const RECT& clip, int64_t wideX, int64_t wideY) {
    return wideX + bounds.left >= clip.left && wideX + bounds.right <= clip.right && wideY + bounds.top >= clip.top &&
           wideY + bounds.bottom <= clip.bottom;
}

// The left edge of run's first cell (and more pixels to the right) with the line's origin at x, in 32
// bits: the edge of a box inside the clip is in the int range, whatever x is (x is the low 32 bits of
// an origin that may lie outside it), so the low 32 bits of the sum are the edge.
inline int CellLeft(int x, const RunRecord& run, int more = 0) {
    return WrapToInt(int64_t{x} + run.column * CRichLine::CharWidth + more);
}

// What a line drawn by DrawAt was recorded from. A callback that changes it (its images handed back,
// another renderer or sink set) ends the line's calls: the images recorded may already be back with
// the renderer.
class RecordedContext {
public:
    explicit RecordedContext(const DrawContext& context) : renderer_(context.renderer), sink_(context.sink) {
        for (int n = 0; n < DrawContext::MaxImages; ++n)
            images_[n] = context.LookupImage(n);
    }
    bool Changed(const DrawContext& context) const {
        if (context.renderer != renderer_ || context.sink != sink_) return true;
        for (int n = 0; n < DrawContext::MaxImages; ++n)
            if (context.LookupImage(n) != images_[n]) return true;
        return false;
    }

private:
    IHostRenderer* renderer_;
    IHotZoneSink* sink_;
    IHostImage* images_[DrawContext::MaxImages];
};

// The list lines drawn by DrawAt record into, reserved when the module loads so that drawing
// allocates nothing (a line wider than 256 calls grows it once, and it keeps the room); a line drawn
// from inside another's callback gets a list of its own.
struct SharedCalls {
    SharedCalls() { calls.Reserve(256); }
    FrameCalls calls;
};
SharedCalls sharedCalls;

} // namespace

int CRichLine::ClassifyRect(const RECT& clip, const RECT& box) {
    if (box.left > clip.right || box.right < clip.left || box.bottom < clip.top || box.top > clip.bottom) return -1;
    return WhollyInside(box, LineClip{clip.left, clip.top, clip.right, clip.bottom}) ? 1 : 0;
}

DrawPoint CRichLine::DrawAt(void* target, const DrawContext& context, int x, int y) {
    const RECT clip = clip_ ? *clip_ : RECT{0, 0, platform::ScreenWidth(), platform::ScreenHeight()};
    clip_ = nullptr; // the clip serves this one call only
    FrameCalls nested;
    FrameCalls* calls = &sharedCalls.calls;
    if (!calls->Begin()) {
        calls = &nested;
        calls->Begin();
    }
    const RecordedContext recorded(context);
    const int next = DrawInside(*calls, context, x, y, clip);
    calls->Replay(context.renderer, context.sink, target, [&] { return recorded.Changed(context); });
    return DrawPoint{x, next};
}

// The list of the texts made for drawing, one per run, each empty until made; false when memory runs out.
bool CRichLine::MakeDrawnTexts() {
    const int count = runs_->count;
    void* at = block_recycler::TakePlain(block_recycler::PlainSize(count * static_cast<int>(sizeof(CString))));
    if (!at) return false;
    drawn_ = static_cast<CString*>(at);
    for (int n = 0; n < count; ++n)
        new (&drawn_[n]) CString;
    return true;
}

// The text made for drawing run into text: a block of its own (the line's whole text when the run is
// all of it), made at the first draw and kept; empty when memory runs out.
const CString& CRichLine::MakeDrawnText(const RunRecord& run, CString& text) {
    if (text.IsEmpty()) {
        if (run.offset == 0 && run.length == parsedText_.GetLength())
            text = parsedText_;
        else if (char* out = block_recycler::Rewrite(text, run.length))
            CopyPiece(out, parsedText_.GetString() + run.offset, run.length);
    }
    return text;
}

// The text to record for run, drawn its kept text: made first if the run has bytes and none is made
// yet; null when there is nothing to draw (a run without bytes, or no memory for its text).
inline const CString* CRichLine::DrawnText(CString& drawn, const RunRecord& run) {
    if (!drawn.IsEmpty()) return &drawn;
    if (run.length == 0) return nullptr;
    const CString& made = MakeDrawnText(run, drawn);
    return made.IsEmpty() ? nullptr : &made;
}

// One run inside the clip, its row's top at top and the line's origin at x (the run's first cell's left
// edge is x + its column's pixels; an image's box starts 2 pixels right and 3 up of that); inside the
// clip, so in the int range. The left edge is worked out after the text is looked up, so that it
// needs no register across the call that makes a text. Each kind works
// out only what its calls need. Kinds are tested in the order of how often lines hold them: text,
// then link, then image. An empty text or link run (a cut in a row's last cell can leave one) draws
// nothing and gets no zone. Both: the context has a renderer and a sink (renderer and sink are not
// read), the usual case, compiled apart from the others.
template <class Out, bool Both>
inline void CRichLine::RecordRun(Out& out, const DrawContext& context, bool renderer, bool sink, const RunRecord& run,
                                 CString& drawn, int x, int top) {
    if (Both) renderer = sink = true;
    const uint32_t kind = run.KindBits();
    if (kind == RunRecord::KindBitsOf(KindText)) {
        if (!renderer) return;
        if (const CString* text = DrawnText(drawn, run))
            out.Text(*text, CellLeft(x, run), top, static_cast<uint32_t>(run.Colour()), 0);
    } else if (kind == RunRecord::KindBitsOf(KindLink)) {
        const CString* text = nullptr;
        if (renderer) {
            text = DrawnText(drawn, run);
            if (!text) return;
        } else if (run.length == 0) {
            return;
        }
        const int left = CellLeft(x, run);
        const int width = run.length * CharWidth;
        // The underline goes where the text went, 6 pixels above the box's bottom.
        const int underline = top + RowHeight - 6;
        const int32_t id = run.extra;
        if (renderer) {
            if (sink) {
                // Text, underline and zone as one recorded call (the usual case; see FrameCalls::Link).
                out.Link(*text, left, top, width, RowHeight, static_cast<uint32_t>(run.Colour()), underline,
                         UnderlineColour, context.linkOwnerId, id);
                return;
            }
            out.Text(*text, left, top, static_cast<uint32_t>(run.Colour()), 0);
            out.Line(left, underline, left + width, underline, UnderlineColour, 1);
        }
        if (sink) out.Zone(left, top, width, RowHeight, context.linkOwnerId, id);
    } else if (kind == RunRecord::KindBitsOf(KindImage)) {
        if (IHostImage* image = context.LookupImage(run.Image())) out.Image(image, CellLeft(x, run, 2), top - 3, 0);
    }
}

// The runs of a line wholly inside the clip, its origin at (x, y): no test per run (every box is
// inside the clip, so in the int range).
template <class Out, bool Both>
void CRichLine::RecordAllRuns(Out& out, const DrawContext& context, bool renderer, bool sink, int x, int y) {
    const RunRecord* run = runs_->Records();
    const RunRecord* const end = run + runs_->count;
    CString* drawn = drawn_;
    RowTop rows = RowTop::At(y, *run);
    for (; run != end; ++run, ++drawn)
        RecordRun<Out, Both>(out, context, renderer, sink, *run, *drawn, x, rows.Enter(*run));
}

int CRichLine::DrawInside(FrameCalls& out, const DrawContext& context, int x, int y, const RECT& clip) {
    if (!runs_) return y;
    // Without memory for the list of texts, the line draws nothing but tells where the next one goes.
    if (!drawn_ && !MakeDrawnTexts()) return SaturateToInt(int64_t{y} + originY_ + runBounds_.bottom);
    const RunRecord* runs = runs_->Records();
    CString* drawn = drawn_;
    const int count = runs_->count;
    // Who the calls go to, read once a line rather than once a run.
    const bool renderer = context.renderer != nullptr, sink = context.sink != nullptr;
    // The runs' boxes with the line's origin, relative to (x, y).
    const int64_t wideX = int64_t{x} + originX_, wideY = int64_t{y} + originY_;
    if (BoundsInside(runBounds_, clip, wideX, wideY)) {
        // A line wholly inside the clip (most lines of a frame) needs no test per run. With a renderer
        // and a sink, each run records one call at most: when the list has room for them all, they
        // are written without a check each.
        const int atX = static_cast<int>(wideX), atY = static_cast<int>(wideY);
        if (renderer && sink && out.Room(static_cast<size_t>(count))) {
            FrameCalls::Writer writer(out);
            RecordAllRuns<FrameCalls::Writer, true>(writer, context, true, true, atX, atY);
        } else {
            RecordAllRuns<FrameCalls, false>(out, context, renderer, sink, atX, atY);
        }
    } else {
        const LineClip moved{int64_t{clip.left} - wideX, int64_t{clip.top} - wideY, int64_t{clip.right} - wideX,
                             int64_t{clip.bottom} - wideY};
        RowTop rows = RowTop::At(0, runs[0]); // relative to wideY
        for (int k = 0; k < count; ++k) {
            const int rowTop = rows.Enter(runs[k]);
            const RECT box = RunBox(runs[k], 0, rowTop);
            // Runs are in row order and every run ends at its row's bottom (an image too), so no run
            // after one that ends below the clip ends inside it.
            if (box.bottom > moved.bottom) break;
            if (WhollyInside(box, moved))
                RecordRun<FrameCalls, false>(out, context, renderer, sink, runs[k], drawn[k], WrapToInt(wideX),
                                             static_cast<int>(wideY + rowTop));
        }
    }
    return SaturateToInt(wideY + runBounds_.bottom);
}
