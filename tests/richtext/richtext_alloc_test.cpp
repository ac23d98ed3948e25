#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/block_recycler.h"
#include "common/text_cut.h"
#include "platform/platform.h"
#include "richtext/draw_context.h"
#include "richtext/rich_line.h"
#include "richtext_fixture.h"
#include "support/counting_allocator.h"
#include "support/recording_host.h"

namespace {

// A 253-byte line full of markup: images, addresses, tagged links, colours and line breaks.
std::string BusyText() {
    std::string s;
    while (s.size() < 300)
        s += "/img0102ab www.example.com /<e0001site>go there</e>\n/<c=FF0000>red \xC4\xE3 ";
    return s.substr(0, static_cast<size_t>(CutToCharBoundary(s.c_str(), static_cast<int>(s.size()), 254)));
}

// The runs that draw a text: text and link runs with bytes.
int TextRuns(const CRichLine& line) {
    int n = 0;
    for (const RichRun& s : line.Runs())
        if (s.kind != KindImage && !s.text.IsEmpty()) ++n;
    return n;
}

class AllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counts below are of fresh blocks: none listed by an earlier test of the same program.
        block_recycler::FreeAll();
        platform::SetScreenSizeForTesting(1920, 1080);
        context.renderer = &host;
        context.sink = &host;
        for (int i = 0; i < 5; ++i)
            context.RegisterImage(host.LoadImage("badge"));
    }
    void TearDown() override { platform::RestoreScreenSizeForTesting(); }

    NullHost host;
    DrawContext context;
};

TEST_F(AllocationTest, ParsingAllocatesOneBlockAndDrawingOneTextPerRun) {
    for (int width : {40, 7, 1}) {
        block_recycler::FreeAll();
        CRichLine line;
        line.SetText(BusyText().c_str());
        ASSERT_EQ(line.GetText().GetLength(), 253);
        // The runs' records: one block, no temporaries (the module's builder has grown already).
        line.Parse(7, 1);
        line.ClearSegments();
        block_recycler::FreeAll();
        AllocationCounter cold;
        line.Parse(7, width);
        EXPECT_EQ(cold.Count(), 1) << width;
        // Parsed again, the records go into the block the line gave back.
        AllocationCounter warm;
        line.Parse(7, width);
        EXPECT_EQ(warm.Count(), 0) << width;

        // The first draw makes a block per text and one for the list of them; drawing again, at
        // another place, with another clip or without a renderer, makes nothing.
        const RECT clip{0, 0, 2000, 20000};
        const long long callsBefore = host.Total();
        AllocationCounter first;
        line.SetClip(&clip);
        line.DrawAt(nullptr, context, 0, 0);
        EXPECT_EQ(first.Count(), TextRuns(line) + 1) << width;
        AllocationCounter again;
        line.SetClip(&clip);
        line.DrawAt(nullptr, context, 0, 0);
        line.SetClip(&clip);
        line.DrawAt(nullptr, context, 3, 7);
        context.renderer = nullptr;
        line.SetClip(&clip);
        line.DrawAt(nullptr, context, 0, 0);
        context.renderer = &host;
        EXPECT_EQ(again.Count(), 0) << width;
        EXPECT_GT(host.Total() - callsBefore, 30); // texts, underlines, zones and images went out

        // A line that leaves the view gives its texts to the recycler, and drawing it again takes them
        // (at width 40: the narrower widths make more texts of one size than a list keeps).
        line.DropDrawnTexts();
        if (width != 40) continue;
        EXPECT_EQ(block_recycler::ListedForTesting(), TextRuns(line) + 1);
        AllocationCounter back;
        line.SetClip(&clip);
        line.DrawAt(nullptr, context, 0, 0);
        EXPECT_EQ(back.Count(), 0) << width;
    }
}

// A renderer that keeps the first texts it is given, as a host's text cache would.
class KeepingFive : public NullHost {
public:
    void DrawText(void*, CStringArg text, int, int, uint32_t, int) override {
        CString taken = TakeTextArg(text);
        if (kept.size() < 5) kept.push_back(taken);
    }
    std::vector<CString> kept;
};

TEST_F(AllocationTest, BlocksAHostHoldsAreNotReused) {
    KeepingFive keeper;
    context.renderer = &keeper;
    CRichLine line;
    line.SetText(BusyText().c_str());
    line.Parse(7, 40);
    line.DrawAt(nullptr, context, 0, 0);
    ASSERT_EQ(keeper.kept.size(), 5u);
    std::vector<std::string> bytes;
    for (const CString& k : keeper.kept)
        bytes.emplace_back(k.GetString());

    // At other widths and for other texts, drawn again: the kept blocks are never written, and what
    // is drawn reads exactly as a fresh line's runs.
    for (const char* text : {"short", "/img0102ab www.example.com /<e0001site>go there</e> and more",
                             "\xC4\xE3\xC4\xE3 www.a.cn/<c=00FF00>green"})
        for (int width : {40, 3, 300}) {
            line.SetText(text);
            line.Parse(7, width);
            RecordingHost recorder;
            context.renderer = &recorder;
            line.DrawAt(nullptr, context, 0, 0);
            context.renderer = &keeper;
            CRichLine fresh;
            fresh.SetText(text);
            fresh.Parse(7, width);
            EXPECT_EQ(RunsOf(line), RunsOf(fresh)) << text << " at " << width;
            std::vector<std::string> drawn, expected;
            for (const HostCall& call : recorder.calls)
                if (call.op == HostCall::DrawText) drawn.push_back(call.text);
            for (const RichRun& s : fresh.Runs())
                if (s.kind != KindImage && !s.text.IsEmpty()) expected.push_back(Str(s.text));
            EXPECT_EQ(drawn, expected) << text << " at " << width;
            for (size_t i = 0; i < keeper.kept.size(); ++i)
                EXPECT_EQ(std::string(keeper.kept[i].GetString()), bytes[i]);
        }
    context.renderer = &host;
}

TEST_F(AllocationTest, ARunThatIsTheWholeTextIsDrawnWithTheLinesBlock) {
    KeepingFive keeper;
    context.renderer = &keeper;
    CRichLine line;
    line.SetText("plain text /<c=FF0000> kept as it is");
    line.Parse(0, 40);
    AllocationCounter counter;
    line.Parse(0, 40);
    EXPECT_EQ(counter.Count(), 0);
    line.DrawAt(nullptr, context, 0, 0);
    ASSERT_EQ(keeper.kept.size(), 1u);
    EXPECT_TRUE(keeper.kept[0].SharesBufferWith(line.GetText()));
    context.renderer = &host;
}

// A renderer that keeps every text it is given, as a host's text cache would.
class KeepingRenderer : public NullHost {
public:
    void DrawText(void*, CStringArg text, int, int, uint32_t, int) override { kept.push_back(TakeTextArg(text)); }
    std::vector<CString> kept;
};

TEST_F(AllocationTest, TextsTheHostKeepsOutliveTheLine) {
    KeepingRenderer keeper;
    context.renderer = &keeper;
    std::vector<std::string> expected;
    {
        CRichLine line;
        line.SetText(BusyText().c_str());
        line.Parse(7, 40);
        for (const RichRun& s : line.Runs())
            if (s.kind != KindImage && !s.text.IsEmpty()) expected.push_back(Str(s.text));
        line.DrawAt(nullptr, context, 0, 0);
        line.SetText("something else");
        line.Parse(7, 40);
    }
    ASSERT_EQ(keeper.kept.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::string(keeper.kept[i].GetString()), expected[i]);
        // Each is a block of its own, never a view into a buffer shared with other runs.
        EXPECT_EQ(keeper.kept[i].GetData()->nDataLength, static_cast<int>(expected[i].size()));
    }
    context.renderer = &host;
}

// A line keeps its text's block for a new text only when the block is of the size that text needs:
// a slot that held a long line and takes a short one holds a short block (the long one is listed
// for the next long line), so a history's memory follows the lines it holds now.
TEST_F(AllocationTest, ANewTextKeepsTheBlockOnlyWhenItIsOfItsSize) {
    const std::string busy = BusyText();
    CRichLine line;
    line.SetText(busy.c_str());
    const int longRoom = line.GetText().GetData()->nAllocLength;
    for (const char* text : {"a short line", "another short one"}) {
        line.SetText(text);
        EXPECT_LT(line.GetText().GetData()->nAllocLength, 32) << text;
    }
    const CStringData* shortBlock = line.GetText().GetData();
    line.SetText("short again");
    EXPECT_EQ(line.GetText().GetData(), shortBlock); // the same size: written in place
    AllocationCounter counter;
    line.SetText(busy.c_str());
    EXPECT_EQ(counter.Count(), 0); // the long block came back from the lists
    EXPECT_EQ(line.GetText().GetData()->nAllocLength, longRoom);
}

TEST_F(AllocationTest, CopyingIntoAWarmLineAllocatesNothing) {
    CRichLine source, copy;
    source.SetText(BusyText().c_str());
    source.Parse(5, 40);
    copy.CopyFrom(source);
    AllocationCounter counter;
    copy.CopyFrom(source);
    const long long count = counter.Count();
    EXPECT_EQ(count, 0);
    EXPECT_EQ(RunsOf(copy), RunsOf(source));
}

} // namespace

TEST(RichLineSwap, ExchangesRunsAndMetricsWithoutAllocating) {
    CRichLine a;
    CRichLine b;
    a.SetText("/<c=ff0000>red see www.example.com and more text that wraps onto the next row");
    a.Parse(ParseMarkup | ParseLinks | ParseColours, 40);
    b.SetText("/img0104short");
    b.Parse(ParseMarkup | ParseColours, 30);
    const std::vector<RunView> runsOfA = RunsOf(a);
    const int rowsOfA = a.GetRowCount();
    const int heightOfB = b.GetPixelHeight();
    intptr_t linkOfA = 0;
    for (const RichRun& run : a.Runs())
        if (run.kind == KindLink) linkOfA = run.linkId;
    ASSERT_NE(linkOfA, 0);
    const unsigned long long generationOfA = a.RunsGeneration();

    AllocationCounter counter;
    a.SwapWith(b);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(RunsOf(b), runsOfA);
    EXPECT_EQ(b.GetRowCount(), rowsOfA);
    EXPECT_EQ(b.GetWrapWidth(), 40);
    EXPECT_EQ(b.GetLastFlags(), ParseMarkup | ParseLinks | ParseColours);
    LinkTarget target;
    EXPECT_TRUE(b.FindLinkTarget(linkOfA, target));
    EXPECT_FALSE(a.FindLinkTarget(linkOfA, target));
    EXPECT_EQ(b.RunsGeneration(), generationOfA);
    EXPECT_EQ(a.GetPixelHeight(), heightOfB);
    EXPECT_EQ(a.GetWrapWidth(), 30);
    EXPECT_EQ(std::string(a.GetText().GetString()), "/img0104short");
}
