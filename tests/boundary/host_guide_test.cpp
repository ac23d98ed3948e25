// What docs/host-guide.md tells a host, seen from the host's side of the facade: each test holds one
// statement of the guide that a host relies on (the history starting over, where announcements are
// drawn and how they age, what the listener hears, which lines carry links, the column keys, the
// panels before Init, the images handed back).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facade_fixture.h"
#include "platform/platform.h"

namespace {

std::vector<std::string> g_opened;
void RecordOpen(const char* target) { g_opened.push_back(target); }

class HostGuideTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        g_opened.clear();
        platform::SetShellOpenerForTesting(RecordOpen);
    }
    void TearDown() override {
        platform::SetShellOpenerForTesting(nullptr);
        FacadeTest::TearDown();
    }

    void AddLine(const std::string& text, int asAnnouncement = 0) {
        pair.AddText(text.c_str(), static_cast<int>(text.size()), asAnnouncement);
    }
    void Packet(int chatFlags, int noticeFlag, const std::string& text, int senderId = 1) {
        const std::vector<unsigned char> bytes = ::Packet(senderId, chatFlags, noticeFlag, 0, text);
        Chat().HandlePacket(static_cast<int>(bytes.size()), bytes.data());
    }
    static std::vector<HostCall> Of(const std::vector<HostCall>& calls, HostCall::Op op) {
        std::vector<HostCall> out;
        for (const HostCall& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
    // The texts of one frame with their colours, in drawing order.
    std::vector<std::pair<std::string, uint32_t>> ColouredTexts() {
        std::vector<std::pair<std::string, uint32_t>> texts;
        for (const HostCall& c : Of(PaintChat(), HostCall::DrawText))
            texts.emplace_back(c.text, c.colour);
        return texts;
    }
};

const char SystemNoticeWords[] = "\xA1\xBE\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2\xA1\xBF"; // the system's prefix

// The 129th line empties the history at once and is its first line: the count goes 128 -> 1, the
// view (and any thumb position) shows that line alone, and the zones of the dropped lines open nothing.
TEST_F(HostGuideTest, The129thLineStartsTheHistoryOverAndDropsTheOldLinks) {
    InitPair(3);
    pair.SetChatPanelId(7);
    const RECT track = MakeRect(250, 20, 260, 80);
    Chat().SetTrackRect(&track);
    for (int i = 0; i < 127; ++i)
        AddLine("line" + std::to_string(i));
    Packet(ChatFlagChat, 1, "old www.old.example");
    ASSERT_EQ(Chat().GetHistoryCount(), 128);
    const std::vector<HostCall> zones = Of(PaintChat(), HostCall::AddZone);
    ASSERT_EQ(zones.size(), 1u);

    AddLine("fresh");
    EXPECT_EQ(Chat().GetHistoryCount(), 1);
    EXPECT_EQ(AllChatText(), "fresh");
    Chat().SetThumbPos(track.top);
    EXPECT_EQ(AllChatText(), "fresh");
    Chat().SetThumbPos(track.bottom);
    EXPECT_EQ(AllChatText(), "fresh");
    Chat().OpenLink(zones[0].last, zones[0].payload);
    EXPECT_TRUE(g_opened.empty());
}

// Announcements are clipped to the screen, not to the chat rectangle: the band starts 2 pixels left
// of it and 3 above, a badge 3 above its line is lost at the screen's top edge, and announcements
// below the rectangle's bottom are still drawn.
TEST_F(HostGuideTest, AnnouncementsAreClippedToTheScreenNotThePanel) {
    ASSERT_EQ(pair.Init(host.Renderer(), host.Sink()), 1);
    const RECT atTop = MakeRect(0, 0, 240, 20); // one row
    pair.SetChatRect(&atTop);
    AddLine("first", 1);
    AddLine("second", 1);
    const std::vector<HostCall> calls = PaintChat();
    const std::vector<HostCall> bands = Of(calls, HostCall::ShadeRect);
    ASSERT_EQ(bands.size(), 2u);
    // A line with a badge is 23 pixels high (band 24) but moves the next line down by one row of 20.
    EXPECT_EQ(bands[0], ShadeCall(-2, -3, 240, 24, 0xFF000080, frame));
    EXPECT_EQ(bands[1], ShadeCall(-2, 17, 240, 24, 0xFF000080, frame));
    const std::vector<HostCall> texts = Of(calls, HostCall::DrawText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "first");
    EXPECT_EQ(texts[1].text, "second");
    EXPECT_EQ(texts[1].b, 20) << "drawn below the one-row rectangle";
    int badges = 0;
    for (const HostCall& c : Of(calls, HostCall::ImageDraw)) {
        ++badges;
        EXPECT_EQ(c.b, 17) << "only the second line's badge lies on the screen";
    }
    EXPECT_EQ(badges, 1);

    const RECT lower = MakeRect(0, 20, 240, 40);
    pair.SetChatRect(&lower);
    AddLine("third", 1); // the capacity is 2 again: "first" leaves
    EXPECT_EQ(Of(PaintChat(), HostCall::ImageDraw).size(), 2u);
}

// Announcements age per paint of the active chat panel: 1200 paints, whatever the time; paints of an
// inactive panel do not count.
TEST_F(HostGuideTest, AnnouncementsLeaveAfter1200PaintsOfTheActivePanel) {
    InitPair();
    AddLine("news", 1);
    Chat().SetActive(0);
    for (int i = 0; i < 5000; ++i)
        Chat().Paint(frame);
    EXPECT_EQ(Chat().GetAnnouncementCount(), 1);
    Chat().SetActive(1);
    for (int i = 0; i < 1199; ++i)
        Chat().Paint(frame);
    EXPECT_EQ(Chat().GetAnnouncementCount(), 1);
    Chat().Paint(frame);
    EXPECT_EQ(Chat().GetAnnouncementCount(), 0);
}

// OnSystemNotice hears a system message with its colour markup and prefix, a notice as it came;
// OnUserChat hears the user's text without link tags.
TEST_F(HostGuideTest, TheListenerHearsTheTextsWithTheirMarkup) {
    InitPair();
    RecordingListener listener;
    Chat().SetListener(&listener);
    const PlayerInfo ann = MakePlayer(5, "ann");
    pair.UpdateUser(&ann);
    Packet(ChatFlagSystem | ChatFlagSystemMessage, 0, "hello");
    Packet(ChatFlagChat, 1, "/<c=FF0000>notice");
    Packet(ChatFlagChat, 0, "see /<e0001x.com>this</e>", 5);
    const std::vector<ListenerCall> notices = listener.Of(ListenerCall::SystemNotice);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].text, std::string("/<c=00ffff>") + SystemNoticeWords + ": hello");
    EXPECT_EQ(notices[1].text, "/<c=FF0000>notice");
    const std::vector<ListenerCall> chats = listener.Of(ListenerCall::UserChat);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0].text, "see this");
    Chat().SetListener(nullptr);
}

// Which entry points keep web addresses as links: system messages and notices do; AddText lines,
// users' chat and announcements drop them. AddText(..., 1) puts the announcement badge in front.
TEST_F(HostGuideTest, OnlySystemMessagesAndNoticesCarryLinks) {
    struct Row {
        const char* name;
        int chatFlags, noticeFlag; // -1: AddText with asAnnouncement = noticeFlag
        bool linked;
    };
    const Row rows[] = {
        {"AddText history", -1, 0, false},       {"AddText announcement", -1, 1, false},
        {"notice", ChatFlagChat, 1, true},       {"system message", ChatFlagSystem | ChatFlagSystemMessage, 0, true},
        {"user's chat", ChatFlagChat, 0, false},
    };
    InitPair(6);
    const PlayerInfo ann = MakePlayer(5, "ann");
    pair.UpdateUser(&ann);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        pair.Clear();
        if (row.chatFlags < 0)
            AddLine("go www.example.com", row.noticeFlag);
        else
            Packet(row.chatFlags, row.noticeFlag, "go www.example.com", 5);
        const std::vector<HostCall> calls = PaintChat();
        EXPECT_EQ(Of(calls, HostCall::AddZone).size(), row.linked ? 1u : 0u);
        bool addressDrawn = false;
        for (const HostCall& c : Of(calls, HostCall::DrawText))
            addressDrawn = addressDrawn || c.text == "www.example.com";
        EXPECT_EQ(addressDrawn, row.linked);
    }
    pair.Clear();
    AddLine("news", 1);
    EXPECT_EQ(ChatImageDraws("KEMUser.tga"), 1);
}

// A system message's text is cyan up to a web address and white after it.
TEST_F(HostGuideTest, ASystemMessagesColourEndsAtAWebAddress) {
    InitPair();
    Packet(ChatFlagSystem | ChatFlagSystemMessage, 0, "go www.example.com now");
    const std::vector<std::pair<std::string, uint32_t>> texts = ColouredTexts();
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {" : go ", 0x00FFFFu}, {"www.example.com", 0xCFE7F1u}, {" now", 0xFFFFFFu}};
    EXPECT_EQ(texts, expected);
}

// SetColumn takes one key: a combination enables nothing and turns off every column whose bit it holds.
TEST_F(HostGuideTest, SetColumnTakesOneKeyAndACombinationDisablesItsBits) {
    InitPair();
    const PlayerInfo ann = PlayerRecord(5, "ann").Score(1234);
    pair.UpdateUser(&ann);
    List().SetActive(1);
    List().SetColumn(ColumnName, 10, 200, 1);
    List().SetColumn(ColumnScore, 100, 200, 1);
    const auto drawn = [&] {
        host.ClearCalls();
        List().Paint(frame);
        std::vector<std::string> texts;
        for (const HostCall& c : host.Only(HostCall::DrawText))
            texts.push_back(c.text);
        return texts;
    };
    EXPECT_EQ(drawn(), (std::vector<std::string>{"ann", "1234"}));
    List().SetColumn(ColumnName | ColumnExtraNumber, 10, 200, 1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"1234"}));
    List().SetColumn(ColumnName | ColumnScore, 10, 200, 1);
    EXPECT_TRUE(drawn().empty());
}

// Before Init (and after Release) the pair has no panels: GetChatPanel and GetPlayerList are null and
// the pair's own operations do nothing.
TEST_F(HostGuideTest, ThePanelsAreNullBeforeInitAndAfterRelease) {
    EXPECT_EQ(pair.GetChatPanel(), nullptr);
    EXPECT_EQ(pair.GetPlayerList(), nullptr);
    pair.AddText("x", 1, 0);
    pair.ScrollUp(TargetBoth);
    EXPECT_EQ(pair.IsActive(TargetBoth), 0);
    InitPair();
    pair.Release();
    EXPECT_EQ(pair.GetChatPanel(), nullptr);
    EXPECT_EQ(pair.GetPlayerList(), nullptr);
}

// ReleaseImage also gets the address of a variable that holds no image (a badge that did not load,
// and every badge again on a second Release): the host must accept a null *image.
TEST_F(HostGuideTest, ReleaseImageReceivesEmptyVariablesToo) {
    host.failingSuffixes = {"system.tga"};
    InitPair();
    pair.Release(); // the badge that did not load, and the list's badge variable again as it is destroyed
    EXPECT_EQ(host.emptyReleases, 2);
    host.failingSuffixes.clear();
    InitPair();
    Chat().Release();
    const int before = host.emptyReleases;
    Chat().Release();
    EXPECT_EQ(host.emptyReleases - before, 5);
}

} // namespace
