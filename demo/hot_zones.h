// HotZones: the host's IHotZoneSink. The zones a frame's Paint calls report are collected while the
// frame is drawn; when the frame ends they replace the previous frame's, and clicks until the next
// frame end are hit-tested against them.
#pragma once

#include <cstdint>
#include <vector>

#include "roompanels/roompanels.h"

namespace demo {

struct HotZone {
    int left, top, width, height;
    int ownerId;
    intptr_t payload;
};

class HotZones final : public IHotZoneSink {
public:
    void AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) override;

    // Starts collecting a new frame's zones.
    void BeginFrame() { pending_.clear(); }
    // The collected zones become the ones clicks are tested against.
    void EndFrame() { current_.swap(pending_); }
    // The zone under (x, y): the last one added wins where zones overlap. Null for none.
    const HotZone* HitTest(int x, int y) const;
    const std::vector<HotZone>& Current() const { return current_; }

private:
    std::vector<HotZone> pending_;
    std::vector<HotZone> current_;
};

} // namespace demo
