// HotZones: the host's IHotZoneSink, shared by the Linux demo and the Win32 sample host (header-only,
// without the C++ library). The zones a frame's Paint calls report are collected while the frame is
// drawn; when the frame ends they replace the previous frame's, and clicks until the next frame end are
// hit-tested against them.
//
// Include it after the component's header (IHotZoneSink).
#pragma once

struct HotZone {
    int left, top, width, height;
    int ownerId;
    intptr_t payload;
};

class HotZones final : public IHotZoneSink {
public:
    // Zones with no area are never hit, so they are not kept.
    void AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) override {
        if (width <= 0 || height <= 0 || pendingCount_ == MaxZones) return;
        pending_[pendingCount_++] = HotZone{left, top, width, height, ownerId, payload};
    }

    // Starts collecting a new frame's zones.
    void BeginFrame() { pendingCount_ = 0; }
    // The collected zones become the ones clicks are tested against.
    void EndFrame() {
        for (int i = 0; i < pendingCount_; ++i)
            current_[i] = pending_[i];
        currentCount_ = pendingCount_;
    }
    // The zone under (x, y): the last one added wins where zones overlap. Null for none.
    const HotZone* HitTest(int x, int y) const {
        for (int i = currentCount_ - 1; i >= 0; --i) {
            const HotZone& z = current_[i];
            if (x >= z.left && x < z.left + z.width && y >= z.top && y < z.top + z.height) return &z;
        }
        return nullptr;
    }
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
