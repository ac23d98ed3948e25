#include "richtext/draw_context.h"

int DrawContext::RegisterImage(IHostImage* image) {
    if (imageCount_ >= MaxImages) return -1;
    const int n = imageCount_++;
    images_[n] = image;
    vacant_[n] = false;
    return n;
}

void DrawContext::UnregisterImages(int first, int count) {
    if (count <= 0) return;
    // Only numbers in use are visited, and first + count is never formed: it may overflow.
    for (int n = first < 0 ? 0 : first; n < imageCount_; ++n) {
        if (static_cast<long long>(n) - first >= count) break;
        images_[n] = nullptr;
        vacant_[n] = true;
    }
    while (imageCount_ > 0 && vacant_[imageCount_ - 1]) {
        --imageCount_;
        vacant_[imageCount_] = false;
    }
}
