// Host objects for tests: a renderer, its images and a hot-zone sink that record every call with its
// arguments in one log, so a test can assert the exact sequence a frame produces. NullHost does the
// same calls with no recording at all (for allocation counts and benchmarks).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "roompanels/roompanels.h"

struct HostCall {
    enum Op { LoadImage, ReleaseImage, DrawText, DrawLine, HighlightRect, ShadeRect, ImageDraw, AddZone };
    Op op = DrawText;

    HostCall() = default;
    explicit HostCall(Op o) : op(o) {}
    void* target = nullptr;
    std::string text;               // DrawText: the text; LoadImage: the path; ImageDraw/ReleaseImage: the image's path
    int a = 0, b = 0, c = 0, d = 0; // x, y (, x2, y2) or left, top, width, height
    uint32_t colour = 0;
    int last = 0; // DrawText flags, DrawLine width, Draw flags, AddZone owner id
    intptr_t payload = 0;

    bool operator==(const HostCall& o) const;
};
std::string Describe(const HostCall& call);
std::ostream& operator<<(std::ostream& out, const HostCall& call);

// Shorthands that build expected calls.
HostCall TextCall(const std::string& text, int x, int y, uint32_t colour, void* target = nullptr);
HostCall LineCall(int x1, int y1, int x2, int y2, uint32_t colour, void* target = nullptr);
HostCall HighlightCall(int left, int top, int width, int height, uint32_t colour, void* target = nullptr);
HostCall ShadeCall(int left, int top, int width, int height, uint32_t colour, void* target = nullptr);
HostCall ImageCall(const std::string& path, int x, int y, void* target = nullptr);
HostCall ZoneCall(int left, int top, int width, int height, int owner, intptr_t payload);

class RecordingHost;

class RecordingImage final : public IHostImage {
public:
    RecordingImage(RecordingHost* host, std::string path) : host_(host), path_(std::move(path)) {}
    void Draw(void* target, int x, int y, int flags) override;
    const std::string& Path() const { return path_; }

private:
    RecordingHost* host_;
    std::string path_;
};

// Renderer and sink in one object; both interfaces log into calls.
class RecordingHost : public IHostRenderer, public IHotZoneSink {
public:
    IHostImage* LoadImage(const char* path) override;
    void ReleaseImage(IHostImage** image) override;
    void DrawText(void* target, CStringArg text, int x, int y, uint32_t colour, int flags) override;
    void DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) override;
    void HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) override;
    void ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) override;
    void AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) override;

    IHostRenderer* Renderer() { return this; }
    IHotZoneSink* Sink() { return this; }

    // Paths whose image fails to load (LoadImage returns null); matched by suffix.
    std::vector<std::string> failingSuffixes;
    std::vector<HostCall> calls;
    // Calls so far, per operation (also those cleared from calls).
    long long counts[HostCall::AddZone + 1] = {};
    // Released images are freed (so drawing one afterwards is caught by a sanitizer).
    bool freeImagesOnRelease = false;
    // Called after every call has been recorded: a test host that re-enters the component.
    std::function<void(const HostCall&)> onCall;
    // Calls of one kind only.
    std::vector<HostCall> Only(HostCall::Op op) const;
    void ClearCalls() { calls.clear(); }
    // The image loaded from a path ending in suffix, or null.
    RecordingImage* ImageBySuffix(const std::string& suffix) const;
    int releasedCount = 0;

private:
    friend class RecordingImage;
    void Record(const HostCall& call);
    std::vector<std::unique_ptr<RecordingImage>> images_;
};

// A renderer, images and sink whose calls do nothing but count.
class NullHost : public IHostRenderer, public IHotZoneSink {
public:
    struct Image final : IHostImage {
        NullHost* host = nullptr;
        void Draw(void*, int, int, int) override { ++host->count; }
    };
    IHostImage* LoadImage(const char*) override;
    void ReleaseImage(IHostImage**) override { ++count; }
    void DrawText(void*, CStringArg text, int, int, uint32_t, int) override {
        TakeTextArg(text); // drops the reference the call carries
        ++count;
    }
    void DrawLine(void*, int, int, int, int, uint32_t, int) override { ++count; }
    void HighlightRect(void*, int, int, int, int, uint32_t) override { ++count; }
    void ShadeRect(void*, int, int, int, int, uint32_t) override { ++count; }
    void AddZone(int, int, int, int, int, intptr_t) override { ++count; }
    long long count = 0;

private:
    Image images_[8];
    int loaded_ = 0;
};

// Owns a panel pair and destroys it the way the platform's contract says (DestroyPanelPair).
struct PanelPairDeleter {
    void operator()(IPanelPair* panels) const { DestroyPanelPair(panels); }
};
using PanelPairPtr = std::unique_ptr<IPanelPair, PanelPairDeleter>;
