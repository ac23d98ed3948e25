// A host for benchmarks whose calls do nothing but count: renderer, images, hot-zone sink and chat
// listener. Counting keeps the component's calls honest (nothing can be optimised away) and gives the
// host calls per frame.
#pragma once

#include <cstdint>

#include "roompanels/roompanels.h"

struct HostCallCounts {
    long long loadImage = 0;
    long long releaseImage = 0;
    long long drawText = 0;
    long long drawTextBytes = 0;
    long long drawLine = 0;
    long long highlightRect = 0;
    long long shadeRect = 0;
    long long imageDraw = 0;
    long long addZone = 0;
    long long onUserChat = 0;
    long long onUserChatShown = 0;
    long long onSystemNotice = 0;

    // Calls into the drawing interfaces (renderer, images, sink) made while painting.
    long long PaintCalls() const { return drawText + drawLine + highlightRect + shadeRect + imageDraw + addZone; }
};

class NullImage final : public IHostImage {
public:
    void Draw(void* target, int x, int y, int flags) override;
    HostCallCounts* counts = nullptr;
};

class NullHost final : public IHostRenderer, public IHotZoneSink, public IChatListener {
public:
    enum : int { MaxImages = 16 };

    NullHost();
    NullHost(const NullHost&) = delete;
    NullHost& operator=(const NullHost&) = delete;

    IHostImage* LoadImage(const char* path) override;
    void ReleaseImage(IHostImage** image) override;
    void DrawText(void* target, CStringArg text, int x, int y, uint32_t colour, int flags) override;
    void DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) override;
    void HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) override;
    void ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) override;

    void AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) override;

    void OnUserChat(int id, const char* text) override;
    void OnUserChatShown(int id) override;
    void OnSystemNotice(const char* text) override;

    HostCallCounts counts;

private:
    NullImage images_[MaxImages];
    int nextImage_ = 0;
};
