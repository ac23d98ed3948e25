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

int RunCount(const CRichLine& line) {
    int n = 0;
    for (const RichSegment* s = line.FirstSegment(); s; s = s->next)
        ++n;
    return n;
}

// The distinct blocks that the runs' texts hold.
int BlockCount(const CRichLine& line) {
    std::set<const CStringData*> blocks;
    for (const RichSegment* s = line.FirstSegment(); s; s = s->next)
        if (!s->text.IsEmpty()) blocks.insert(s->text.GetData());
    return static_cast<int>(blocks.size());
}

// The node chunks a line of runs runs needs: 4 nodes, then each chunk twice the one before.
int NodeChunks(int runs) {
    int chunks = 0;
    for (int capacity = 4, held = 0; held < runs; capacity *= 2, held += capacity / 2)
        ++chunks;
    return chunks;
}

// The target chunks the line's link targets need: records of the length, the bytes and a zero byte
// rounded up to an int, in chunks of 64 bytes, then each twice the one before (or the record's size).
int TargetChunks(const CRichLine& line) {
    const int unit = static_cast<int>(sizeof(int));
    int chunks = 0, size = 0, used = 0;
    const char* last = nullptr;
    for (const RichSegment* s = line.FirstSegment(); s; s = s->next) {
        if (s->linkTarget.IsEmpty() || s->linkTarget.GetString() == last) continue; // a piece of the same link
        last = s->linkTarget.GetString();
        const int record = unit + (s->linkTarget.GetLength() + unit) / unit * unit;
        if (chunks == 0 || size - used < record) {
            size = chunks == 0 ? 64 : size * 2;
            if (size < record) size = record;
            used = 0;
            ++chunks;
        }
        used += record;
    }
    return chunks;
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

TEST_F(AllocationTest, DrawingAllocatesNothing) {
    CRichLine line;
    line.SetText(BusyText().c_str());
    ASSERT_EQ(line.GetText().GetLength(), 253);
    line.Parse(7, 40);
    ASSERT_GE(line.GetRowCount(), 4);

    const RECT clip{0, 0, 1000, 1000};
    const long long callsBefore = host.Total();
    AllocationCounter counter;
    line.DrawAt(nullptr, context, 0, 0);
    line.SetClip(&clip);
    line.DrawAt(nullptr, context, 3, 7);
    context.renderer = nullptr;
    line.DrawAt(nullptr, context, 0, 0);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_GT(host.Total() - callsBefore, 30); // texts, underlines, zones and images went out
}

TEST_F(AllocationTest, ParsingAllocatesOneBlockPerRunText) {
    for (int width : {40, 7, 1}) {
        CRichLine line;
        line.SetText(BusyText().c_str());
        AllocationCounter cold;
        line.Parse(7, width);
        const long long coldCount = cold.Count();
        const int runs = RunCount(line);
        const int blocks = BlockCount(line);
        // The node pool, its node and target chunks, and the blocks the runs hold: no temporaries.
        EXPECT_EQ(coldCount, 1 + NodeChunks(runs) + TargetChunks(line) + blocks) << width;

        // Parsed again, the texts go into the blocks of the runs they replace.
        AllocationCounter warm;
        line.Parse(7, width);
        const long long warmCount = warm.Count();
        EXPECT_EQ(warmCount, 0) << width;
        EXPECT_EQ(RunCount(line), runs);
        EXPECT_EQ(BlockCount(line), blocks);
    }
}

TEST_F(AllocationTest, BlocksAHostHoldsAreNotReused) {
    CRichLine line;
    line.SetText(BusyText().c_str());
    line.Parse(7, 40);
    std::vector<CString> held;
    std::vector<std::string> bytes;
    for (const RichSegment* s = line.FirstSegment(); s; s = s->next)
        if (!s->text.IsEmpty() && held.size() < 5) {
            held.push_back(s->text);
            bytes.emplace_back(s->text.GetString());
        }
    ASSERT_EQ(held.size(), 5u);
    AllocationCounter counter;
    line.Parse(7, 40);
    EXPECT_EQ(counter.Count(), 5);
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(std::string(held[i].GetString()), bytes[i]);
        for (const RichSegment* s = line.FirstSegment(); s; s = s->next)
            EXPECT_FALSE(s->text.SharesBufferWith(held[i]));
    }

    // At other widths and for other texts the reused blocks read exactly as fresh ones would.
    for (const char* text : {"short", "/img0102ab www.example.com /<e0001site>go there</e> and more",
                             "\xC4\xE3\xC4\xE3 www.a.cn/<c=00FF00>green"})
        for (int width : {40, 3, 300}) {
            line.SetText(text);
            line.Parse(7, width);
            CRichLine fresh;
            fresh.SetText(text);
            fresh.Parse(7, width);
            EXPECT_EQ(RunsOf(line), RunsOf(fresh)) << text << " at " << width;
            for (const RichSegment* s = line.FirstSegment(); s; s = s->next) // terminated where they end
                EXPECT_EQ(std::strlen(s->text.GetString()), static_cast<size_t>(s->text.GetLength()));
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
        for (const RichSegment* s = line.FirstSegment(); s; s = s->next)
            if (s->kind != KindImage)
                expected.emplace_back(s->text.GetString(), static_cast<size_t>(s->text.GetLength()));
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

TEST_F(AllocationTest, BlocksInNodesALaterParseLeavesAreRecycled) {
    // A line of many runs, then one of three images (which hold no blocks): the nodes the short parse
    // does not take give their blocks to the recycler, and parsing the long line again takes them back.
    block_recycler::FreeAll();
    const std::string longText = BusyText();
    CRichLine line;
    line.SetText(longText.c_str());
    line.Parse(7, 8);
    const int blocks = BlockCount(line);
    ASSERT_GT(RunCount(line), 32);
    line.SetText("/img0102/img0102/img0102");
    line.Parse(7, 8);
    EXPECT_EQ(block_recycler::ListedForTesting(), blocks);
    line.SetText(longText.c_str());
    AllocationCounter counter;
    line.Parse(7, 8);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(block_recycler::ListedForTesting(), 0);
    EXPECT_EQ(BlockCount(line), blocks);
    block_recycler::FreeAll();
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
