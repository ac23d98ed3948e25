// Painting: the announcement bands and lines, their aging inside the paint, the history below them
// with one pen and the history clip, and a frame that allocates nothing.
#include <string>
#include <vector>

#include "chat/chat_fixture.h"
#include "support/counting_allocator.h"

namespace {

TEST_F(ChatTest, InactivePanelDrawsNothingAndDoesNotAge) {
    panel.SetActive(0);
    Add(MessageAnnouncement, "news");
    AddLines(3);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(PaintFrame().empty());
    EXPECT_EQ(panel.AnnouncementTimer(0), 1200);
    panel.SetActive(1);
    EXPECT_FALSE(PaintFrame().empty());
    EXPECT_EQ(panel.AnnouncementTimer(0), 1199);
}

// The whole frame of a panel at (10, 50), 240 x 200: two one-row announcements, each on its band,
// then the history line right below them.
TEST_F(ChatTest, FrameDrawsBandsAnnouncementsThenHistory) {
    SetPanelRect(MakeRect(10, 50, 250, 250));
    Add(MessageAnnouncement, "news");
    Add(MessageAnnouncement, "more");
    Add(MessagePlain, "hello");
    const std::string badge = host.ImageBySuffix("data/KEMUser.tga")->Path();
    const std::vector<HostCall> expected = {
        ShadeCall(8, 47, 240, 24, 0xFF000080, frame),
        ImageCall(badge, 12, 47, frame),
        TextCall("news", 34, 50, 0xFFFFFF, frame),
        ShadeCall(8, 67, 240, 24, 0xFF000080, frame),
        ImageCall(badge, 12, 67, frame),
        TextCall("more", 34, 70, 0xFFFFFF, frame),
        TextCall("hello", 10, 90, 0xFFFFFF, frame),
    };
    EXPECT_EQ(PaintFrame(), expected);
    EXPECT_EQ(panel.AnnouncementTimer(0), 1199);
    EXPECT_EQ(panel.AnnouncementTimer(1), 1199);
}

// Added before the same paint, two announcements leave together 1200 paints later, each drawn once in
// that last paint, with the history right below them; from the next paint on it starts at the top.
TEST_F(ChatTest, AnnouncementsLeaveInThePaintThatDrawsThemLast) {
    Add(MessageAnnouncement, "a");
    Add(MessageAnnouncement, "b");
    Add(MessagePlain, "h");
    for (int i = 0; i < 1199; ++i)
        panel.Paint(frame);
    ASSERT_EQ(panel.GetAnnouncementCount(), 2);

    std::vector<HostCall> last = PaintFrame();
    EXPECT_EQ(panel.GetAnnouncementCount(), 0);
    EXPECT_EQ(panel.VisibleRows(), 10);
    std::vector<HostCall> texts, bands;
    for (const HostCall& c : last) {
        if (c.op == HostCall::DrawText) texts.push_back(c);
        if (c.op == HostCall::ShadeRect) bands.push_back(c);
    }
    EXPECT_EQ(texts,
              (std::vector<HostCall>{TextCall("a", 24, 0, 0xFFFFFF, frame), TextCall("b", 24, 20, 0xFFFFFF, frame),
                                     TextCall("h", 0, 40, 0xFFFFFF, frame)}));
    EXPECT_EQ(bands.size(), 2u);

    EXPECT_EQ(PaintFrame(), (std::vector<HostCall>{TextCall("h", 0, 0, 0xFFFFFF, frame)}));
}

TEST_F(ChatTest, AtMostVisibleRowsLinesAreDrawn) {
    panel.SetAnnouncementCapacity(3);
    Add(MessageAnnouncement, "one row");
    Add(MessageAnnouncement, std::string(60, 'x')); // two rows
    ASSERT_EQ(panel.VisibleRows(), 7);
    AddLines(20);
    std::vector<std::string> history;
    for (const std::string& t : DrawnTexts())
        if (t.compare(0, 4, "line") == 0) history.push_back(t);
    EXPECT_EQ(history,
              (std::vector<std::string>{"line13", "line14", "line15", "line16", "line17", "line18", "line19"}));
}

// Lines that show nothing (an empty text has no row) take no room in the view: with the view at the
// bottom the newest line is drawn, however many empty lines lie in view.
TEST_F(ChatTest, LinesWithoutRowsTakeNoRoomInTheView) {
    struct Case {
        int emptyLines;
        int emptyAt; // after this many of the one-row lines
    };
    const Case cases[] = {{1, 8}, {3, 0}, {6, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.emptyLines) + " empty lines after " + std::to_string(c.emptyAt));
        panel.Clear();
        panel.SetActive(1);
        const int rows = panel.VisibleRows();
        ASSERT_GE(rows, 10);
        for (int i = 0; i < rows - 1; ++i) {
            if (i == c.emptyAt)
                for (int k = 0; k < c.emptyLines; ++k)
                    Add(MessagePlain, "");
            Add(MessagePlain, "line" + std::to_string(i));
        }
        Add(MessagePlain, "newest");
        ASSERT_EQ(panel.TotalRows(), rows);
        const std::vector<std::string> texts = DrawnTexts();
        ASSERT_EQ(texts.size(), static_cast<size_t>(rows));
        EXPECT_EQ(texts.front(), "line0");
        EXPECT_EQ(texts.back(), "newest");
    }
}

// The history clip's top lies 10 pixels above the end of the announcements: a history badge 3 pixels
// above its row is drawn, a row scrolled above the announcements' end is not.
TEST_F(ChatTest, HistoryClipStartsTenPixelsAboveTheAnnouncementsEnd) {
    Add(MessageAnnouncement, "news");
    Add(MessageSystem, "sys");
    std::vector<HostCall> frameCalls = PaintFrame();
    const std::string system = host.ImageBySuffix("./data/system.tga")->Path();
    int systemDraws = 0;
    for (const HostCall& c : frameCalls)
        if (c.op == HostCall::ImageDraw && c.text == system) {
            ++systemDraws;
            EXPECT_EQ(c.b, 17);
        }
    EXPECT_EQ(systemDraws, 1);

    panel.Clear();
    panel.SetActive(1);
    Add(MessageAnnouncement, "news");        // 9 rows left
    Add(MessagePlain, std::string(60, 'a')); // rows of 39 and 21 bytes
    AddLines(8);                             // scrolled down one row
    ASSERT_EQ(panel.RowOffset(), 1);
    const std::vector<std::string> texts = DrawnTexts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "news");
    EXPECT_EQ(texts[1], std::string(21, 'a')) << "the row above the clip is skipped";
    EXPECT_EQ(texts[2], "line0");
}

#if !defined(_WIN32)
// Without a known screen, announcements are drawn wherever the panel lies right of and below (0, 0),
// far outside 1920x1080 too; what lies above or left of it is still cut.
struct ScreenRow {
    const char* name;
    int left, top;
    bool drawn;
};

void PrintTo(const ScreenRow& row, std::ostream* out) { *out << row.name; }

const ScreenRow screenRows[] = {
    {"Inside1920x1080", 100, 100, true},      {"RightOf1920", 2000, 100, true},    {"Below1080", 100, 1200, true},
    {"FarDownRight", 100000, 50000000, true}, {"AboveTheOrigin", 100, -10, false}, {"LeftOfTheOrigin", -70, 100, false},
};

class AnnouncementScreen : public ChatTest, public ::testing::WithParamInterface<ScreenRow> {};

TEST_P(AnnouncementScreen, OnlyWhatLiesAboveOrLeftOfTheOriginIsCut) {
    const ScreenRow& row = GetParam();
    SetPanelRect(MakeRect(row.left, row.top, row.left + 240, row.top + 200));
    Add(MessageGlobalAnnouncement, "news");
    int newsDrawn = 0;
    for (const HostCall& c : PaintFrame())
        if (c.op == HostCall::DrawText && c.text == "news") {
            ++newsDrawn;
            EXPECT_EQ(c.b, row.top);
        }
    EXPECT_EQ(newsDrawn, row.drawn ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnnouncementScreen, ::testing::ValuesIn(screenRows),
                         [](const ::testing::TestParamInfo<ScreenRow>& param) { return param.param.name; });
#endif

// Four announcements of one row: the history's first row starts right at their end and is drawn.
TEST_F(ChatTest, HistoryBelowManyAnnouncementsIsDrawn) {
    panel.SetAnnouncementCapacity(4);
    for (int i = 0; i < 4; ++i)
        Add(MessageAnnouncement, "n" + std::to_string(i));
    Add(MessagePlain, "first");
    bool found = false;
    for (const HostCall& c : PaintFrame())
        if (c.op == HostCall::DrawText && c.text == "first") {
            found = true;
            EXPECT_EQ(c.b, 80);
        }
    EXPECT_TRUE(found);
}

// The texts made for the host are held only by the lines in view: a line scrolled out of the view
// lets go of them (a host's copy stays as it was), and draws the same texts when it comes back.
TEST_F(ChatTest, OnlyTheLinesInViewHoldTheirDrawnTexts) {
    AddLines(30); // one row each: the view of 10 rows shows lines 20..29
    const std::vector<std::string> atBottom = DrawnTexts();
    auto holding = [&] {
        std::vector<int> lines;
        for (int i = 0; i < panel.GetHistoryCount(); ++i)
            if (panel.HistoryLine(i).HasDrawnTexts()) lines.push_back(i);
        return lines;
    };
    std::vector<int> expected;
    for (int i = 20; i < 30; ++i)
        expected.push_back(i);
    EXPECT_EQ(holding(), expected);

    for (int i = 0; i < 5; ++i)
        panel.ScrollUp();
    const std::vector<std::string> higher = DrawnTexts();
    ASSERT_EQ(higher.front(), "line15");
    expected.clear();
    for (int i = 15; i < 25; ++i)
        expected.push_back(i);
    EXPECT_EQ(holding(), expected);

    for (int i = 0; i < 5; ++i)
        panel.ScrollDown();
    EXPECT_EQ(DrawnTexts(), atBottom);
    EXPECT_EQ(holding().front(), 20);
}

TEST(ChatPaintAllocations, FrameOfAFullPanelAllocatesNothing) {
    NullHost host;
    CChatPanel panel;
    ASSERT_EQ(panel.Init(&host, &host), 1);
    const RECT rect = MakeRect(0, 0, 240, 600);
    panel.SetRect(&rect);
    panel.SetAnnouncementCapacity(2);
    panel.SetPanelId(3);
    for (int i = 0; i < 128; ++i) {
        const ChatMessage m = Message(i % 2 ? MessageSystem : MessagePlain,
                                      "/<c=ff0000>line " + std::to_string(i) + " see www.example.com/" +
                                          std::to_string(i) + " /img0004 and more text to wrap it onto a second row");
        panel.AddMessage(&m);
    }
    const ChatMessage a = Message(MessageAnnouncement, "first news");
    const ChatMessage b = Message(MessageGlobalAnnouncement, "second news");
    panel.AddMessage(&a);
    panel.AddMessage(&b);
    panel.SetActive(1);
    panel.Paint(nullptr);

    const long long before = host.Total();
    AllocationCounter counter;
    panel.Paint(nullptr);
    panel.Paint(nullptr);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_GT(host.Total(), before) << "the frames drew something";

    // A line's texts are made the first time it is drawn and let go of when it leaves the view: once
    // lines have moved through the view (here scrolled up and back), the blocks they gave back serve
    // the lines that come into it. The paint in which an announcement leaves, the next one moves to
    // the front and older lines come into view allocates nothing either, and the moved line keeps its
    // rows.
    const ChatMessage c = Message(MessageAnnouncement, "third news, long enough to take two rows of the panel");
    panel.AddMessage(&c); // the first leaves, the second moves to the front
    panel.Paint(nullptr);
    for (int i = 0; i < 8; ++i) {
        panel.ScrollUp();
        panel.Paint(nullptr);
    }
    for (int i = 0; i < 8; ++i) {
        panel.ScrollDown();
        panel.Paint(nullptr);
    }
    const int rowsOfThird = panel.AnnouncementLine(1).GetRowCount();
    AllocationCounter leaving;
    for (int i = 0; i < 1200 && panel.GetAnnouncementCount() == 2; ++i)
        panel.Paint(nullptr);
    EXPECT_EQ(panel.GetAnnouncementCount(), 1);
    EXPECT_EQ(panel.AnnouncementLine(0).GetRowCount(), rowsOfThird);
    EXPECT_EQ(panel.VisibleRows(), 30 - rowsOfThird);
    EXPECT_EQ(leaving.Count(), 0);
    panel.Release();
}

} // namespace
