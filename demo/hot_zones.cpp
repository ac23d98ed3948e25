/*
 * Collects zones in pending_ and hit-tests those in current_, searching from the back so that a
 * later entry wins an overlap.
 */
#include "hot_zones.h"

namespace demo {

void HotZones::AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) {
    if (width <= 0 || height <= 0) return;
    pending_.push_back({left, top, width, height, ownerId, payload});
}

const HotZone* HotZones::HitTest(int x, int y) const {
    for (auto it = current_.rbegin(); it != current_.rend(); ++it) {
        // Right and bottom edges lie outside.
        if (x >= it->left && x < it->left + it->width && y >= it->top && y < it->top + it->height) return &*it;
    }
    return nullptr;
}

} // namespace demo
