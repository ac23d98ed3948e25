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
    // Not compared by ==: the image (LoadImage's result, the image drawn, the one handed back), the
    // address of the component's variable that ReleaseImage got, and DrawText's bytes as handed over
    // (valid while onCall runs only, terminator included).
    const IHostImage* image = nullptr;
    IHostImage* const* variable = nullptr;
    const char* textData = nullptr;
    int textLength = 0;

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
    int Draws() const { return draws_; }

private:
    friend class RecordingHost;
    RecordingHost* host_;
    std::string path_;
    int loads_ = 1; // loads not handed back (more than one when the host shares images)
    int draws_ = 0;
};

// Renderer and sink in one object; both interfaces log into calls and count per operation. The one
// host double of the tests, benchmarks, fuzz targets and end-to-end session (public headers only).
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

    // Options.
    // Paths whose image fails to load (LoadImage returns null); matched by suffix.
    std::vector<std::string> failingSuffixes;
    // Bit i: LoadImage number i (counted from 0 over the host's life, modulo 8) returns null.
    unsigned failLoadMask = 0;
    // LoadImage of a path whose image is loaded already returns that image, counted; it is handed
    // back (and freed, with freeImagesOnRelease) when its last load is.
    bool shareImages = false;
    // false: ReleaseImage leaves the component's variable as it was (a host may, or may not, clear it).
    bool clearsVariable = true;
    // false: a logged DrawText carries its bytes in textData only, not copied into text (fast hosts).
    bool copyTexts = true;
    // false: calls are only counted, not logged (nor the paths and variables below), and a call
    // allocates nothing (allocation counts, benchmarks). onCall still runs when set, with the call
    // logged for it.
    bool keepCalls = true;
    // Released images are freed (so drawing one afterwards is caught by a sanitizer). Otherwise they
    // are kept until the host goes, so that a check can name a draw of one that was handed back.
    bool freeImagesOnRelease = false;
    // Called after every call has been recorded: a test host that re-enters the component.
    std::function<void(const HostCall&)> onCall;

    // What was seen.
    std::vector<HostCall> calls;
    // Calls so far, per operation (also those cleared from calls), and the bytes of all texts drawn.
    long long counts[HostCall::AddZone + 1] = {};
    long long textBytes = 0;
    long long Total() const;
    // Calls into the drawing interfaces (renderer, images, sink) that a paint makes.
    long long PaintCalls() const;
    std::vector<std::string> loadedPaths;   // every LoadImage path, in order (with keepCalls)
    std::vector<std::string> releasedPaths; // the path of every image handed back (with keepCalls)
    int emptyReleases = 0;                  // ReleaseImage calls on a variable that held no image
    int staleReleases = 0;                  // ReleaseImage of an image with no load left (or never loaded here)
    // With images kept after their release (freeImagesOnRelease false; with it, a sanitizer sees
    // these): draws of an image already handed back.
    int drawsAfterRelease = 0;
    std::vector<const void*> releaseVariables; // the address each ReleaseImage call was given (with keepCalls)

    // Helpers over calls.
    std::vector<HostCall> Only(HostCall::Op op) const;
    // The drawing calls only (text, line, highlight, shade, image draws), in order.
    std::vector<HostCall> Drawing() const;
    bool DrewTextContaining(const std::string& part) const;
    // Draws of images loaded from a path ending in suffix.
    int ImageDraws(const std::string& suffix) const;
    void ClearCalls() { calls.clear(); }
    // The image loaded from a path ending in suffix, or null.
    RecordingImage* ImageBySuffix(const std::string& suffix) const;
    // Loads of images not yet handed back.
    int LiveImages() const { return liveImages_; }
    int releasedCount = 0;

private:
    friend class RecordingImage;
    void Record(const HostCall& call);
    // The image this host made at that address and still holds (live, or kept after its release), or null.
    RecordingImage* Held(const IHostImage* image) const;
    // A drawing call of kind op when calls are only counted: counts it and returns true; the caller then
    // records nothing. Otherwise the caller records the call with RecordMade.
    bool OnlyCounted(HostCall::Op op) {
        if (Logging()) return false;
        ++counts[op];
        return true;
    }
    // Records the call that make builds. Kept out of line, so that a drawing call that is only counted
    // costs no more than the count (a benchmark's host measures what the component does, not the log).
    template <typename Make>
#if defined(__GNUC__)
    __attribute__((noinline, cold))
#endif
    void
    RecordMade(const Make& make) {
        Record(make());
    }
    bool Logging() const { return keepCalls || onCall; }
    // DrawText's logged form, out of line for the same reason; it takes the text's reference.
#if defined(__GNUC__)
    __attribute__((noinline, cold))
#endif
    void
    LogText(void* target, const CStringArg& textArg, int x, int y, uint32_t colour, int flags);
    std::vector<std::unique_ptr<RecordingImage>> images_;
    int liveImages_ = 0;
};

// A RecordingHost that only counts and frees what is handed back: for allocation counts and benchmarks,
// where a host that grew with every facade made would spread the component's blocks over more memory
// from one run to the next.
class NullHost : public RecordingHost {
public:
    NullHost() {
        keepCalls = false;
        freeImagesOnRelease = true;
    }
};

bool EndsWith(const std::string& s, const std::string& suffix);

// Owns a panel pair and destroys it the way the platform's contract says (DestroyPanelPair).
struct PanelPairDeleter {
    void operator()(IPanelPair* panels) const { DestroyPanelPair(panels); }
};
using PanelPairPtr = std::unique_ptr<IPanelPair, PanelPairDeleter>;
