#include "scroll_bar.h"

#include "gdi_renderer.h"

void ScrollBar::Attach(IChatPanel* panel) {
    panel_ = panel;
    if (panel_) panel_->SetTrackRect(&track_);
}

int ScrollBar::ThumbTop() const {
    // The thumb's y runs over the whole track; its box runs over the track less its own height.
    const int span = track_.bottom - track_.top;
    if (span <= 0) return track_.top;
    return track_.top + (thumbY_ - track_.top) * (span - thumbHeight_) / span;
}

void ScrollBar::DragTo(int y) {
    if (y < track_.top) y = track_.top;
    if (y > track_.bottom) y = track_.bottom;
    thumbY_ = y;
    if (panel_) panel_->SetThumbPos(y);
}

void ScrollBar::Step(bool up, int historyLines) {
    const int span = track_.bottom - track_.top;
    int step = span / (historyLines > 1 ? historyLines : 1);
    if (step < 1) step = 1;
    thumbY_ += up ? -step : step;
    if (thumbY_ < track_.top) thumbY_ = track_.top;
    if (thumbY_ > track_.bottom) thumbY_ = track_.bottom;
}

bool ScrollBar::MouseDown(int x, int y) {
    if (x < track_.left || x >= track_.right || y < track_.top || y >= track_.bottom) return false;
    const int top = ThumbTop();
    dragging_ = true;
    // Grabbing the thumb keeps the grab point under the pointer; a click on the track jumps there.
    grab_ = (y >= top && y < top + thumbHeight_) ? y - top : thumbHeight_ / 2;
    MouseMove(y);
    return true;
}

bool ScrollBar::MouseMove(int y) {
    if (!dragging_) return false;
    const int span = track_.bottom - track_.top;
    const int travel = span - thumbHeight_;
    if (travel <= 0) return true;
    DragTo(track_.top + (y - grab_ - track_.top) * span / travel);
    return true;
}

void ScrollBar::DragThumbTo(int y) {
    const int top = ThumbTop();
    MouseDown((track_.left + track_.right) / 2, top + thumbHeight_ / 2);
    // The grab point is the thumb's middle: aim the middle at the y the thumb stands for.
    const int span = track_.bottom - track_.top;
    const int travel = span - thumbHeight_;
    if (span > 0) MouseMove(track_.top + (y - track_.top) * travel / span + thumbHeight_ / 2);
    MouseUp();
}

bool ScrollBar::MouseUp() {
    const bool was = dragging_;
    dragging_ = false;
    return was;
}

void ScrollBar::Draw(GdiRenderer& renderer) const {
    const int width = track_.right - track_.left;
    const int height = track_.bottom - track_.top;
    renderer.FillBox(track_.left, track_.top, width, height, 0xFF10151E);
    renderer.FrameBox(track_.left, track_.top, width, height, 0xFF3A4658);
    renderer.FillBox(track_.left + 2, ThumbTop(), width - 4, thumbHeight_, dragging_ ? 0xFF9DB4D6 : 0xFF6F819E);
}
