#include <gtest/gtest.h>

#include <string>

#include "boundary/draw_registry.h"
#include "common/text_cut.h"
#include "platform/platform.h"
#include "richtext/rich_line.h"
#include "richtext_support.h"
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

int RunCount(const CRichLine& line) {
    int n = 0;
    for (const RichSegment* s = line.FirstSegment(); s; s = s->next)
        ++n;
    return n;
}

class AllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        DrawRegistry::ResetForTesting();
        platform::SetScreenSizeForTesting(1920, 1080);
        DrawRegistry::SetRenderer(&host);
        DrawRegistry::SetHotZoneSink(&host);
        for (int i = 0; i < 5; ++i)
            DrawRegistry::RegisterImage(host.LoadImage("badge"));
    }
    void TearDown() override {
        DrawRegistry::ResetForTesting();
        platform::RestoreScreenSizeForTesting();
    }

    NullHost host;
};

TEST_F(AllocationTest, DrawingAllocatesNothing) {
    CRichLine line;
    line.SetText(BusyText().c_str());
    ASSERT_EQ(line.GetText().GetLength(), 253);
    line.Parse(7, 40);
    ASSERT_GE(line.GetRowCount(), 4);

    const RECT clip{0, 0, 1000, 1000};
    const long long callsBefore = host.count;
    AllocationCounter counter;
    line.DrawAt(nullptr, 0, 0);
    line.SetClip(&clip);
    line.DrawAt(nullptr, 3, 7);
    DrawRegistry::SetRenderer(nullptr);
    line.DrawAt(nullptr, 0, 0);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_GT(host.count - callsBefore, 30); // texts, underlines, zones and images went out
}

TEST_F(AllocationTest, ParsingAllocatesOnceOnAWarmLine) {
    for (int width : {40, 7, 1}) {
        CRichLine line;
        line.SetText(BusyText().c_str());
        AllocationCounter cold;
        line.Parse(7, width);
        const int runs = RunCount(line);
        // The node pool, its chunks of 32 nodes, and one text buffer.
        EXPECT_EQ(cold.Count(), 1 + (runs + 31) / 32 + 1) << width;

        AllocationCounter warm;
        line.Parse(7, width);
        EXPECT_EQ(warm.Count(), 1) << width;
        EXPECT_EQ(RunCount(line), runs);
    }
}

TEST_F(AllocationTest, PlainTextThatFitsNeedsNoTextBuffer) {
    CRichLine line;
    line.SetText("plain text /<c=FF0000> kept as it is");
    line.Parse(0, 40);
    AllocationCounter counter;
    line.Parse(0, 40);
    EXPECT_EQ(counter.Count(), 0);
    // The run shares the line's text.
    EXPECT_TRUE(line.FirstSegment()->text.SharesBufferWith(line.GetText()));
}

TEST_F(AllocationTest, RunTextsShareOneBuffer) {
    CRichLine line;
    line.SetText(BusyText().c_str());
    line.Parse(7, 40);
    const RichSegment* first = nullptr;
    for (const RichSegment* s = line.FirstSegment(); s; s = s->next) {
        for (const CString* str : {&s->text, &s->linkTarget}) {
            if (str->IsEmpty()) continue;
            EXPECT_EQ(str->GetString()[str->GetLength()], '\0');
            if (!first)
                first = s;
            else
                EXPECT_TRUE(str->SharesBufferWith(first->text));
        }
    }
    ASSERT_NE(first, nullptr);
}

TEST_F(AllocationTest, CopyingAWarmLineAllocatesOnlyItsTextBuffer) {
    CRichLine source, copy;
    source.SetText(BusyText().c_str());
    source.Parse(5, 40);
    copy.CopyFrom(source);
    AllocationCounter counter;
    copy.CopyFrom(source);
    EXPECT_EQ(counter.Count(), 1);
    EXPECT_EQ(RunsOf(copy), RunsOf(source));
}

TEST_F(AllocationTest, NodeAddressesStayAcrossParses) {
    CRichLine line;
    line.SetText("www.example.com");
    line.Parse(7, 40);
    const RichSegment* before = line.FirstSegment();
    line.Parse(7, 40);
    EXPECT_EQ(line.FirstSegment(), before);
}

} // namespace

TEST(RichLineSwap, ExchangesRunsAndMetricsWithoutAllocating) {
    CRichLine a;
    CRichLine b;
    a.SetText("/<c=ff0000>red see www.example.com and more text that wraps onto the next row");
    a.Parse(ParseMarkup | ParseLinks | ParseColours, 40);
    b.SetText("/img0104short");
    b.Parse(ParseMarkup | ParseColours, 30);
    const RichSegment* runsOfA = a.FirstSegment();
    const int rowsOfA = a.GetRowCount();
    const int heightOfB = b.GetPixelHeight();
    intptr_t linkOfA = 0;
    for (const RichSegment* run = runsOfA; run; run = run->next)
        if (run->kind == KindLink) linkOfA = run->linkId;
    ASSERT_NE(linkOfA, 0);
    const unsigned long long generationOfA = a.RunsGeneration();

    AllocationCounter counter;
    a.SwapWith(b);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(b.FirstSegment(), runsOfA);
    EXPECT_EQ(b.GetRowCount(), rowsOfA);
    EXPECT_EQ(b.GetWrapWidth(), 40);
    EXPECT_EQ(b.GetLastFlags(), ParseMarkup | ParseLinks | ParseColours);
    EXPECT_NE(b.FindLinkTarget(linkOfA), nullptr);
    EXPECT_EQ(a.FindLinkTarget(linkOfA), nullptr);
    EXPECT_EQ(b.RunsGeneration(), generationOfA);
    EXPECT_EQ(a.GetPixelHeight(), heightOfB);
    EXPECT_EQ(a.GetWrapWidth(), 30);
    EXPECT_EQ(std::string(a.GetText().GetString()), "/img0104short");
}
