// Drawing a laid-out line through the DrawRegistry: text and link runs as text, images through the
// registered images, link runs with an underline and a hot zone. Only runs wholly inside the clip are
// drawn. Nothing here allocates: texts go to the renderer as shared copies.
#include <cstdint>

#include "boundary/draw_registry.h"
#include "common/int_range.h"
#include "platform/platform.h"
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

// The box of RunBounds moved by (x, y) lies wholly inside clip: the moved edges are formed wide, and
// the box's left edge never lies right of its right one nor its top below its bottom, so each edge
// needs one compare.
inline bool BoundsInside(const RECT& bounds, const RECT& clip, int x, int y) {
    const int64_t wideX = x, wideY = y;
    return wideX + bounds.left >= clip.left && wideX + bounds.right <= clip.right && wideY + bounds.top >= clip.top &&
           wideY + bounds.bottom <= clip.bottom;
}

// A text or link run's text: false when there is none (a cut in a row's last cell can leave an empty
// run, which draws nothing and gets no zone).
inline bool DrawRunText(const DrawContext& drawing, const RichSegment& run, void* target, int atX, int atY) {
    if (run.text.IsEmpty()) return false;
    if (IHostRenderer* renderer = drawing.renderer)
        renderer->DrawText(target, MakeTextArg(run.text), atX, atY, static_cast<uint32_t>(run.colour), 0);
    return true;
}

// One run inside the clip, drawn at the line's origin (x, y); inside the clip, so in the int range.
// Kinds are tested in the order of how often lines hold them: text, then link, then image. Each case
// forms the run's position as it calls, so that only a link keeps one across its calls.
inline void DrawRun(const DrawContext& drawing, const RichSegment& run, void* target, int x, int y) {
    const int kind = run.kind;
    if (kind == KindText) {
        DrawRunText(drawing, run, target, run.box.left + x, run.box.top + y);
    } else if (kind == KindLink) {
        // The underline goes where the text went; the run is read again after the call, as a callback
        // may have changed it.
        const int atX = run.box.left + x, atY = run.box.top + y;
        const int atBottom = run.box.bottom + y, atRight = run.box.right + x;
        if (!DrawRunText(drawing, run, target, atX, atY) || run.kind != KindLink) return;
        if (IHostRenderer* renderer = drawing.renderer)
            renderer->DrawLine(target, atX, atBottom - 6, atRight, atBottom - 6, UnderlineColour, 1);
        if (IHotZoneSink* sink = drawing.sink)
            sink->AddZone(atX, atY, run.box.right - run.box.left, run.box.bottom - run.box.top, drawing.linkOwnerId,
                          run.linkId);
    } else if (kind == KindImage) {
        if (IHostImage* image = drawing.LookupImage(run.image))
            image->Draw(target, run.box.left + x, run.box.top + y, 0);
    }
}

} // namespace

const RECT& CRichLine::RunBounds() {
    if (boundsSerial_ != layoutSerial_) {
        RECT b = {0, 0, 0, 0};
        if (segments_) b = RECT{segments_->box.left, segments_->box.top, segments_->box.left, segments_->box.top};
        const auto take = [](decltype(b.left) edge, decltype(b.left)& low, decltype(b.left)& high) {
            if (edge < low) low = edge;
            if (edge > high) high = edge;
        };
        for (const RichSegment* run = segments_; run; run = run->next) {
            // Every edge: an image of negative width has its right edge left of its left one.
            take(run->box.left, b.left, b.right);
            take(run->box.right, b.left, b.right);
            take(run->box.top, b.top, b.bottom);
            take(run->box.bottom, b.top, b.bottom);
        }
        runBounds_ = b;
        boundsSerial_ = layoutSerial_;
    }
    return runBounds_;
}

int CRichLine::ClassifyRect(const RECT& clip, const RECT& box) {
    if (box.left > clip.right || box.right < clip.left || box.bottom < clip.top || box.top > clip.bottom) return -1;
    return WhollyInside(box, LineClip{clip.left, clip.top, clip.right, clip.bottom}) ? 1 : 0;
}

DrawPoint CRichLine::DrawAt(void* target, int x, int y) {
    // Copied: the clip SetClip gave may change in a callback, and the drawing reads it as it goes.
    const RECT clip = clip_ ? *clip_ : RECT{0, 0, platform::ScreenWidth(), platform::ScreenHeight()};
    clip_ = nullptr; // the clip serves this one call only
    return DrawPoint{x, DrawInside(target, x, y, clip)};
}

int CRichLine::DrawInside(void* target, int x, int y, const RECT& clip) {
    // Looked up once: which context is in use does not change across a host call, but what it holds
    // may (a callback may initialise or release the panel), so its fields are read at each call.
    const DrawContext& drawing = DrawRegistry::Drawing();
    const RichSegment* run = segments_;
    // A line wholly inside the clip (most lines of a frame) needs no test per run, as long as no
    // callback changes its runs; from a change on, each run is tested.
    if (run && BoundsInside(RunBounds(), clip, x, y)) {
        const unsigned long long serial = layoutSerial_;
        do {
            DrawRun(drawing, *run, target, x, y);
            run = run->next;
        } while (run && layoutSerial_ == serial);
    }
    if (run) {
        const LineClip moved{int64_t{clip.left} - x, int64_t{clip.top} - y, int64_t{clip.right} - x,
                             int64_t{clip.bottom} - y};
        for (; run; run = run->next) {
            // Runs are in row order and every run ends at its row's bottom (an image too), so no run
            // after one that ends below the clip ends inside it.
            if (run->box.bottom > moved.bottom) break;
            if (WhollyInside(run->box, moved)) DrawRun(drawing, *run, target, x, y);
        }
    }
    if (!last_) return y;
    return SaturateToInt(int64_t{y} + last_->box.bottom);
}
