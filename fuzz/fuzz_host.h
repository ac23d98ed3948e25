// What the fuzz targets share: a reader that turns the fuzzer's bytes into values, a host that checks
// every call the component makes and keeps the zones of the last frames, a capture of the links the
// component asks the shell to open, and the check that stops the run on a broken invariant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "roompanels/roompanels.h"
#include "support/host_checks.h"
#include "support/recording_host.h"

// Stops the run with a message when an invariant does not hold; libFuzzer keeps the input.
#define FUZZ_CHECK(condition, ...)                                                                                     \
    do {                                                                                                               \
        if (!(condition)) FuzzFail(__FILE__, __LINE__, #condition, __VA_ARGS__);                                       \
    } while (0)
#if defined(__MINGW32__)
#define FUZZ_PRINTF_FORMAT gnu_printf // the C99 printf that __USE_MINGW_ANSI_STDIO selects
#else
#define FUZZ_PRINTF_FORMAT printf
#endif
[[noreturn]] void FuzzFail(const char* file, int line, const char* condition, const char* format, ...)
    __attribute__((format(FUZZ_PRINTF_FORMAT, 4, 5)));

// Reads values from the fuzzer's bytes; once they run out every value is 0 (or the range's low end).
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }
    size_t Remaining() const { return size_ - pos_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    bool Bool() { return Byte() & 1; }
    uint16_t U16() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    int32_t Raw32();
    // lo..hi inclusive.
    int Range(int lo, int hi);
    // Mostly small values, sometimes the extremes of int32 or four raw bytes.
    int32_t Int();
    // Up to max bytes.
    std::vector<uint8_t> Bytes(size_t max);
    // Bytes up to a zero byte or max bytes, as a string without its terminator.
    std::string Text(size_t max);
    RECT Rect();

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

struct FuzzZone {
    int left, top, width, height, ownerId;
    intptr_t payload;
};

// Where a host callback came from, for hooks that call back into the component.
enum FuzzCallback { CallDrawText, CallImageDraw, CallAddZone, CallRect, CallListener, CallSwap, CallLoadImage };

// The tests' recording host with its checks on every call (HostChecker: no image drawn or handed back
// after it was handed back, every load handed back once, the calls' fixed values), only counting, and
// the targets' own checks and records in its hook. Images are freed when handed back, so a draw of a
// released image is a use after free that AddressSanitizer reports. Zones of the current frame and a
// bounded number of older ones are kept for link clicks and pointer events.
class FuzzHost final : public RecordingHost {
public:
    FuzzHost();

    // Starts a new frame: the current zones become old ones.
    void NewFrame();
    // Loads not yet handed back.
    size_t LiveImages() const { return static_cast<size_t>(checker_.OutstandingLoads()); }

    // Set here and inherited: failLoadMask (bit i: the i-th LoadImage, mod 8, returns null) and
    // shareImages (LoadImage of a path loaded already returns the same image, counted).
    // Called at the end of every callback (with where it came from), while the component waits.
    void (*hook)(void* context, FuzzCallback where) = nullptr;
    void* hookContext = nullptr;
    void Hook(FuzzCallback where) {
        if (hook) hook(hookContext, where);
    }
    void* expectedTarget = nullptr;
    std::vector<FuzzZone> zones;    // this frame's
    std::vector<FuzzZone> oldZones; // earlier frames', most recent last, bounded
    bool recordTexts = false;
    std::vector<std::string> texts; // this frame's DrawText texts, when recordTexts
    int textsDrawn = 0;             // this frame's DrawText calls, recorded or not
    std::vector<int> highlightTops; // this frame's HighlightRect tops
    struct Underline {
        int x1, y, x2;
        bool operator==(const Underline& o) const { return x1 == o.x1 && y == o.y && x2 == o.x2; }
    };
    std::vector<Underline> underlines; // this frame's DrawLine calls
    int loads = 0;
    int lines = 0;
    int imageDraws = 0; // this frame's, of every image this host loaded

private:
    void OnCall(const HostCall& call);
    HostChecker checker_;
};

// Replaces the shell opener with a check: every opened target is a zero-terminated text that begins
// with "http://" or "https://" (letters in any case). Returns how many links were opened so far.
void InstallShellCapture();
int OpenedLinkCount();
bool IsWebTarget(const char* target);

// A PlayerInfo from the fuzzer's bytes: any id (small mostly), any name bytes, terminator or not.
PlayerInfo ReadPlayer(FuzzInput& in);
