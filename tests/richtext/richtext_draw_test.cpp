#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "richtext/draw_context.h"
#include "richtext/rich_line.h"
#include "richtext_fixture.h"
#include "support/recording_host.h"

namespace {

// A made-up handle that is not null; the tests only compare it in the recorded calls, to show that
// DrawAt passes its target on.
void* const Target = reinterpret_cast<void*>(static_cast<intptr_t>(0x5150));

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetScreenSizeForTesting(1920, 1080);
        context.renderer = &host;
        context.sink = &host;
        context.linkOwnerId = 42;
        for (const char* path : {"img0", "img1", "img2", "img3", "img4"})
            context.RegisterImage(host.LoadImage(path));
        host.ClearCalls();
    }
    void TearDown() override { platform::RestoreScreenSizeForTesting(); }

    static intptr_t PayloadOf(const RichRun& run) { return run.linkId; }

    RecordingHost host;
    DrawContext context; // the fixture's own: the line draws through nothing else
    CRichLine line;
};

TEST_F(DrawTest, LinkRunGivesTextUnderlineAndZone) {
    ParseLine(line, "www.example.com", 7, 40);
    const DrawPoint next = line.DrawAt(Target, context, 0, 0);
    const std::vector<HostCall> expected = {
        TextCall("www.example.com", 0, 0, 0xCFE7F1, Target),
        LineCall(0, 14, 90, 14, 0xFFFFFF00, Target),
        ZoneCall(0, 0, 90, 20, 42, PayloadOf(RunAt(line, 0))),
    };
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(next.x, 0);
    EXPECT_EQ(next.y, 20);

    // The payload names the run, and the line finds the run's target by it.
    LinkTarget target;
    ASSERT_TRUE(line.FindLinkTarget(host.calls[2].payload, target));
    EXPECT_EQ(Str(target), "http://www.example.com");
}

// An address that starts in a row's last cell leaves an empty link run there (the cut keeps no byte)
// and goes on in the next row: the empty run draws no text, no underline and no zone.
TEST_F(DrawTest, EmptyRunsDrawNothing) {
    ParseLine(line, std::string(39, 'a') + "www.x.com", 7, 40);
    const RichRun empty = RunAt(line, 1);
    ASSERT_EQ(empty.kind, KindLink);
    ASSERT_TRUE(empty.text.IsEmpty());
    line.DrawAt(Target, context, 0, 0);
    const std::vector<HostCall> expected = {
        TextCall(std::string(39, 'a'), 0, 0, 0xFFFFFF, Target),
        TextCall("www.x.com", 0, 20, 0xCFE7F1, Target),
        LineCall(0, 34, 54, 34, 0xFFFFFF00, Target),
        ZoneCall(0, 20, 54, 20, 42, PayloadOf(RunAt(line, 2))),
    };
    EXPECT_EQ(host.calls, expected);
    LinkTarget target;
    EXPECT_FALSE(line.FindLinkTarget(empty.linkId, target));
}

TEST_F(DrawTest, RunsGoOutInOrderAtTheirMovedBoxes) {
    ParseLine(line, "/<c=FF0000>ab/img0102/<e0001t>go</e>\ncd", 7, 40);
    line.DrawAt(Target, context, 10, 100);
    const RichRun link = RunAt(line, 2);
    const std::vector<HostCall> expected = {
        TextCall("ab", 10, 100, 0xFF0000, Target),      ImageCall("img1", 24, 97, Target),
        TextCall("go", 34, 100, 0xCFE7F1, Target),      LineCall(34, 114, 46, 114, 0xFFFFFF00, Target),
        ZoneCall(34, 100, 12, 20, 42, PayloadOf(link)), TextCall("cd", 10, 120, 0xFFFFFF, Target),
    };
    EXPECT_EQ(host.calls, expected);
}

struct ClipCase {
    const char* name;
    RECT clip;
    bool drawn;
};

void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

// 'www.a.com' drawn at (10, 10) has the box (10, 10, 64, 30).
const ClipCase clipCases[] = {
    {"exactly the box", {10, 10, 64, 30}, true},
    {"one pixel out on the left", {11, 10, 64, 30}, false},
    {"one pixel out on the top", {10, 11, 64, 30}, false},
    {"one pixel out on the right", {10, 10, 63, 30}, false},
    {"one pixel out on the bottom", {10, 10, 64, 29}, false},
    {"wholly outside", {100, 100, 200, 200}, false},
    {"wide around", {-1000, -1000, 1000, 1000}, true},
};

class DrawClipTest : public DrawTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(DrawClipTest, DrawsOnlyRunsWhollyInside) {
    ParseLine(line, "www.a.com", 7, 40);
    const RECT clip = GetParam().clip;
    line.SetClip(&clip);
    line.DrawAt(Target, context, 10, 10);
    EXPECT_EQ(host.calls.size(), GetParam().drawn ? 3u : 0u);
    EXPECT_EQ(host.Only(HostCall::AddZone).size(), GetParam().drawn ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Edges, DrawClipTest, ::testing::ValuesIn(clipCases));

// A line of three rows that the clip's bottom cuts: the rows that end inside it are drawn whole (a
// text, an image and a link on the second row), those that end below it not at all, with the bottom
// edge inclusive.
TEST_F(DrawTest, RowsEndingBelowTheClipBottomAreNotDrawn) {
    ParseLine(line, "ab\ncd/img0102www.a.com\nef", 7, 40);
    const RichRun link = RunAt(line, 3);
    ASSERT_EQ(link.kind, KindLink);
    const std::vector<HostCall> firstRow = {TextCall("ab", 10, 100, 0xFFFFFF, Target)};
    std::vector<HostCall> twoRows = firstRow;
    for (const HostCall& c :
         {TextCall("cd", 10, 120, 0xFFFFFF, Target), ImageCall("img1", 24, 117, Target),
          TextCall("www.a.com", 34, 120, 0xCFE7F1, Target), LineCall(34, 134, 88, 134, 0xFFFFFF00, Target),
          ZoneCall(34, 120, 54, 20, 42, PayloadOf(link))})
        twoRows.push_back(c);
    std::vector<HostCall> allRows = twoRows;
    allRows.push_back(TextCall("ef", 10, 140, 0xFFFFFF, Target));
    const std::vector<HostCall> none;
    const struct {
        int bottom;
        const std::vector<HostCall>* expected;
    } cases[] = {{160, &allRows}, {159, &twoRows}, {140, &twoRows}, {139, &firstRow}, {120, &firstRow}, {119, &none}};
    for (const auto& c : cases) {
        host.ClearCalls();
        const RECT clip{0, 0, 1000, c.bottom};
        line.SetClip(&clip);
        const DrawPoint next = line.DrawAt(Target, context, 10, 100);
        EXPECT_EQ(host.calls, *c.expected) << "clip bottom " << c.bottom;
        EXPECT_EQ(next.y, 160) << "the next line goes below all three rows, drawn or not";
    }
}

// Whether a line lies wholly inside the clip is worked out once for its runs; runs that change after
// that (laid out again between draws, or parsed again by a callback while the line is drawn) are
// tested against the clip one by one.
TEST_F(DrawTest, RunsThatChangeAreTestedAgainstTheClipAgain) {
    const RECT clip{0, 0, 1000, 130};
    const std::vector<HostCall> firstRow = {TextCall("ab", 10, 100, 0xFFFFFF, Target)};
    ParseLine(line, "ab", 7, 40);
    line.SetClip(&clip);
    line.DrawAt(Target, context, 10, 100);
    EXPECT_EQ(host.calls, firstRow);

    host.ClearCalls();
    line.Layout(0, 20); // a row lower: below the clip's bottom
    line.SetClip(&clip);
    line.DrawAt(Target, context, 10, 100);
    EXPECT_TRUE(host.calls.empty());

    ParseLine(line, "ab", 7, 40);
    host.ClearCalls();
    host.onCall = [&](const HostCall&) {
        if (host.calls.size() == 1) ParseLine(line, "ab\ncd\nef", 7, 40); // three rows from the same first run
    };
    line.SetClip(&clip);
    line.DrawAt(Target, context, 10, 100);
    host.onCall = nullptr;
    EXPECT_EQ(host.calls, firstRow) << "only the first row ends inside the clip";
}

TEST(ClassifyRectTest, EdgesAreInclusive) {
    const RECT clip{10, 10, 100, 100};
    struct Case {
        RECT box;
        int expected;
    };
    // 1 means wholly inside, -1 wholly outside and 0 anything between. A box whose right edge is
    // 10 still touches the clip's left edge and gives 0, while 9 gives -1. A box that surrounds
    // the clip also gives 0, since it is not inside.
    const Case cases[] = {
        {{20, 20, 30, 30}, 1}, {{10, 10, 100, 100}, 1},  {{0, 20, 10, 30}, 0},   {{100, 20, 110, 30}, 0},
        {{0, 20, 9, 30}, -1},  {{101, 20, 110, 30}, -1}, {{20, 0, 30, 9}, -1},   {{20, 101, 30, 110}, -1},
        {{5, 20, 30, 30}, 0},  {{20, 5, 30, 30}, 0},     {{20, 20, 105, 30}, 0}, {{20, 20, 30, 105}, 0},
        {{0, 0, 200, 200}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRichLine::ClassifyRect(clip, c.box), c.expected) << c.box;
}

TEST_F(DrawTest, TheClipServesOneDrawOnly) {
    ParseLine(line, "abc", 7, 40);
    const RECT clip{100, 100, 200, 200};
    line.SetClip(&clip);
    line.DrawAt(Target, context, 0, 0);
    EXPECT_TRUE(host.calls.empty());
    line.DrawAt(Target, context, 0, 0);
    EXPECT_EQ(host.calls, std::vector<HostCall>{TextCall("abc", 0, 0, 0xFFFFFF, Target)});
}

TEST_F(DrawTest, WithoutClipTheScreenClipsAnImageAbove) {
    ParseLine(line, "/img0002abc", 7, 40);
    line.DrawAt(Target, context, 0, 0);
    EXPECT_EQ(host.calls, std::vector<HostCall>{TextCall("abc", 12, 0, 0xFFFFFF, Target)});

    host.ClearCalls();
    line.DrawAt(Target, context, 0, 3);
    EXPECT_EQ(host.calls,
              (std::vector<HostCall>{ImageCall("img0", 2, 0, Target), TextCall("abc", 12, 3, 0xFFFFFF, Target)}));
}

TEST_F(DrawTest, TheScreenSizeIsReadAtEachDraw) {
#if defined(_WIN32)
    GTEST_SKIP() << "the screen size is the system's on Windows";
#endif
    ParseLine(line, "abc", 7, 40);
    platform::SetScreenSizeForTesting(17, 1080);
    line.DrawAt(Target, context, 0, 0);
    EXPECT_TRUE(host.calls.empty());
    platform::SetScreenSizeForTesting(18, 1080);
    line.DrawAt(Target, context, 0, 0);
    EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(DrawTest, ReturnsWhereTheNextLineGoes) {
    ParseLine(line, "a\nb", 7, 40);
    DrawPoint next = line.DrawAt(Target, context, 10, 100);
    EXPECT_EQ(next.x, 10);
    EXPECT_EQ(next.y, 140);

    CRichLine empty;
    next = empty.DrawAt(Target, context, 10, 100);
    EXPECT_EQ(next.x, 10);
    EXPECT_EQ(next.y, 100);
}

TEST_F(DrawTest, WithoutRendererImagesAndZonesStillGoOut) {
    context.renderer = nullptr;
    ParseLine(line, "x/img0102www.a.com", 7, 40);
    line.DrawAt(Target, context, 0, 10);
    const std::vector<HostCall> expected = {
        ImageCall("img1", 8, 7, Target),
        ZoneCall(18, 10, 54, 20, 42, PayloadOf(RunAt(line, 2))),
    };
    EXPECT_EQ(host.calls, expected);

    host.ClearCalls();
    context.sink = nullptr;
    line.DrawAt(Target, context, 0, 10);
    EXPECT_EQ(host.calls, std::vector<HostCall>{ImageCall("img1", 8, 7, Target)});
}

TEST_F(DrawTest, ImageNumbersThatSelectNoImageDrawNothing) {
    context.RegisterImage(nullptr); // number 5, an image that failed to load
    for (const char* tag : {"/img-104", "/img1604", "/img0704", "/img0504", "/imgzz04"}) {
        host.ClearCalls();
        ParseLine(line, std::string("a") + tag + "b", 7, 40);
        line.DrawAt(Target, context, 0, 10);
        EXPECT_EQ(host.calls, (std::vector<HostCall>{TextCall("a", 0, 10, 0xFFFFFF, Target),
                                                     TextCall("b", 30, 10, 0xFFFFFF, Target)}))
            << tag;
    }
    host.ClearCalls();
    ParseLine(line, "a/img0404b", 7, 40);
    line.DrawAt(Target, context, 0, 10);
    EXPECT_EQ(host.Only(HostCall::ImageDraw), std::vector<HostCall>{ImageCall("img4", 8, 7, Target)});
}

TEST_F(DrawTest, DrawingChangesNothingButTheClip) {
    ParseLine(line, "see www.example.com and /img0102 more", 7, 12);
    const std::vector<RunView> runs = RunsOf(line);
    const std::vector<RECT> boxes = BoxesOf(line);
    line.DrawAt(Target, context, 5, 5);
    line.DrawAt(Target, context, 5, 5);
    EXPECT_EQ(RunsOf(line), runs);
    EXPECT_EQ(BoxesOf(line), boxes);
    // Zones are registered again on every draw.
    EXPECT_EQ(host.Only(HostCall::AddZone).size(), 4u);
}

// DrawAt records the line, then makes its calls through the context it was handed; a callback that
// takes the images out of that context (a panel handing them back) or changes its renderer ends the
// calls after the one under way. Drawing through another context draws through that one only.
TEST_F(DrawTest, ACallbackThatChangesTheContextEndsTheLine) {
    ParseLine(line, "a/img0102b", 7, 40);
    const std::vector<HostCall> first = {TextCall("a", 0, 10, 0xFFFFFF, Target)};
    host.onCall = [&](const HostCall&) { context.UnregisterImages(0, 5); };
    line.DrawAt(Target, context, 0, 10);
    EXPECT_EQ(host.calls, first) << "the image taken out is not drawn";

    host.ClearCalls();
    RecordingHost other;
    host.onCall = [&](const HostCall&) { context.renderer = &other; };
    line.DrawAt(Target, context, 0, 10);
    host.onCall = nullptr;
    EXPECT_EQ(host.calls, first);
    EXPECT_TRUE(other.calls.empty());

    host.ClearCalls();
    DrawContext own;
    own.renderer = &other;
    line.DrawAt(Target, own, 0, 10);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(other.Only(HostCall::DrawText).size(), 2u);
}

} // namespace
