/*
 * Gathers a frame's zones in a pending list and publishes them together in EndFrame, so a hit test
 * between frames sees the last complete set.
 */
#include "hot_zones.h"

void HotZones::AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) {
    if (pendingCount_ == MaxZones) return;
    pending_[pendingCount_++] = HotZone{left, top, width, height, ownerId, payload};
}

void HotZones::EndFrame() {
    memcpy(current_, pending_, sizeof(HotZone) * static_cast<size_t>(pendingCount_));
    currentCount_ = pendingCount_;
}

const HotZone* HotZones::HitTest(int x, int y) const {
    // Backwards, so where zones overlap the one added last wins.
    for (int i = currentCount_ - 1; i >= 0; --i) {
        const HotZone& z = current_[i];
        if (x >= z.left && x < z.left + z.width && y >= z.top && y < z.top + z.height) return &z;
    }
    return nullptr;
}
