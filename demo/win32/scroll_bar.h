// ScrollBar: the host's own scroll bar beside the chat history. The panel is told the track once
// (SetTrackRect) and the thumb's y while the user drags it (SetThumbPos); the bar jumps to the bottom
// whenever a history line arrives, as the panel's view does.
//
// The panel does not report its scroll position, so after wheel steps the bar only estimates where
// the view is (one step per history line).
#pragma once

#include "host.h"

class GdiRenderer;

class ScrollBar {
public:
    ScrollBar(const RECT& track, int thumbHeight) : track_(track), thumbHeight_(thumbHeight), thumbY_(track.bottom) {}

    void Attach(IChatPanel* panel);
    void JumpToBottom() { thumbY_ = track_.bottom; }
    // A wheel step over the chat panel, with the number of history lines.
    void Step(bool up, int historyLines);
    // Pointer handling, in window coordinates; true when the event belonged to the bar.
    bool MouseDown(int x, int y);
    bool MouseMove(int y);
    bool MouseUp();
    bool Dragging() const { return dragging_; }
    // A whole drag of the thumb to y, as the pointer would do it.
    void DragThumbTo(int y);
    void Reset() { thumbY_ = track_.bottom; }

    void Draw(GdiRenderer& renderer) const;

private:
    void DragTo(int y);
    int ThumbTop() const;

    RECT track_;
    int thumbHeight_;
    int thumbY_; // the y the panel was told, track top .. track bottom
    bool dragging_ = false;
    int grab_ = 0;
    IChatPanel* panel_ = nullptr;
};
