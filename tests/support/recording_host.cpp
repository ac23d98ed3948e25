/*
 * Turns each call on the host's interfaces into a HostCall, which Record counts, appends to calls
 * while keepCalls is set, and passes to onCall. Drawing calls first ask OnlyCounted and stop there
 * when nothing is logged; LoadImage and ReleaseImage always go on to Record, as they also manage
 * the images. images_ owns the image objects, each with its number of loads still out, and
 * liveImages_ is the sum of those. The host's drawing methods use the same call builders as the
 * tests, so expected and recorded calls put their arguments in the same fields.
 */
#include "support/recording_host.h"

#include <ostream>
#include <sstream>

// The target is compared too, so an expected call built with the default null target does not
// equal one recorded with another target.
bool HostCall::operator==(const HostCall& o) const {
    return op == o.op && target == o.target && text == o.text && a == o.a && b == o.b && c == o.c && d == o.d &&
           colour == o.colour && last == o.last && payload == o.payload;
}

std::string Describe(const HostCall& call) {
    // Indexed by call.op, so the order must follow the Op enum; a new operation needs its name at
    // the same position.
    static const char* names[] = {"LoadImage",     "ReleaseImage", "DrawText",  "DrawLine",
                                  "HighlightRect", "ShadeRect",    "ImageDraw", "AddZone"};
    std::ostringstream out;
    // std::hex stays in force on the stream, hence the std::dec before last and payload.
    out << names[call.op] << "(target=" << call.target << ", '" << call.text << "', " << call.a << ", " << call.b
        << ", " << call.c << ", " << call.d << ", colour=0x" << std::hex << call.colour << std::dec
        << ", last=" << call.last << ", payload=" << call.payload << ")";
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const HostCall& call) { return out << Describe(call); }

HostCall TextCall(const std::string& text, int x, int y, uint32_t colour, void* target) {
    HostCall c(HostCall::DrawText);
    c.target = target;
    c.text = text;
    c.a = x;
    c.b = y;
    c.colour = colour;
    return c;
}
// Expects a line of width 1, held in last; DrawLine overwrites that with the width it was given.
HostCall LineCall(int x1, int y1, int x2, int y2, uint32_t colour, void* target) {
    HostCall c(HostCall::DrawLine);
    c.target = target;
    c.a = x1;
    c.b = y1;
    c.c = x2;
    c.d = y2;
    c.colour = colour;
    c.last = 1;
    return c;
}
// Here c and d are width and height, not a second point as in LineCall. last stays 0.
static HostCall RectCall(HostCall::Op op, int left, int top, int width, int height, uint32_t colour, void* target) {
    HostCall c{op};
    c.target = target;
    c.a = left;
    c.b = top;
    c.c = width;
    c.d = height;
    c.colour = colour;
    return c;
}
HostCall HighlightCall(int left, int top, int width, int height, uint32_t colour, void* target) {
    return RectCall(HostCall::HighlightRect, left, top, width, height, colour, target);
}
HostCall ShadeCall(int left, int top, int width, int height, uint32_t colour, void* target) {
    return RectCall(HostCall::ShadeRect, left, top, width, height, colour, target);
}
HostCall ImageCall(const std::string& path, int x, int y, void* target) {
    HostCall c(HostCall::ImageDraw);
    c.target = target;
    c.text = path;
    c.a = x;
    c.b = y;
    return c;
}
// Zones have no target; the owner id travels in last.
HostCall ZoneCall(int left, int top, int width, int height, int owner, intptr_t payload) {
    HostCall c(HostCall::AddZone);
    c.a = left;
    c.b = top;
    c.c = width;
    c.d = height;
    c.last = owner;
    c.payload = payload;
    return c;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: without it the unsigned subtraction would wrap for a suffix
    // longer than s. An empty suffix matches every string.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void RecordingImage::Draw(void* target, int x, int y, int flags) {
    // Counted before the early return, so Draws() is right in count-only mode too, whereas
    // drawsAfterRelease is kept only when calls are logged.
    ++draws_;
    if (host_->OnlyCounted(HostCall::ImageDraw)) return;
    if (loads_ == 0) ++host_->drawsAfterRelease;
    host_->RecordMade([&] {
        HostCall c = ImageCall(path_, x, y, target);
        c.last = flags;
        c.image = this;
        return c;
    });
}

RecordingImage* RecordingHost::Held(const IHostImage* image) const {
    for (const auto& held : images_)
        if (held.get() == image) return held.get();
    return nullptr;
}

IHostImage* RecordingHost::LoadImage(const char* path) {
    HostCall c(HostCall::LoadImage);
    c.text = path ? path : "";
    // Read before Record raises the count, so the first load is number 0. A failLoadMask of 5
    // (bits 0 and 2) fails loads 0, 2, 8, 10 and so on.
    const long long number = counts[HostCall::LoadImage];
    if (keepCalls) loadedPaths.push_back(c.text);
    bool fails = (failLoadMask & (1u << (number % 8))) != 0;
    for (const std::string& suffix : failingSuffixes)
        fails = fails || EndsWith(c.text, suffix);
    RecordingImage* image = nullptr;
    if (!fails) {
        if (shareImages)
            for (const auto& held : images_)
                if (held->loads_ > 0 && held->Path() == c.text) image = held.get();
        if (image) {
            ++image->loads_;
        } else {
            // Held by unique_ptr, so the object stays at its address when the vector grows and the
            // pointers given out remain valid.
            images_.push_back(std::make_unique<RecordingImage>(this, c.text));
            image = images_.back().get();
        }
        // Counts loads, not objects: two loads of one shared image make 2.
        ++liveImages_;
    }
    // Recorded once the result is known, so that a hook sees the image; a hook that loads more
    // changes nothing of this result.
    c.image = image;
    Record(c);
    return image;
}

void RecordingHost::ReleaseImage(IHostImage** image) {
    HostCall c(HostCall::ReleaseImage);
    c.variable = image;
    if (keepCalls) releaseVariables.push_back(image);
    IHostImage* released = image ? *image : nullptr;
    c.image = released;
    if (released) {
        // Looked up by address, never read through: an image handed back twice may be freed already.
        RecordingImage* held = Held(released);
        if (held && held->loads_ > 0) {
            // The path is copied here because the image, and its path with it, may be destroyed by
            // the erase below.
            c.text = held->Path();
            if (keepCalls) releasedPaths.push_back(c.text);
            --liveImages_;
            // The decrement stands first in the condition so that it happens whether or not images
            // are freed on release.
            if (--held->loads_ == 0 && freeImagesOnRelease) {
                // Freed now: a later draw of this image is a use after free that a sanitizer reports.
                for (auto it = images_.begin(); it != images_.end(); ++it)
                    if (it->get() == held) {
                        // The erase invalidates the iterator, so the loop has to end right after
                        // it.
                        images_.erase(it);
                        break;
                    }
            }
        } else {
            ++staleReleases;
        }
    } else {
        ++emptyReleases;
    }
    ++releasedCount;
    // Cleared before Record, so a hook finds the variable already empty; the call's image field
    // still has the old address.
    if (image && clearsVariable) *image = nullptr;
    Record(c);
}

void RecordingHost::DrawText(void* target, CStringArg textArg, int x, int y, uint32_t colour, int flags) {
    if (!OnlyCounted(HostCall::DrawText)) return LogText(target, textArg, x, y, colour, flags);
#if ROOMPANELS_EXPLICIT_MSVC_ABI
    textBytes += TakeTextArg(textArg).GetLength(); // takes the reference the argument carries
#else
    textBytes += textArg.GetLength(); // the caller's copy, read in place: no copy of our own to count
#endif
}

void RecordingHost::LogText(void* target, const CStringArg& textArg, int x, int y, uint32_t colour, int flags) {
    // This local keeps the bytes alive until the function returns, which is what makes textData
    // valid while onCall runs.
    const CString text = TakeTextArg(textArg);
    textBytes += text.GetLength();
    // Without copyTexts the logged text is empty, while textBytes, textData and textLength are
    // still filled in.
    HostCall c =
        TextCall(copyTexts ? std::string(text.GetString(), static_cast<size_t>(text.GetLength())) : std::string(), x, y,
                 colour, target);
    c.last = flags;
    c.textData = text.GetString();
    c.textLength = text.GetLength();
    Record(c);
}

void RecordingHost::DrawLine(void* target, int x1, int y1, int x2, int y2, uint32_t colour, int width) {
    if (OnlyCounted(HostCall::DrawLine)) return;
    RecordMade([&] {
        HostCall c = LineCall(x1, y1, x2, y2, colour, target);
        c.last = width;
        return c;
    });
}

void RecordingHost::HighlightRect(void* target, int left, int top, int width, int height, uint32_t colour) {
    if (OnlyCounted(HostCall::HighlightRect)) return;
    RecordMade([&] { return HighlightCall(left, top, width, height, colour, target); });
}

void RecordingHost::ShadeRect(void* target, int left, int top, int width, int height, uint32_t colour) {
    if (OnlyCounted(HostCall::ShadeRect)) return;
    RecordMade([&] { return ShadeCall(left, top, width, height, colour, target); });
}

void RecordingHost::AddZone(int left, int top, int width, int height, int ownerId, intptr_t payload) {
    if (OnlyCounted(HostCall::AddZone)) return;
    RecordMade([&] { return ZoneCall(left, top, width, height, ownerId, payload); });
}

// Count and log are updated before the hook, so calls made from inside it come after this one in
// the log. The parameter refers to the caller's object and not to the element in calls, so it
// stays valid when nested calls make that vector grow.
void RecordingHost::Record(const HostCall& call) {
    ++counts[call.op];
    if (keepCalls) calls.push_back(call);
    if (onCall) onCall(call); // last: it may call back into the component
}

// Works from counts, so it covers cleared calls and count-only hosts, unlike the helpers below
// that search calls.
long long RecordingHost::Total() const {
    long long n = 0;
    for (long long c : counts)
        n += c;
    return n;
}

// Leaves out LoadImage and ReleaseImage, which manage images and draw nothing.
long long RecordingHost::PaintCalls() const {
    return counts[HostCall::DrawText] + counts[HostCall::DrawLine] + counts[HostCall::HighlightRect] +
           counts[HostCall::ShadeRect] + counts[HostCall::ImageDraw] + counts[HostCall::AddZone];
}

std::vector<HostCall> RecordingHost::Only(HostCall::Op op) const {
    std::vector<HostCall> out;
    for (const HostCall& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

// Zones are left out here, although PaintCalls counts them.
std::vector<HostCall> RecordingHost::Drawing() const {
    std::vector<HostCall> out;
    for (const HostCall& c : calls)
        if (c.op == HostCall::DrawText || c.op == HostCall::DrawLine || c.op == HostCall::HighlightRect ||
            c.op == HostCall::ShadeRect || c.op == HostCall::ImageDraw)
            out.push_back(c);
    return out;
}

// Searches the copied text, so with copyTexts off it finds nothing except for an empty part.
bool RecordingHost::DrewTextContaining(const std::string& part) const {
    for (const HostCall& c : calls)
        if (c.op == HostCall::DrawText && c.text.find(part) != std::string::npos) return true;
    return false;
}

int RecordingHost::ImageDraws(const std::string& suffix) const {
    int n = 0;
    for (const HostCall& c : calls)
        if (c.op == HostCall::ImageDraw && EndsWith(c.text, suffix)) ++n;
    return n;
}

// Returns the earliest match in load order, which may be an image already handed back but kept.
// The host still owns it, and with freeImagesOnRelease the pointer ends with the image's last
// release.
RecordingImage* RecordingHost::ImageBySuffix(const std::string& suffix) const {
    for (const auto& image : images_)
        if (EndsWith(image->Path(), suffix)) return image.get();
    return nullptr;
}
