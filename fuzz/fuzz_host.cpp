/*
 * Turns the fuzzer's bytes into values, checks the calls the component makes to its host, and
 * checks the link targets it hands to the shell. A FuzzInput moves one position forward through
 * its bytes, so the order of reads decides what an input means, and reordering them changes what
 * saved inputs do. Host calls reach OnCall, which checks first, then records, then runs the
 * target's hook. NewFrame goes before a paint, so that the per-frame records describe that paint
 * alone. A failed check ends in FuzzFail, which aborts the process.
 */
#include "fuzz_host.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/platform.h"

void FuzzFail(const char* file, int line, const char* condition, const char* format, ...) {
    std::fprintf(stderr, "\n*** invariant failed at %s:%d: %s\n*** ", file, line, condition);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fprintf(stderr, "\n");
    std::abort();
}

// ---- FuzzInput ---------------------------------------------------------------------------------

int32_t FuzzInput::Raw32() {
    // Built low byte first in an unsigned value, so that the top byte can be shifted into bit 31:
    // bytes 01 02 00 00 give 513.
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
}

int FuzzInput::Range(int lo, int hi) {
    // An empty or reversed range yields lo and consumes no input.
    if (hi <= lo) return lo;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo) + 1u;
    // Reads just as many bytes as the span needs. Range(-20, 900) has a span of 921 and so takes
    // two bytes; a raw 1000 leaves 79 after the modulo and gives 59.
    const uint32_t v = span <= 256 ? Byte() : (span <= 65536 ? U16() : static_cast<uint32_t>(Raw32()));
    return static_cast<int>(static_cast<int64_t>(lo) + v % span);
}

int32_t FuzzInput::Int() {
    // Three of the eight cases give small values and three give raw ones. On exhausted input the
    // selector is 0 and the result is -16.
    const uint8_t selector = Byte();
    switch (selector % 8) {
    case 0:
    case 1:
    case 2:
        return static_cast<int32_t>(Byte()) - 16; // -16..239
    case 3:
        return static_cast<int32_t>(U16()) - 2000; // -2000..63535
    case 4: {
        static const int32_t extremes[] = {std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::min() + 1,
                                           std::numeric_limits<int32_t>::max(),
                                           std::numeric_limits<int32_t>::max() - 1,
                                           -1,
                                           0,
                                           1,
                                           20,
                                           300,
                                           301,
                                           1200,
                                           80000726};
        // The index follows the table's size: with 12 entries, byte 13 picks entry 1. Adding an
        // entry changes which value an existing input selects.
        return extremes[Byte() % (sizeof(extremes) / sizeof(extremes[0]))];
    }
    default:
        return Raw32();
    }
}

std::vector<uint8_t> FuzzInput::Bytes(size_t max) {
    // The result is shorter than max when the input runs low, so callers must go by its size.
    size_t n = Remaining() < max ? Remaining() : max;
    std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return out;
}

std::string FuzzInput::Text(size_t max) {
    std::string out;
    while (out.size() < max && !Empty()) {
        const char c = static_cast<char>(Byte());
        // The zero byte is consumed but not stored. When max stops the loop first, the next byte
        // stays unread for the following value.
        if (c == '\0') break;
        out.push_back(c);
    }
    return out;
}

RECT FuzzInput::Rect() {
    RECT r;
    // Both branches can give a right edge left of the left one, or a bottom above the top; here
    // the four edges are unrelated.
    if (Bool()) {
        r.left = Int();
        r.top = Int();
        r.right = Int();
        r.bottom = Int();
    } else {
        // Ordinary panel geometry most of the time.
        r.left = Range(-50, 400);
        r.top = Range(-50, 400);
        r.right = r.left + Range(-20, 1900);
        r.bottom = r.top + Range(-20, 900);
    }
    return r;
}

// ---- Host --------------------------------------------------------------------------------------

FuzzHost::FuzzHost()
    : checker_([](const std::string& what) { FuzzFail(__FILE__, __LINE__, "host rule", "%s", what.c_str()); }) {
    keepCalls = false;
    copyTexts = false; // the checks read the bytes in place; texts are copied only when recorded
    freeImagesOnRelease = true;
    // The lambda holds this host's address, so the host must stay where it was constructed.
    onCall = [this](const HostCall& call) { OnCall(call); };
}

void FuzzHost::OnCall(const HostCall& call) {
    // Runs ahead of the switch, so a call that breaks a host rule is never recorded and never
    // reaches the hook.
    checker_.Check(call);
    switch (call.op) {
    case HostCall::LoadImage:
        ++loads;
        Hook(CallLoadImage);
        break;
    case HostCall::ReleaseImage:
        break;
    case HostCall::DrawText:
        FUZZ_CHECK(call.target == expectedTarget, "DrawText to host %p with a target the host did not pass: %p, not %p",
                   static_cast<void*>(this), call.target, expectedTarget);
        ++textsDrawn;
        if (recordTexts) texts.push_back(std::string(call.textData, static_cast<size_t>(call.textLength)));
        // The hook comes after the records because it may call back into the component and
        // re-enter OnCall; by then this call is already counted.
        Hook(CallDrawText);
        break;
    case HostCall::DrawLine:
        FUZZ_CHECK(call.target == expectedTarget, "DrawLine with a target the host did not pass");
        ++lines;
        underlines.push_back(Underline{call.a, call.b, call.c});
        break;
    case HostCall::HighlightRect:
        FUZZ_CHECK(call.target == expectedTarget, "HighlightRect with a target the host did not pass");
        highlightTops.push_back(call.b);
        Hook(CallRect);
        break;
    case HostCall::ShadeRect:
        FUZZ_CHECK(call.target == expectedTarget, "ShadeRect with a target the host did not pass");
        Hook(CallRect);
        break;
    case HostCall::ImageDraw:
        ++imageDraws;
        Hook(CallImageDraw);
        break;
    case HostCall::AddZone:
        zones.push_back(FuzzZone{call.a, call.b, call.c, call.d, call.last, call.payload});
        Hook(CallAddZone);
        break;
    }
}

void FuzzHost::NewFrame() {
    // A few of the earlier frames' zones are enough to click stale payloads.
    const size_t keep = 64;
    // Takes the frame's first 64 zones; loads and lines are not reset below, as they count over
    // the host's whole life.
    for (size_t i = 0; i < zones.size() && i < keep; ++i)
        oldZones.push_back(zones[i]);
    // Trims in batches: 128 old zones plus 64 new ones make 192, which is cut to the newest 64.
    if (oldZones.size() > 2 * keep) oldZones.erase(oldZones.begin(), oldZones.end() - keep);
    zones.clear();
    texts.clear();
    textsDrawn = 0;
    highlightTops.clear();
    underlines.clear();
    imageDraws = 0;
}

// ---- Shell capture -----------------------------------------------------------------------------

namespace {
// One count for the whole process, shared by all hosts and panels, so callers compare it before
// and after a click.
int openedLinks = 0;

// The prefix must be lower case, since only the text is folded. A text shorter than the prefix
// fails at its terminator, before anything beyond it is read.
bool StartsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix; ++prefix, ++text) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *prefix) return false;
    }
    return true;
}

void CaptureOpen(const char* target) {
    // Has to come before IsWebTarget, which reads through the pointer.
    FUZZ_CHECK(target != nullptr, "shell asked to open nothing");
    FUZZ_CHECK(IsWebTarget(target), "shell asked to open a non-web target: '%.80s'", target);
    // Written out here rather than taken from the component, so the check stays independent of it.
    for (const char* p = target; *p; ++p) {
        // Unsigned, so that a byte of 0x80 or above prints as two hex digits rather than as a
        // sign-extended int.
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool url = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
        FUZZ_CHECK(url, "byte 0x%02x that may not stand in a URL reached the shell", c);
    }
    ++openedLinks;
}
} // namespace

bool IsWebTarget(const char* target) {
    return StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://");
}

// CaptureOpen is reached only through this opener, so OpenedLinkCount stays 0 until this has been
// called.
void InstallShellCapture() { platform::SetShellOpenerForTesting(&CaptureOpen); }
int OpenedLinkCount() { return openedLinks; }

// ---- Records -----------------------------------------------------------------------------------

PlayerInfo ReadPlayer(FuzzInput& in) {
    PlayerInfo p;
    // Fields that the shape bits leave unread stay zero, and a name read as text keeps a
    // terminator behind it.
    std::memset(&p, 0, sizeof p);
    // Bit 0 widens the id, bit 1 takes raw name bytes, bit 2 takes any flags and bit 3 fills
    // reserved bytes.
    const uint8_t shape = in.Byte();
    p.id = (shape & 1) ? in.Int() : in.Range(0, 6);
    if (shape & 2) {
        // Raw name bytes: possibly no terminator inside the field.
        std::vector<uint8_t> name = in.Bytes(sizeof p.name);
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!name.empty()) std::memcpy(p.name, name.data(), name.size());
    } else {
        std::string name = in.Text(sizeof p.name - 1);
        if (!name.empty()) std::memcpy(p.name, name.data(), name.size());
    }
    // Without bit 2 only the two top bits of one byte survive: 0xFF becomes 0xC0.
    p.flags = (shape & 4) ? in.Int() : (in.Byte() & 0xC0);
    p.status = in.Byte();
    p.score = in.Int();
    p.extraNumber = in.Int();
    if (shape & 8) {
        std::vector<uint8_t> rest = in.Bytes(8);
        if (!rest.empty()) std::memcpy(p.reserved108, rest.data(), rest.size());
    }
    return p;
}
