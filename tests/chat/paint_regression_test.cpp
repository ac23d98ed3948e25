// Faults found by fuzzing the chat panel's painting, each kept as a case of its own.
#include <algorithm>
#include <climits>

#include "chat_fixture.h"

namespace {

using PaintRegression = ChatTest;

// A panel placed at the far corner of the int range: the band's position (2 pixels left and 3 above
// the pen) overflowed. It now stays at the edge of the range.
TEST_F(PaintRegression, BandAtTheEdgeOfTheIntRangeStaysThere) {
    SetPanelRect(MakeRect(INT_MIN, INT_MIN, INT_MIN + 240, INT_MIN + 200));
    Add(MessageAnnouncement, "notice");
    std::vector<HostCall> shades;
    for (const HostCall& c : PaintFrame())
        if (c.op == HostCall::ShadeRect) shades.push_back(c);
    ASSERT_EQ(shades.size(), 1u);
    EXPECT_EQ(shades[0].a, INT_MIN);
    EXPECT_EQ(shades[0].b, INT_MIN);
    EXPECT_EQ(shades[0].c, 240);
}

// A rectangle upside down across the whole range once left visibleRows hugely negative, so the view's
// first line lay millions of rows above the pen: moving the pen up by them overflowed. Such a panel
// now has no rows for the history, and nothing of it is drawn.
TEST_F(PaintRegression, HugeRowOffsetDrawsNoHistory) {
    SetPanelRect(MakeRect(0, INT_MAX, 240, INT_MIN));
    ASSERT_EQ(panel.VisibleRows(), 0);
    Add(MessagePlain, "history line");
    Add(MessageAnnouncement, "notice");
    const std::vector<std::string> texts = DrawnTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "history line"), 0);
}

} // namespace
