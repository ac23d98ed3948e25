// FrameCalls: the recorded calls go out in order, each text's reference goes to its call or is dropped
// (a frame stopped part way, a frame recorded and never replayed), and a list under replay takes no
// new frame and no second replay.
#include <gtest/gtest.h>

#include <vector>

#include "common/frame_calls.h"
#include "support/recording_host.h"

namespace {

long Refs(const CString& text) { return text.GetData()->nRefs; }

// Records a frame of every kind of call: two texts, then a line, a highlight, a shade, an image, a
// zone and a link (its text, underline and zone: host calls 7 to 9).
void RecordFrame(FrameCalls& calls, const CString& first, const CString& second, const CString& link,
                 IHostImage* image) {
    calls.Text(first, 1, 2, 0x10, 0);
    calls.Line(3, 4, 5, 6, 0x20, 1);
    calls.Highlight(7, 8, 9, 10, 0x30);
    calls.Shade(11, 12, 13, 14, 0x40);
    calls.Image(image, 15, 16, 0);
    calls.Zone(17, 18, 19, 20, 7, 99);
    calls.Link(link, 23, 24, 25, 26, 0x60, 44, 0x70, 8, 98);
    calls.Text(second, 21, 22, 0x50, 0);
}
const size_t FrameHostCalls = 10;

class FrameCallsTest : public ::testing::Test {
protected:
    RecordingHost host;
    CString first{"first"};
    CString second{"second"};
    CString link{"link"};
    IHostImage* image = host.LoadImage("img");
    void SetUp() override { host.ClearCalls(); }
};

TEST_F(FrameCallsTest, ReplaysInOrderAndHandsEachTextOn) {
    FrameCalls calls;
    ASSERT_TRUE(calls.Begin());
    RecordFrame(calls, first, second, link, image);
    EXPECT_EQ(calls.Size(), 8u);
    EXPECT_EQ(Refs(first), 2);
    EXPECT_EQ(Refs(link), 2);
    EXPECT_TRUE(calls.Replay(&host, &host, nullptr, [] { return false; }));
    const std::vector<HostCall> expected = {
        TextCall("first", 1, 2, 0x10),    LineCall(3, 4, 5, 6, 0x20),     HighlightCall(7, 8, 9, 10, 0x30),
        ShadeCall(11, 12, 13, 14, 0x40),  ImageCall("img", 15, 16),       ZoneCall(17, 18, 19, 20, 7, 99),
        TextCall("link", 23, 24, 0x60),   LineCall(23, 44, 48, 44, 0x70), ZoneCall(23, 24, 25, 26, 8, 98),
        TextCall("second", 21, 22, 0x50),
    };
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(Refs(first), 1);
    EXPECT_EQ(Refs(second), 1);
    EXPECT_EQ(Refs(link), 1);
    // A frame once replayed takes no more calls.
    calls.Text(first, 0, 0, 0, 0);
    EXPECT_EQ(Refs(first), 1);
}

// Stopped after each call in turn, and with nobody to take the calls: every text reference not
// handed to a call is dropped, and nothing follows the call that stopped the frame.
TEST_F(FrameCallsTest, DropsTheTextsOfCallsNotMade) {
    for (size_t stopAfter = 1; stopAfter <= FrameHostCalls; ++stopAfter) {
        SCOPED_TRACE(stopAfter);
        host.ClearCalls();
        FrameCalls calls;
        ASSERT_TRUE(calls.Begin());
        RecordFrame(calls, first, second, link, image);
        EXPECT_FALSE(calls.Replay(&host, &host, nullptr, [&] { return host.calls.size() == stopAfter; }));
        EXPECT_EQ(host.calls.size(), stopAfter);
        EXPECT_EQ(Refs(first), 1);
        EXPECT_EQ(Refs(second), 1);
        EXPECT_EQ(Refs(link), 1);
    }
    host.ClearCalls();
    FrameCalls calls;
    ASSERT_TRUE(calls.Begin());
    RecordFrame(calls, first, second, link, image);
    EXPECT_TRUE(calls.Replay(nullptr, nullptr, nullptr, [] { return false; })) << "only the image has a callee";
    EXPECT_EQ(host.calls, std::vector<HostCall>{ImageCall("img", 15, 16)});
    EXPECT_EQ(Refs(first), 1);
    EXPECT_EQ(Refs(second), 1);
    EXPECT_EQ(Refs(link), 1);
}

// With only a renderer, or only a sink, a link makes just the calls that have a callee.
TEST_F(FrameCallsTest, ALinkMakesOnlyTheCallsThatHaveACallee) {
    struct Case {
        bool renderer, sink;
        std::vector<HostCall> expected;
    };
    const Case cases[] = {
        {true, false, {TextCall("link", 23, 24, 0x60), LineCall(23, 44, 48, 44, 0x70)}},
        {false, true, {ZoneCall(23, 24, 25, 26, 8, 98)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        host.ClearCalls();
        FrameCalls calls;
        ASSERT_TRUE(calls.Begin());
        calls.Link(link, 23, 24, 25, 26, 0x60, 44, 0x70, 8, 98);
        EXPECT_TRUE(
            calls.Replay(c.renderer ? &host : nullptr, c.sink ? &host : nullptr, nullptr, [] { return false; }));
        EXPECT_EQ(host.calls, c.expected);
        EXPECT_EQ(Refs(link), 1);
    }
}

TEST_F(FrameCallsTest, AFrameNeverReplayedDropsItsTexts) {
    {
        FrameCalls calls;
        ASSERT_TRUE(calls.Begin());
        RecordFrame(calls, first, second, link, image);
        ASSERT_TRUE(calls.Begin()); // the next frame
        EXPECT_EQ(Refs(first), 1);
        RecordFrame(calls, first, second, link, image);
        EXPECT_EQ(Refs(second), 2);
        EXPECT_EQ(Refs(link), 2);
    } // destroyed unreplayed
    EXPECT_EQ(Refs(first), 1);
    EXPECT_EQ(Refs(second), 1);
    EXPECT_EQ(Refs(link), 1);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(FrameCallsTest, AListUnderReplayTakesNoNewFrameAndNoSecondReplay) {
    FrameCalls calls;
    ASSERT_TRUE(calls.Begin());
    RecordFrame(calls, first, second, link, image);
    int inside = 0;
    host.onCall = [&](const HostCall&) {
        if (inside++ != 0) return;
        EXPECT_FALSE(calls.Begin());
        calls.Text(first, 0, 0, 0, 0); // refused: the frame under replay is not changed
        EXPECT_FALSE(calls.Replay(&host, &host, nullptr, [] { return false; }));
    };
    EXPECT_TRUE(calls.Replay(&host, &host, nullptr, [] { return false; }));
    host.onCall = nullptr;
    EXPECT_EQ(host.calls.size(), FrameHostCalls);
    EXPECT_EQ(Refs(first), 1);
    EXPECT_EQ(Refs(second), 1);
    EXPECT_TRUE(calls.Begin()) << "free again once the replay is over";
}

} // namespace
