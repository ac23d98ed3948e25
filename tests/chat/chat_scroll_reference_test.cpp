// The first history line shown and the rows of it above the view, after every kind of scroll step and
// store change, against the walk over the history's row counts that defines them.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "chat_fixture.h"

namespace {

struct Located {
    int line;
    int offset;
};

// The defining walk: the line that holds row firstRow (the first whose first row is firstRow, else the
// line before the first one starting below it), stopping once the view's end is reached.
Located WalkToFirstRow(CChatPanel& panel) {
    const int count = panel.GetHistoryCount();
    if (count == 0) return {0, 0};
    const long long viewEnd = static_cast<long long>(panel.FirstRow()) + panel.VisibleRows();
    int s = 0;
    int first = -1;
    int base = 0;
    int i = 0;
    for (; i < count; ++i) {
        if (first < 0 && s == panel.FirstRow()) first = i, base = s;
        if (first < 0 && s > panel.FirstRow() && i > 0)
            first = i - 1, base = s - panel.HistoryLine(i - 1).GetRowCount();
        if (s >= viewEnd) break;
        s += panel.HistoryLine(i).GetRowCount();
    }
    if (first < 0) {
        if (i == 0)
            first = 0, base = 0;
        else
            first = i - 1, base = s - panel.HistoryLine(i - 1).GetRowCount();
    }
    return {first, panel.FirstRow() - base};
}

class ChatScrollReference : public ChatTest {};

TEST_F(ChatScrollReference, EveryStepLandsOnTheLineTheWalkFinds) {
    CChatPanel& p = panel;
    const RECT track = MakeRect(250, 10, 266, 190);
    p.SetTrackRect(&track);
    std::mt19937 rng(1412u);
    const std::string texts[] = {
        "one row", std::string(100, 'x'), std::string(250, 'y'), "a\nb\nc\nd", "", "/img0204" + std::string(60, 'z')};
    std::uniform_int_distribution<int> op(0, 9);
    std::uniform_int_distribution<int> text(0, 5);
    std::uniform_int_distribution<int> thumb(0, 200);
    for (int step = 0; step < 6000; ++step) {
        switch (op(rng)) {
        case 0:
        case 1:
            Add(MessagePlain, texts[text(rng)]);
            break;
        case 2:
            Add(MessageAnnouncement, texts[text(rng)]);
            break;
        case 3:
            p.SetThumbPos(thumb(rng));
            break;
        case 4:
        case 5:
        case 6:
            p.ScrollUp();
            break;
        case 7:
        case 8:
            p.ScrollDown();
            break;
        default:
            if (step % 500 == 9) p.Clear(), p.SetActive(1);
            p.ExpireOldestAnnouncement();
            break;
        }
        const Located want = WalkToFirstRow(p);
        ASSERT_EQ(p.FirstMessage(), want.line) << "step " << step;
        ASSERT_EQ(p.RowOffset(), want.offset) << "step " << step;
    }
}

} // namespace
