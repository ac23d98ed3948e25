// Markup: arbitrary text, widths -1..301 and flags 0..7 into SetText, Parse, CopyFrom and DrawAt,
// with and without a clip. Input: 8 bytes of settings, then the line's text up to a zero byte, then
// the text the line held before.
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "fuzz_host.h"
#include "line_checks.h"
#include "model_checks.h"
#include "platform/platform.h"
#include "richtext/draw_context.h"
#include "richtext/rich_line.h"

namespace {

// A zero-terminated heap copy of exactly the text's bytes, so a read past the terminator is caught.
std::unique_ptr<char[]> HeapText(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// Wholly inside, edges inclusive; a box that lies outside on some edge is never inside, even when
// it is turned inside out (an image of negative width).
bool Inside(const RECT& clip, long long left, long long top, long long right, long long bottom) {
    if (left > clip.right || right < clip.left || bottom < clip.top || top > clip.bottom) return false;
    return left >= clip.left && right <= clip.right && top >= clip.top && bottom <= clip.bottom;
}

// Draws the line and checks that exactly the runs wholly inside the clip were drawn, in order, with
// their zones naming their own link targets; returns nothing, stops the run on a difference.
void DrawAndCheck(CRichLine& line, const DrawContext& context, FuzzHost& host, FuzzInput& in, bool withClip,
                  const RECT& clipRect) {
    const int x = in.Bool() ? in.Int() : in.Range(-40, 400);
    const int y = in.Bool() ? in.Int() : in.Range(-40, 400);
    RECT clip = clipRect;
    if (withClip) {
        line.SetClip(&clipRect);
    } else {
        clip = RECT{0, 0, platform::ScreenWidth(), platform::ScreenHeight()};
    }
    host.NewFrame();
    const int imagesBefore = [&] {
        int drawn = 0;
        for (int i = 0; i < DrawContext::MaxImages; ++i)
            if (IHostImage* image = context.LookupImage(i)) drawn += static_cast<RecordingImage*>(image)->Draws();
        return drawn;
    }();
    const int linesBefore = host.lines;
    int target = 0;
    host.expectedTarget = &target;
    const DrawPoint next = line.DrawAt(&target, context, x, y);

    size_t texts = 0, zones = 0;
    std::set<intptr_t> payloads; // of this draw's zones
    int underlines = 0, images = 0;
    bool any = false;
    long long lastBottom = 0;
    for (const RichRun& r : line.Runs()) {
        any = true;
        lastBottom = r.box.bottom;
        if (!Inside(clip, static_cast<long long>(x) + r.box.left, static_cast<long long>(y) + r.box.top,
                    static_cast<long long>(x) + r.box.right, static_cast<long long>(y) + r.box.bottom))
            continue;
        // An empty text or link run draws nothing and registers no zone.
        if ((r.kind == KindText || r.kind == KindLink) && r.text.IsEmpty()) continue;
        if (r.kind == KindText || r.kind == KindLink) {
            FUZZ_CHECK(texts < host.texts.size(), "a run inside the clip was not drawn");
            FUZZ_CHECK(host.texts[texts] == std::string(r.text.GetString(), static_cast<size_t>(r.text.GetLength())),
                       "drawn text differs from its run");
            ++texts;
        }
        if (r.kind == KindLink) {
            ++underlines;
            FUZZ_CHECK(zones < host.zones.size(), "a link inside the clip registered no zone");
            const FuzzZone& z = host.zones[zones++];
            FUZZ_CHECK(z.payload == r.linkId && z.payload > 0, "zone payload is not the run's link id");
            FUZZ_CHECK(z.ownerId == context.linkOwnerId, "zone owner %d", z.ownerId);
            LinkTarget found;
            FUZZ_CHECK(line.FindLinkTarget(z.payload, found) && TargetText(found) == TargetText(r.linkTarget),
                       "the zone's payload names another target");
            FUZZ_CHECK(payloads.insert(z.payload).second, "two zones of one line share a payload");
        }
        if (r.kind == KindImage && context.LookupImage(r.image)) ++images;
    }
    FUZZ_CHECK(texts == host.texts.size(), "%zu texts drawn, %zu runs inside the clip", host.texts.size(), texts);
    FUZZ_CHECK(zones == host.zones.size(), "%zu zones, %zu links inside the clip", host.zones.size(), zones);
    FUZZ_CHECK(host.lines - linesBefore == underlines, "underlines %d, links %d", host.lines - linesBefore, underlines);
    int imagesAfter = 0;
    for (int i = 0; i < DrawContext::MaxImages; ++i)
        if (IHostImage* image = context.LookupImage(i)) imagesAfter += static_cast<RecordingImage*>(image)->Draws();
    FUZZ_CHECK(imagesAfter - imagesBefore == images, "images drawn %d, expected %d", imagesAfter - imagesBefore,
               images);
    FUZZ_CHECK(next.x == x, "next line at x %d, drawn at %d", next.x, x);
    long long expectedY = any ? static_cast<long long>(y) + lastBottom : y;
    if (expectedY > INT32_MAX) expectedY = INT32_MAX;
    if (expectedY < INT32_MIN) expectedY = INT32_MIN;
    FUZZ_CHECK(next.y == static_cast<int>(expectedY), "next line at y %d, expected %lld", next.y, expectedY);
    // Nothing may be found for a forged payload: an address, numbers next to a real payload, none.
    int forged = 0;
    LinkTarget found;
    FUZZ_CHECK(!line.FindLinkTarget(reinterpret_cast<intptr_t>(&forged), found) && !line.FindLinkTarget(0, found) &&
                   !line.FindLinkTarget(-1, found),
               "line finds a link for a forged payload");
    for (intptr_t p : payloads)
        FUZZ_CHECK(payloads.count(p + 1) || !line.FindLinkTarget(p + 1, found),
                   "a payload next to a real one opens a link");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const int flags = in.Byte() & 7;
    const int width = in.Range(-1, 301);
    const int earlierFlags = in.Byte() & 7;
    const int earlierWidth = in.Range(-1, 301);
    const uint8_t mode = in.Byte();
    RECT clip = in.Rect();
    const std::string text = in.Text(4096);
    const std::string earlier = in.Text(512);

    FuzzHost host;
    host.recordTexts = true;
    host.failLoadMask = mode >> 4;
    DrawContext context;
    context.renderer = &host;
    context.sink = &host;
    context.linkOwnerId = in.Int();
    const int imageCount = mode & 15;
    for (int i = 0; i < imageCount; ++i)
        context.RegisterImage(host.LoadImage("image.tga"));

    // The line may have held an earlier text: its runs must not survive a parse that rebuilds.
    CRichLine line;
    if (!earlier.empty()) {
        std::unique_ptr<char[]> before = HeapText(earlier);
        line.SetText(before.get());
        line.Parse(earlierFlags, earlierWidth);
        CheckLine(line, earlierFlags);
    }
    const LineSnapshot beforeParse = Snapshot(line);
    std::unique_ptr<char[]> heapText = HeapText(text);
    line.SetText(heapText.get());
    heapText.reset(); // the line keeps its own copy
    FUZZ_CHECK(line.GetText() == text.c_str(), "SetText did not keep the text");
    line.Parse(flags, width);

    const bool rebuilt = width >= 0 && width <= 300 && !text.empty();
    if (!rebuilt) {
        const LineSnapshot after = Snapshot(line);
        FUZZ_CHECK(after == beforeParse, "Parse(%d, %d) changed the line: %s", flags, width,
                   Difference(after, beforeParse).c_str());
    } else if (width == 0) {
        FUZZ_CHECK(line.RunCount() == 0 && line.GetRowCount() == 0, "width 0 left runs");
    } else {
        FUZZ_CHECK(line.GetWrapWidth() == width, "wrap width %d after Parse at %d", line.GetWrapWidth(), width);
        CheckLine(line, flags);
        // Every run, row, box and size as the reference reads the same bytes.
        CheckAgainstReading(line, flags, "line", 0);
        // Parsing the same text again gives the same line.
        CRichLine again;
        again.SetText(line.GetText());
        again.Parse(flags, width);
        FUZZ_CHECK(Snapshot(again) == Snapshot(line), "a second parse differs: %s",
                   Difference(Snapshot(again), Snapshot(line)).c_str());
    }

    // A copy has the same runs, whatever the copy held before. A line whose text was replaced
    // without a parse that rebuilt it still holds the runs of its earlier text; its copy is parsed
    // from the new text, so it is compared only while runs and text belong together.
    const bool coherent = rebuilt || line.RunCount() == 0 || text == earlier;
    if (coherent) {
        CRichLine copy;
        if (mode & 1) {
            copy.SetText("/<e0001www.old.example>old</e> www.other.example /img0104x");
            copy.Parse(7, 13);
        }
        copy.CopyFrom(line);
        FUZZ_CHECK(copy.GetText() == line.GetText(), "CopyFrom did not copy the text");
        const LineSnapshot a = Snapshot(copy);
        const LineSnapshot b = Snapshot(line);
        FUZZ_CHECK(a == b, "CopyFrom gave other runs: %s", Difference(a, b).c_str());
        CheckLine(copy, -1);
    }

    // Drawing, with the clip and again without it (the clip holds for one DrawAt only).
    DrawAndCheck(line, context, host, in, true, clip);
    DrawAndCheck(line, context, host, in, false, clip);
    if (coherent) CheckLine(line, -1);
    return 0;
}
