// Faults found by fuzzing the line drawing, each kept as a case of its own.
#include <gtest/gtest.h>

#include <climits>

#include "richtext/draw_context.h"
#include "richtext/rich_line.h"
#include "support/recording_host.h"

namespace {

class DrawRegression : public ::testing::Test {
protected:
    void SetUp() override {
        context.renderer = host.Renderer();
        context.sink = host.Sink();
    }
    RecordingHost host;
    DrawContext context;
};

// A line drawn at the very edge of the int range: moving its runs' boxes there overflowed. Those
// runs lie outside every clip, nothing is drawn, and the next line's position stays in range.
TEST_F(DrawRegression, PositionsAtTheEdgeOfTheIntRangeDrawNothing) {
    CRichLine line;
    line.SetText("abc www.example.com\nsecond row");
    line.Parse(7, 40);
    ASSERT_EQ(line.GetRowCount(), 2);

    // texts: the runs whose moved box still lies in the int range ("abc ", the link, "second row").
    const struct {
        int x, y, nextY;
        size_t texts;
    } cases[] = {
        {INT_MAX - 1, 0, 40, 0},        {0, INT_MAX - 1, INT_MAX, 0},
        {0, INT_MAX - 30, INT_MAX, 2},  {INT_MIN, INT_MIN, INT_MIN + 40, 3},
        {INT_MAX, INT_MAX, INT_MAX, 0},
    };
    for (const auto& c : cases) {
        host.ClearCalls();
        const RECT everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        line.SetClip(&everything);
        const DrawPoint next = line.DrawAt(nullptr, context, c.x, c.y);
        EXPECT_EQ(next.x, c.x);
        EXPECT_EQ(next.y, c.nextY) << "drawn at y " << c.y;
        EXPECT_EQ(host.Only(HostCall::DrawText).size(), c.texts) << "drawn at (" << c.x << ", " << c.y << ")";
        for (const HostCall& call : host.Only(HostCall::DrawText))
            EXPECT_GE(call.b, c.y) << Describe(call);
    }
}

} // namespace
