#include "boundary/draw_registry.h"

namespace DrawRegistry {

namespace {
struct State {
    IHostRenderer* renderer = nullptr;
    IHotZoneSink* sink = nullptr;
    int linkOwnerId = 0;
    IHostImage* images[MaxImages] = {};
    bool vacant[MaxImages] = {}; // taken out by UnregisterImages
    int imageCount = 0;
};
State state;
} // namespace

void SetRenderer(IHostRenderer* renderer) { state.renderer = renderer; }
void SetHotZoneSink(IHotZoneSink* sink) { state.sink = sink; }
void SetLinkOwnerId(int id) { state.linkOwnerId = id; }
IHostRenderer* Renderer() { return state.renderer; }
IHotZoneSink* HotZoneSink() { return state.sink; }
int LinkOwnerId() { return state.linkOwnerId; }

int RegisterImage(IHostImage* image) {
    if (state.imageCount >= MaxImages) return -1;
    const int n = state.imageCount++;
    state.images[n] = image;
    state.vacant[n] = false;
    return n;
}

void UnregisterImages(int first, int count) {
    if (count <= 0) return;
    // Only numbers in use are visited, and first + count is never formed: it may overflow.
    for (int n = first < 0 ? 0 : first; n < state.imageCount; ++n) {
        if (static_cast<long long>(n) - first >= count) break;
        state.images[n] = nullptr;
        state.vacant[n] = true;
    }
    while (state.imageCount > 0 && state.vacant[state.imageCount - 1]) {
        --state.imageCount;
        state.vacant[state.imageCount] = false;
    }
}

int ImageCount() { return state.imageCount; }

IHostImage* LookupImage(int n) {
    if (n < 0 || n >= MaxImages || n >= state.imageCount) return nullptr;
    return state.images[n];
}

void ResetForTesting() { state = State(); }

} // namespace DrawRegistry
