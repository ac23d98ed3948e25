// HotZones: the host's IHotZoneSink. The zones a frame's Paint calls report are collected while the
// frame is drawn; when the frame ends they replace the previous frame's, and clicks until the next
// frame end are tested against them.
#pragma once

#include "host.h"

struct HotZone {
    int left, top, width, height;
    int ownerId;
    intptr_t payload;
};

class HotZones final : public IHotZoneSink {
public:
    void AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) override;

    // Starts collecting a new frame's zones.
    void BeginFrame() { pendingCount_ = 0; }
    // The collected zones become the ones clicks are tested against.
    void EndFrame();
    // The zone under (x, y): the last one added wins where zones overlap. Null for none.
    const HotZone* HitTest(int x, int y) const;
    int Count() const { return currentCount_; }

private:
    // More than two panels' worth: 25 chat rows of several links each and the list's rows. Zones past
    // the bound are not clickable.
    static constexpr int MaxZones = 512;

    HotZone pending_[MaxZones];
    HotZone current_[MaxZones];
    int pendingCount_ = 0;
    int currentCount_ = 0;
};
