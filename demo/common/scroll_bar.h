// ScrollBar: the host's own scroll bar beside the chat history, shared by the Linux demo and the Win32
// sample host (header-only, without the C++ library). The panel is told the track once (SetTrackRect)
// and the thumb's y while the user drags it (SetThumbPos), and the bar jumps to the bottom whenever a
// history line arrives, as the panel's view does.
//
// The panel does not report its scroll position, so after wheel steps the bar only estimates where
// the view is (one step per history line).
//
// Include it after the component's header (RECT, IChatPanel). Draw takes any painter with
// FillBox(left, top, width, height, argb) and FrameBox(...) .
#pragma once

class ScrollBar {
public:
    ScrollBar(const RECT& track, int thumbHeight) : track_(track), thumbHeight_(thumbHeight), thumbY_(track.bottom) {}

    void Attach(IChatPanel* panel) {
        panel_ = panel;
        if (panel_) panel_->SetTrackRect(&track_);
    }
    // A history line was added: thumb to the bottom.
    void JumpToBottom() { thumbY_ = track_.bottom; }
    void Reset() { thumbY_ = track_.bottom; }

    // A wheel step over the chat panel, with the number of history lines.
    void Step(bool up, int historyLines) {
        const int span = track_.bottom - track_.top;
        const int rows = historyLines > 1 ? historyLines : 1;
        int step = span / rows;
        if (step < 1) step = 1;
        thumbY_ += up ? -step : step;
        if (thumbY_ < track_.top) thumbY_ = track_.top;
        if (thumbY_ > track_.bottom) thumbY_ = track_.bottom;
    }

    // Pointer handling, in window coordinates; true when the event belonged to the bar.
    bool MouseDown(int x, int y) {
        if (x < track_.left || x >= track_.right || y < track_.top || y >= track_.bottom) return false;
        const int top = ThumbTop();
        dragging_ = true;
        // Grabbing the thumb keeps the grab point under the pointer; a click on the track jumps there.
        grab_ = (y >= top && y < top + thumbHeight_) ? y - top : thumbHeight_ / 2;
        MouseMove(y);
        return true;
    }
    bool MouseMove(int y) {
        if (!dragging_) return false;
        const int span = track_.bottom - track_.top;
        const int travel = span - thumbHeight_;
        if (travel <= 0) return true;
        const int top = y - grab_ - track_.top;
        DragTo(track_.top + top * span / travel);
        return true;
    }
    bool MouseUp() {
        const bool was = dragging_;
        dragging_ = false;
        return was;
    }
    bool Dragging() const { return dragging_; }

    // A whole drag of the thumb to y, as the pointer would do it.
    void DragThumbTo(int y) {
        const int top = ThumbTop();
        MouseDown((track_.left + track_.right) / 2, top + thumbHeight_ / 2);
        // The grab point is the thumb's middle: aim the middle at the y the thumb stands for.
        const int span = track_.bottom - track_.top;
        const int travel = span - thumbHeight_;
        if (span > 0) MouseMove(track_.top + (y - track_.top) * travel / span + thumbHeight_ / 2);
        MouseUp();
    }

    template <typename Painter> void Draw(Painter& painter) const {
        const int width = track_.right - track_.left;
        const int height = track_.bottom - track_.top;
        painter.FillBox(track_.left, track_.top, width, height, 0xFF10151E);
        painter.FrameBox(track_.left, track_.top, width, height, 0xFF3A4658);
        painter.FillBox(track_.left + 2, ThumbTop(), width - 4, thumbHeight_, dragging_ ? 0xFF9DB4D6 : 0xFF6F819E);
    }

private:
    void DragTo(int y) {
        if (y < track_.top) y = track_.top;
        if (y > track_.bottom) y = track_.bottom;
        thumbY_ = y;
        if (panel_) panel_->SetThumbPos(y);
    }
    int ThumbTop() const {
        // The thumb's y runs over the whole track; its box runs over the track less its own height.
        const int span = track_.bottom - track_.top;
        if (span <= 0) return track_.top;
        return track_.top + (thumbY_ - track_.top) * (span - thumbHeight_) / span;
    }

    RECT track_;
    int thumbHeight_;
    int thumbY_; // the y the panel was told, track top .. track bottom
    bool dragging_ = false;
    int grab_ = 0;
    IChatPanel* panel_ = nullptr;
};
