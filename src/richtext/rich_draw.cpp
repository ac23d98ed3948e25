// Drawing a laid-out line: text and link runs as text, images through the context's image table, link
// runs with an underline and a hot zone. Only runs wholly inside the clip are drawn. A line records
// its calls into a frame's list (common/frame_calls.h) and calls nothing itself, so no callback can
// change its runs while they are walked. Nothing here allocates: texts are recorded as references.
#include <cstdint>

#include "common/frame_calls.h"
#include "common/int_range.h"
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

// The box of RunBounds moved by (x, y) lies wholly inside clip: the moved edges are formed wide, and
// the box's left edge never lies right of its right one nor its top below its bottom, so each edge
// needs one compare.
inline bool BoundsInside(const RECT& bounds, const RECT& clip, int x, int y) {
    const int64_t wideX = x, wideY = y;
    return wideX + bounds.left >= clip.left && wideX + bounds.right <= clip.right && wideY + bounds.top >= clip.top &&
           wideY + bounds.bottom <= clip.bottom;
}

// Who a line's calls go to, read once a line rather than once a run (each text recorded writes a
// reference count, after which the context would be read again): about 35 instructions a chat frame.
struct Callees {
    explicit Callees(const DrawContext& context)
        : renderer(context.renderer != nullptr), sink(context.sink != nullptr) {}
    bool renderer, sink;
};

// One run inside the clip, recorded at the line's origin (x, y); inside the clip, so in the int range.
// Kinds are tested in the order of how often lines hold them: text, then link, then image. An empty
// text or link run (a cut in a row's last cell can leave one) draws nothing and gets no zone.
inline void RecordRun(FrameCalls& out, const DrawContext& context, Callees callees, const RichSegment& run, int x,
                      int y) {
    const int kind = run.kind;
    if (kind == KindText) {
        if (callees.renderer && !run.text.IsEmpty())
            out.Text(run.text, run.box.left + x, run.box.top + y, static_cast<uint32_t>(run.colour), 0);
    } else if (kind == KindLink) {
        if (run.text.IsEmpty()) return;
        const int atX = run.box.left + x, atY = run.box.top + y;
        const int width = run.box.right - run.box.left, height = run.box.bottom - run.box.top;
        // The underline goes where the text went, 6 pixels above the box's bottom.
        const int underline = run.box.bottom + y - 6;
        if (callees.renderer && callees.sink) {
            // Text, underline and zone as one recorded call (the usual case; see FrameCalls::Link).
            out.Link(run.text, atX, atY, width, height, static_cast<uint32_t>(run.colour), underline, UnderlineColour,
                     context.linkOwnerId, run.linkId);
            return;
        }
        if (callees.renderer) {
            out.Text(run.text, atX, atY, static_cast<uint32_t>(run.colour), 0);
            out.Line(atX, underline, run.box.right + x, underline, UnderlineColour, 1);
        }
        if (callees.sink) out.Zone(atX, atY, width, height, context.linkOwnerId, run.linkId);
    } else if (kind == KindImage) {
        if (IHostImage* image = context.LookupImage(run.image)) out.Image(image, run.box.left + x, run.box.top + y, 0);
    }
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

int CRichLine::DrawInside(FrameCalls& out, const DrawContext& context, int x, int y, const RECT& clip) {
    const RichSegment* run = segments_;
    const Callees callees(context);
    // A line wholly inside the clip (most lines of a frame) needs no test per run.
    if (run && BoundsInside(RunBounds(), clip, x, y)) {
        for (; run; run = run->next)
            RecordRun(out, context, callees, *run, x, y);
    } else if (run) {
        const LineClip moved{int64_t{clip.left} - x, int64_t{clip.top} - y, int64_t{clip.right} - x,
                             int64_t{clip.bottom} - y};
        for (; run; run = run->next) {
            // Runs are in row order and every run ends at its row's bottom (an image too), so no run
            // after one that ends below the clip ends inside it.
            if (run->box.bottom > moved.bottom) break;
            if (WhollyInside(run->box, moved)) RecordRun(out, context, callees, *run, x, y);
        }
    }
    if (!last_) return y;
    return SaturateToInt(int64_t{y} + last_->box.bottom);
}
