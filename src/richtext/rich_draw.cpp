// Drawing a laid-out line through the DrawRegistry: text and link runs as text, images through the
// registered images, link runs with an underline and a hot zone. Only runs wholly inside the clip are
// drawn. Nothing here allocates: texts go to the renderer as shared copies.
#include <cstdint>
#include <limits>

#include "boundary/draw_registry.h"
#include "common/int_range.h"
#include "platform/platform.h"
#include "richtext/rich_line.h"

namespace {
constexpr int64_t IntMin = std::numeric_limits<int>::min();
constexpr int64_t IntMax = std::numeric_limits<int>::max();

} // namespace

int CRichLine::ClassifyRect(const RECT& clip, const RECT& box) {
    if (box.left > clip.right || box.right < clip.left || box.bottom < clip.top || box.top > clip.bottom) return -1;
    if (box.left < clip.left || box.right > clip.right || box.top < clip.top || box.bottom > clip.bottom) return 0;
    return 1;
}

DrawPoint CRichLine::DrawAt(void* target, int x, int y) {
    RECT clip;
    if (clip_)
        clip = *clip_;
    else
        clip = RECT{0, 0, platform::ScreenWidth(), platform::ScreenHeight()};
    clip_ = nullptr; // the clip serves this one call only

    for (RichSegment* run = segments_; run; run = run->next) {
        // The moved box is computed wide: a host may draw at any position, and a box that leaves the
        // int range lies outside every clip.
        const int64_t left = int64_t{run->box.left} + x, right = int64_t{run->box.right} + x;
        const int64_t top = int64_t{run->box.top} + y, bottom = int64_t{run->box.bottom} + y;
        if (left < IntMin || top < IntMin || right > IntMax || bottom > IntMax) continue;
        const RECT r{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
        if (ClassifyRect(clip, r) != 1) continue;
        // An empty text or link run (left by a cut in a row's last cell) draws nothing and gets no zone.
        if ((run->kind == KindText || run->kind == KindLink) && run->text.IsEmpty()) continue;
        if (run->kind == KindText || run->kind == KindLink) DrawRunText(target, run->text, r.left, r.top, run->colour);
        if (run->kind == KindImage) DrawImage(target, r.left, r.top, run->image);
        if (run->kind == KindLink) {
            if (IHostRenderer* renderer = DrawRegistry::Renderer())
                renderer->DrawLine(target, r.left, r.bottom - 6, r.right, r.bottom - 6, UnderlineColour, 1);
            if (IHotZoneSink* sink = DrawRegistry::HotZoneSink())
                sink->AddZone(r.left, r.top, run->box.right - run->box.left, run->box.bottom - run->box.top,
                              DrawRegistry::LinkOwnerId(), run->linkId);
        }
    }
    if (!last_) return DrawPoint{x, y};
    return DrawPoint{x, SaturateToInt(int64_t{y} + last_->box.bottom)};
}

void CRichLine::DrawRunText(void* target, const CString& text, int x, int y, int colour) {
    if (IHostRenderer* renderer = DrawRegistry::Renderer())
        renderer->DrawText(target, MakeTextArg(text), x, y, static_cast<uint32_t>(colour), 0);
}

void CRichLine::DrawImage(void* target, int x, int y, int index) {
    // LookupImage applies the rule: 0..15, below the registered count, and not an empty entry.
    if (IHostImage* image = DrawRegistry::LookupImage(index)) image->Draw(target, x, y, 0);
}
