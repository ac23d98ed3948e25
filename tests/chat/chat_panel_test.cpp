// The panel as an object: Init and Release of the badge images and their numbers in the panel's own
// drawing context, the user
// directory, and link opening.
#include <string>
#include <vector>

#include "chat/chat_fixture.h"
#include "common/module_directory.h"
#include "platform/platform.h"

namespace {

const char* const badgeFiles[] = {"./data/gamevip.tga", "data/KEMUser.tga", "./data/highadmin.tga", "./data/system.tga",
                                  "./data/globaladmin.tga"};

class ChatLifecycle : public ::testing::Test {
protected:
    std::vector<std::string> Paths(HostCall::Op op) const {
        std::vector<std::string> paths;
        for (const HostCall& c : host.Only(op))
            paths.push_back(c.text);
        return paths;
    }
    std::vector<std::string> ExpectedPaths() const {
        std::vector<std::string> paths;
        for (const char* f : badgeFiles)
            paths.push_back(std::string(GetModuleDirectory().GetString()) + f);
        return paths;
    }
    RecordingHost host;
};

TEST_F(ChatLifecycle, InitRefusesAMissingHostObject) {
    CChatPanel panel;
    EXPECT_EQ(panel.Init(host.Renderer(), nullptr), 0);
    EXPECT_EQ(panel.Init(nullptr, host.Sink()), 0);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(panel.DrawingContext().ImageCount(), 0);
    EXPECT_EQ(panel.DrawingContext().renderer, nullptr);
    panel.Release();
    EXPECT_TRUE(host.calls.empty()) << "nothing to hand back without a renderer";
}

TEST_F(ChatLifecycle, InitLoadsAndRegistersTheBadgesInOrder) {
    host.failingSuffixes = {"./data/highadmin.tga"};
    CChatPanel panel;
    ASSERT_EQ(panel.Init(host.Renderer(), host.Sink()), 1);
    EXPECT_EQ(Paths(HostCall::LoadImage), ExpectedPaths());
    const DrawContext& context = panel.DrawingContext();
    EXPECT_EQ(context.renderer, host.Renderer());
    EXPECT_EQ(context.sink, host.Sink());
    ASSERT_EQ(context.ImageCount(), 5);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(context.LookupImage(n), n == 2 ? nullptr : host.ImageBySuffix(badgeFiles[n])) << n;
    panel.Release();
}

TEST_F(ChatLifecycle, ReleaseHandsBackEveryBadgeAndFreesTheirNumbers) {
    CChatPanel panel;
    ASSERT_EQ(panel.Init(host.Renderer(), host.Sink()), 1);
    const RECT rect = MakeRect(0, 100, 240, 300);
    panel.SetRect(&rect);
    panel.SetActive(1);
    const ChatMessage m = Message(MessageSystem, "x");
    panel.AddMessage(&m);
    host.ClearCalls();

    panel.Release();
    EXPECT_EQ(Paths(HostCall::ReleaseImage), ExpectedPaths());
    EXPECT_EQ(panel.DrawingContext().ImageCount(), 0);
    host.ClearCalls();
    panel.Paint(nullptr);
    EXPECT_TRUE(host.Only(HostCall::ImageDraw).empty()) << "a released image is never drawn";

    // The next panel's badges are numbered 0 to 4 again.
    RecordingHost otherHost;
    CChatPanel next;
    ASSERT_EQ(next.Init(otherHost.Renderer(), otherHost.Sink()), 1);
    EXPECT_EQ(next.DrawingContext().ImageCount(), 5);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(next.DrawingContext().LookupImage(n), otherHost.ImageBySuffix(badgeFiles[n])) << n;
    next.Release();
}

// Two panels number their badges 0 to 4 each in a context of its own; releasing one takes its images
// out of its own context only.
TEST_F(ChatLifecycle, EachPanelNumbersItsOwnBadges) {
    RecordingHost otherHost;
    CChatPanel first, second;
    ASSERT_EQ(first.Init(host.Renderer(), host.Sink()), 1);
    ASSERT_EQ(second.Init(otherHost.Renderer(), otherHost.Sink()), 1);
    first.SetPanelId(1);
    second.SetPanelId(2);
    ASSERT_EQ(second.DrawingContext().ImageCount(), 5);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(second.DrawingContext().LookupImage(n), otherHost.ImageBySuffix(badgeFiles[n])) << n;
    first.Release();
    EXPECT_EQ(first.DrawingContext().ImageCount(), 0);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(second.DrawingContext().LookupImage(n), otherHost.ImageBySuffix(badgeFiles[n])) << n;
    EXPECT_EQ(first.DrawingContext().linkOwnerId, 1);
    EXPECT_EQ(second.DrawingContext().linkOwnerId, 2);
    EXPECT_EQ(second.DrawingContext().renderer, otherHost.Renderer());
    EXPECT_EQ(second.DrawingContext().sink, otherHost.Sink());
    second.Release();
    EXPECT_EQ(second.DrawingContext().ImageCount(), 0);
}

TEST_F(ChatLifecycle, SecondInitHandsTheEarlierBadgesBackFirst) {
    CChatPanel panel;
    ASSERT_EQ(panel.Init(host.Renderer(), host.Sink()), 1);
    host.ClearCalls();
    ASSERT_EQ(panel.Init(host.Renderer(), host.Sink()), 1);
    EXPECT_EQ(Paths(HostCall::ReleaseImage).size(), 5u);
    EXPECT_EQ(Paths(HostCall::LoadImage), ExpectedPaths());
    EXPECT_EQ(host.calls.front().op, HostCall::ReleaseImage);
    EXPECT_EQ(panel.DrawingContext().ImageCount(), 5);
    panel.Release();
}

// ---- User directory -------------------------------------------------------------------------------

TEST_F(ChatTest, UpdateUserAddsOnceAndUpdatesInPlace) {
    panel.UpdateUser(nullptr);
    EXPECT_EQ(panel.UserCount(), 0);
    const PlayerInfo first = MakeUser(5, "first");
    const PlayerInfo other = MakeUser(6, "other");
    const PlayerInfo renamed = MakeUser(5, "second", PlayerVip, 6);
    panel.UpdateUser(&first);
    panel.UpdateUser(&other);
    const ChatUser* entry = panel.FindUser(5);
    panel.UpdateUser(&renamed);
    EXPECT_EQ(panel.UserCount(), 2);
    ASSERT_EQ(panel.FindUser(5), entry) << "the entry keeps its place";
    EXPECT_STREQ(entry->name, "second");
    EXPECT_EQ(entry->flags, PlayerVip);
    EXPECT_EQ(entry->status, 6);
}

TEST_F(ChatTest, RemoveUserTakesOutOnlyThatEntry) {
    const PlayerInfo a = MakeUser(5, "a");
    const PlayerInfo b = MakeUser(6, "b");
    const PlayerInfo zero = MakeUser(0, "nobody");
    panel.UpdateUser(&a);
    panel.UpdateUser(&b);
    panel.UpdateUser(&zero);
    EXPECT_EQ(panel.UserCount(), 3);
    EXPECT_EQ(panel.FindUser(0), nullptr) << "id 0 is stored but never found";
    panel.RemoveUser(0);
    panel.RemoveUser(99);
    EXPECT_EQ(panel.UserCount(), 3);
    panel.RemoveUser(5);
    EXPECT_EQ(panel.UserCount(), 2);
    EXPECT_EQ(panel.FindUser(5), nullptr);
    ASSERT_NE(panel.FindUser(6), nullptr);
    EXPECT_STREQ(panel.FindUser(6)->name, "b");
    panel.Release();
    EXPECT_EQ(panel.UserCount(), 0);
}

struct NameRow {
    const char* name;
    std::string field; // the bytes of the 26-byte name field, up to 26 of them
    std::string kept;
};

void PrintTo(const NameRow& row, std::ostream* out) { *out << row.name; }

const NameRow nameRows[] = {
    {"Short", "alice", "alice"},
    {"Exactly22", std::string(22, 'n'), std::string(22, 'n')},
    {"Bytes25CutTo22", std::string(25, 'n'), std::string(22, 'n')},
    {"FieldWithoutTerminator", std::string(26, 'n'), std::string(22, 'n')},
    {"DoubleByteAcrossTheCut",
     std::string(21, 'a') + "\xC4\xE3"
                            "b",
     std::string(21, 'a')},
    {"DoubleByteEndingAtTheCut", std::string(20, 'a') + "\xC4\xE3", std::string(20, 'a') + "\xC4\xE3"},
};

class UserNames : public ChatTest, public ::testing::WithParamInterface<NameRow> {};

TEST_P(UserNames, ReadInsideTheFieldKeptTo22Bytes) {
    PlayerInfo info = MakeUser(5, "");
    std::memcpy(info.name, GetParam().field.data(), GetParam().field.size()); // at most 26 bytes
    panel.UpdateUser(&info);
    ASSERT_NE(panel.FindUser(5), nullptr);
    EXPECT_EQ(std::string(panel.FindUser(5)->name), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Rows, UserNames, ::testing::ValuesIn(nameRows),
                         [](const ::testing::TestParamInfo<NameRow>& param) { return param.param.name; });

// ---- Links ----------------------------------------------------------------------------------------

std::vector<std::string> opened;
void RecordOpen(const char* target) { opened.push_back(target ? target : "(null)"); }

class ChatLinks : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        opened.clear();
        platform::SetShellOpenerForTesting(&RecordOpen);
        panel.SetPanelId(42);
    }
    void TearDown() override {
        platform::SetShellOpenerForTesting(nullptr);
        ChatTest::TearDown();
    }
    // The payloads of the link zones of one frame.
    std::vector<intptr_t> Payloads() {
        std::vector<intptr_t> payloads;
        for (const HostCall& c : PaintFrame())
            if (c.op == HostCall::AddZone) {
                EXPECT_EQ(c.last, 42);
                payloads.push_back(c.payload);
            }
        return payloads;
    }
};

TEST_F(ChatLinks, OpensAPayloadOfTheCurrentFrameForTheRightOwner) {
    Add(MessageSystem, "http://a.example/x /<e0001www.example.org>here</e>");
    const std::vector<intptr_t> payloads = Payloads();
    ASSERT_EQ(payloads.size(), 2u);
    panel.OpenLink(41, payloads[0]);
    EXPECT_TRUE(opened.empty()) << "another owner's click";
    panel.OpenLink(42, payloads[0]);
    panel.OpenLink(42, payloads[1]);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://a.example/x", "http://www.example.org"}));

    // The scheme is compared without regard to case.
    opened.clear();
    Add(MessageSystem, "hTTPs://b.example");
    const std::vector<intptr_t> more = Payloads();
    ASSERT_EQ(more.size(), 3u);
    panel.OpenLink(42, more[2]);
    EXPECT_EQ(opened, (std::vector<std::string>{"hTTPs://b.example"}));
}

TEST_F(ChatLinks, StaleAndMadeUpPayloadsAreIgnored) {
    CString forged("http://forged.example");
    const intptr_t madeUp[] = {0, 12345, -1, reinterpret_cast<intptr_t>(&forged)};
    for (intptr_t p : madeUp)
        panel.OpenLink(42, p);
    EXPECT_TRUE(opened.empty());

    // Replaced: the history starts over and slot 0 gets a line without links.
    Add(MessageSystem, "http://example.com/old");
    const intptr_t replaced = Payloads().at(0);
    AddLines(127);
    Add(MessagePlain, "plain");
    panel.OpenLink(42, replaced);
    EXPECT_TRUE(opened.empty()) << "the line was replaced";

    // No longer in use: the slot still holds its runs, but the history started over below it.
    panel.Clear();
    panel.SetActive(1);
    AddLines(5);
    Add(MessageSystem, "http://example.com/five");
    const intptr_t fifth = Payloads().at(0);
    AddLines(122);
    Add(MessagePlain, "over");
    panel.OpenLink(42, fifth);
    EXPECT_TRUE(opened.empty()) << "the line is not in use";

    // Cleared.
    panel.Clear();
    panel.SetActive(1);
    Add(MessageSystem, "http://example.com/cleared");
    const intptr_t cleared = Payloads().at(0);
    panel.Clear();
    panel.OpenLink(42, cleared);
    EXPECT_TRUE(opened.empty()) << "the panel was cleared";
}

TEST_F(ChatLinks, OnlyBytesThatMayStandInAUrlReachTheShell) {
    // A tagged target may hold any byte but '>'; blanks, quotes and control bytes must not split the
    // argument the shell passes on, so they arrive percent-encoded.
    Add(MessageSystem, "/<e0001http://a.example/\" --new-window \"file:///x>click</e>");
    Add(MessageSystem, "/<e0001https://b.example/a\tb\x01\xC4\xE3?q=1&r=%41#top>gbk</e>");
    const std::vector<intptr_t> payloads = Payloads();
    ASSERT_EQ(payloads.size(), 2u);
    for (intptr_t p : payloads)
        panel.OpenLink(42, p);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://a.example/%22%20--new-window%20%22file:///x",
                                                "https://b.example/a%09b%01%C4%E3?q=1&r=%41#top"}));
}

// The second byte of a double-byte character is no 'w' that starts a web address: the line shows the
// text whole, and registers no link.
TEST_F(ChatLinks, ATrailByteStartsNoLink) {
    Add(MessageSystem, "\x81\x77ww.example.com");
    EXPECT_TRUE(Payloads().empty());
    EXPECT_EQ(DrawnTexts(), std::vector<std::string>{"\x81\x77ww.example.com"});
}

// An address in the last cell of a row: one zone, the one of the address's text in the next row, and
// no empty text or zero-length underline.
TEST_F(ChatLinks, AddressInARowsLastCellGetsOneZone) {
    Add(MessageSystem, std::string(29, 'a') + "www.x.com"); // after the 10-cell badge: cell 39
    const std::vector<HostCall> calls = PaintFrame();
    int zones = 0;
    for (const HostCall& c : calls) {
        if (c.op == HostCall::DrawText) {
            EXPECT_FALSE(c.text.empty());
        }
        if (c.op == HostCall::DrawLine) {
            EXPECT_LT(c.a, c.c);
        }
        if (c.op == HostCall::AddZone) {
            ++zones;
            EXPECT_EQ(c.c, 54);
        }
    }
    EXPECT_EQ(zones, 1);
}

// A payload names one link of one parse. The history is full and scrolled to its top, so line 0's
// link is drawn; then slot 0 is parsed again with a link in the same place (its runs reuse the same
// storage). The earlier payload opens nothing; the new one opens the new line's target.
enum class Reparse { The129thLine, ClearThenTheSameText, ClearThenAnotherText };

struct ReparseRow {
    const char* name;
    Reparse how;
    const char* newTarget;
};

void PrintTo(const ReparseRow& row, std::ostream* out) { *out << row.name; }

const ReparseRow reparseRows[] = {
    {"The129thLine", Reparse::The129thLine, "http://www.new.example"},
    {"ClearThenTheSameText", Reparse::ClearThenTheSameText, "http://www.l0.example"},
    {"ClearThenAnotherText", Reparse::ClearThenAnotherText, "http://www.new.example"},
};

class ReparsedSlot : public ChatLinks, public ::testing::WithParamInterface<ReparseRow> {};

TEST_P(ReparsedSlot, EarlierPayloadOpensNothing) {
    for (int i = 0; i < CChatPanel::HistoryCapacity; ++i)
        Add(MessageSystem, "www.l" + std::to_string(i) + ".example");
    while (panel.FirstRow() > 0)
        panel.ScrollUp();
    const intptr_t earlier = Payloads().at(0);
    panel.OpenLink(42, earlier);
    ASSERT_EQ(opened, std::vector<std::string>{"http://www.l0.example"});
    // Numbers next to a live payload name nothing.
    opened.clear();
    for (intptr_t nearby : {earlier + 1, earlier - 1, earlier + 8, earlier - static_cast<intptr_t>(sizeof(CString))})
        panel.OpenLink(42, nearby);
    EXPECT_TRUE(opened.empty());

    const ReparseRow& row = GetParam();
    if (row.how != Reparse::The129thLine) {
        panel.Clear();
        panel.SetActive(1);
    }
    Add(MessageSystem, row.how == Reparse::ClearThenTheSameText ? "www.l0.example" : "www.new.example");
    ASSERT_EQ(panel.GetHistoryCount(), 1);
    const std::vector<intptr_t> now = Payloads();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], earlier);

    panel.OpenLink(42, earlier);
    EXPECT_TRUE(opened.empty()) << "a payload of slot 0's earlier parse";
    panel.OpenLink(42, now[0]);
    EXPECT_EQ(opened, std::vector<std::string>{row.newTarget});
}

INSTANTIATE_TEST_SUITE_P(Rows, ReparsedSlot, ::testing::ValuesIn(reparseRows),
                         [](const ::testing::TestParamInfo<ReparseRow>& param) { return param.param.name; });

} // namespace
