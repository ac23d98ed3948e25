// The facade's routing through real panels: focus, activity and scrolling by target, users, identities,
// rectangles, the local user's id and Clear.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "boundary/facade_fixture.h"

namespace {

// ---- SetActive ---------------------------------------------------------------------------------------

struct SetActiveRow {
    const char* name;
    int allowBoth;
    int target;
    int on;
    // Set on the panels directly before the call under test.
    int chatBefore, listBefore;
    int chatAfter, listAfter;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
// failure message instead of its raw bytes.
void PrintTo(const SetActiveRow& row, std::ostream* out) { *out << row.name; }

// With allowBoth 0, switching one panel on switches the other off, but switching one off leaves
// the other as it was. TargetBoth sets both panels whatever the flag says. Other targets,
// TargetActive among them, change nothing. The value is stored as given, so switching on with 7
// reads back as 7.
const SetActiveRow setActiveRows[] = {
    {"ChatOnTurnsListOff", 0, TargetChat, 1, 0, 1, 1, 0},
    {"ChatOnKeepsOnValue", 0, TargetChat, 7, 0, 1, 7, 0},
    {"ChatOffLeavesListOn", 0, TargetChat, 0, 1, 1, 0, 1},
    {"ChatOffLeavesListOff", 0, TargetChat, 0, 1, 0, 0, 0},
    {"ListOnTurnsChatOff", 0, TargetList, 1, 1, 0, 0, 1},
    {"ListOffLeavesChatOn", 0, TargetList, 0, 1, 1, 1, 0},
    {"BothOnLeavesBothOn", 0, TargetBoth, 1, 0, 0, 1, 1},
    {"BothOffTurnsBothOff", 0, TargetBoth, 0, 1, 1, 0, 0},
    {"ActiveTargetDoesNothing", 0, TargetActive, 1, 0, 1, 0, 1},
    {"TargetFiveDoesNothing", 0, 5, 1, 1, 0, 1, 0},
    {"NegativeTargetDoesNothing", 0, -1, 0, 1, 1, 1, 1},
    {"AllowChatOnLeavesListOn", 1, TargetChat, 1, 0, 1, 1, 1},
    {"AllowListOnLeavesChatOn", 1, TargetList, 1, 1, 0, 1, 1},
    {"AllowListOnLeavesChatOff", 1, TargetList, 1, 0, 0, 0, 1},
    {"AllowChatOffLeavesList", 1, TargetChat, 0, 1, 1, 0, 1},
    {"AllowListOffLeavesChat", 1, TargetList, 0, 1, 1, 1, 0},
    {"AllowBothOn", 1, TargetBoth, 1, 0, 0, 1, 1},
    {"AllowBothOff", 1, TargetBoth, 0, 1, 1, 0, 0},
    {"AllowActiveTargetDoesNothing", 1, TargetActive, 1, 0, 0, 0, 0},
    {"AllowTargetFourDoesNothing", 1, 4, 1, 1, 0, 1, 0},
};

class FacadeSetActive : public FacadeTest, public ::testing::WithParamInterface<SetActiveRow> {};

TEST_P(FacadeSetActive, SetsThePanelsOfTheTarget) {
    const SetActiveRow& row = GetParam();
    InitPair();
    pair.SetAllowBothActive(row.allowBoth);
    // Going through the facade here would apply the rule under test to the starting state, and
    // rows that begin with both panels on and allowBoth 0 could not be set up through the single
    // targets.
    Chat().SetActive(row.chatBefore);
    List().SetActive(row.listBefore);
    pair.SetActive(row.target, row.on);
    EXPECT_EQ(Chat().IsActive(), row.chatAfter);
    EXPECT_EQ(List().IsActive(), row.listAfter);
}

// The row name becomes part of the test name, so it must be unique in its table and hold only
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Rows, FacadeSetActive, ::testing::ValuesIn(setActiveRows),
                         [](const ::testing::TestParamInfo<SetActiveRow>& param) { return param.param.name; });

// ---- IsActive ----------------------------------------------------------------------------------------

struct IsActiveRow {
    const char* name;
    int chat, list;
    int target;
    int expected;
};

void PrintTo(const IsActiveRow& row, std::ostream* out) { *out << row.name; }

// A single panel's value comes back as it is, but TargetBoth reduces the two to 0 or 1: chat 9
// with list 0 gives 1, not 9. Targets that ask no panel give 1 even when both panels are off.
const IsActiveRow isActiveRows[] = {
    {"ChatGivesItsValueUnchanged", 7, 0, TargetChat, 7}, {"ChatInactive", 0, 1, TargetChat, 0},
    {"ListGivesItsValueUnchanged", 0, 5, TargetList, 5}, {"ListInactive", 1, 0, TargetList, 0},
    {"BothWithNeitherActive", 0, 0, TargetBoth, 0},      {"BothWithChatActive", 9, 0, TargetBoth, 1},
    {"BothWithListActive", 0, 4, TargetBoth, 1},         {"BothWithBothActive", 1, 1, TargetBoth, 1},
    {"ActiveTargetIsAlwaysOne", 0, 0, TargetActive, 1},  {"TargetFiveIsAlwaysOne", 0, 0, 5, 1},
    {"NegativeTargetIsAlwaysOne", 0, 0, -1, 1},
};

// The int is the allow flag. The expected value does not depend on it, so the 11 rows run with 0
// and with 1, giving 22 tests.
class FacadeIsActive : public FacadeTest, public ::testing::WithParamInterface<std::tuple<IsActiveRow, int>> {};

TEST_P(FacadeIsActive, AnswersForTheTarget) {
    const IsActiveRow& row = std::get<0>(GetParam());
    InitPair();
    pair.SetAllowBothActive(std::get<1>(GetParam()));
    Chat().SetActive(row.chat);
    List().SetActive(row.list);
    EXPECT_EQ(pair.IsActive(row.target), row.expected);
    // Asking changes nothing.
    EXPECT_EQ(Chat().IsActive(), row.chat);
    EXPECT_EQ(List().IsActive(), row.list);
}

INSTANTIATE_TEST_SUITE_P(Rows, FacadeIsActive,
                         ::testing::Combine(::testing::ValuesIn(isActiveRows), ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<IsActiveRow, int>>& param) {
                             return std::string(std::get<0>(param.param).name) + "_Allow" +
                                    std::to_string(std::get<1>(param.param));
                         });

// ---- ScrollUp / ScrollDown -------------------------------------------------------------------------

struct ScrollRow {
    const char* name;
    int target;
    int chatActive, listActive;
    // Whether the panel should move one row; the direction is a separate test parameter.
    bool chatMoves, listMoves;
};

void PrintTo(const ScrollRow& row, std::ostream* out) { *out << row.name; }

// Chat, list and both move the named panels even when they are inactive. TargetActive moves
// whichever panels are active at the time of the call, which may be none or both. The unknown
// targets 4 and -1 move nothing although both panels are active.
const ScrollRow scrollRows[] = {
    {"Chat", TargetChat, 0, 0, true, false},
    {"List", TargetList, 0, 0, false, true},
    {"Both", TargetBoth, 0, 0, true, true},
    {"ActiveWithNeither", TargetActive, 0, 0, false, false},
    {"ActiveWithChat", TargetActive, 1, 0, true, false},
    {"ActiveWithList", TargetActive, 0, 1, false, true},
    {"ActiveWithBoth", TargetActive, 1, 1, true, true},
    {"TargetFour", 4, 1, 1, false, false},
    {"NegativeTarget", -1, 1, 1, false, false},
};

// Six one-row history lines and six players, three rows of each in view, both scrolled to the middle:
// the chat panel shows "line2" first and the list's top row holds player 103.
class FacadeScroll : public FacadeTest, public ::testing::WithParamInterface<std::tuple<ScrollRow, bool, int>> {
protected:
    void SetUp() override {
        // The base version resets the registry and has to run before InitPair registers images in
        // it.
        FacadeTest::SetUp();
        InitPair(3, 3);
        const char* lines[] = {"line0", "line1", "line2", "line3", "line4", "line5"};
        for (const char* line : lines)
            pair.AddText(line, static_cast<int>(std::strlen(line)), 0);
        for (int id = 101; id <= 106; ++id) {
            const PlayerInfo p = MakePlayer(id, "p");
            pair.UpdateUser(&p);
        }
        // The chat panel follows its newest lines, so line3 tops its three rows and one step up
        // brings line2 there. The list starts at its top with 101, so two steps down bring 103.
        // From these positions both panels have room to move either way; at an end, a scroll could
        // not be told from no scroll.
        Chat().ScrollUp();
        List().ScrollDown();
        List().ScrollDown();
    }
};

TEST_P(FacadeScroll, MovesThePanelsOfTheTarget) {
    const ScrollRow& row = std::get<0>(GetParam());
    const bool up = std::get<1>(GetParam());
    pair.SetAllowBothActive(std::get<2>(GetParam()));
    // Checks the starting point, so that a wrong setup is not mistaken for a wrong scroll.
    // FirstChatText activates the panel for one frame and then restores its flag, so it also works
    // on an inactive panel.
    ASSERT_EQ(FirstChatText(), "line2");
    ASSERT_EQ(List().GetPlayerIdAt(0), 103);
    Chat().SetActive(row.chatActive);
    List().SetActive(row.listActive);

    if (up)
        pair.ScrollUp(row.target);
    else
        pair.ScrollDown(row.target);

    // A panel that should stay still keeps line2 or 103. One step up shows the row before it,
    // line1 or 102, and one step down the row after it, line3 or 104.
    EXPECT_EQ(FirstChatText(), !row.chatMoves ? "line2" : up ? "line1" : "line3");
    EXPECT_EQ(List().GetPlayerIdAt(0), !row.listMoves ? 103 : up ? 102 : 104);
}

// Nine rows, two directions and two flag values give 36 tests. The flag must make no difference to
// scrolling.
INSTANTIATE_TEST_SUITE_P(Rows, FacadeScroll,
                         ::testing::Combine(::testing::ValuesIn(scrollRows), ::testing::Bool(),
                                            ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<ScrollRow, bool, int>>& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) ? "_Up" : "_Down") + "_Allow" +
                                    std::to_string(std::get<2>(param.param));
                         });

// ---- Users, identities, rectangles -----------------------------------------------------------------

// A user chat packet from id with text, as the network would deliver it.
std::vector<unsigned char> UserChat(int id, const char* text) {
    std::vector<unsigned char> packet(512);
    // Cuts the roomy buffer down to the length WriteChatPacket returns, so that callers can pass
    // the vector's size as the packet's size.
    packet.resize(static_cast<size_t>(
        WriteChatPacket(packet.data(), static_cast<int>(packet.size()), id, ChatFlagChat, 0, 0, text, "")));
    return packet;
}

TEST_F(FacadeTest, UsersJoinAndLeaveBothPanels) {
    InitPair();
    const PlayerInfo a = MakePlayer(11, "alice");
    const PlayerInfo b = MakePlayer(22, "bob");
    pair.UpdateUser(&a);
    pair.UpdateUser(&b);
    EXPECT_EQ(List().GetPlayerIdAt(0), 11);
    EXPECT_EQ(List().GetPlayerIdAt(1), 22);
    std::vector<unsigned char> packet = UserChat(22, "hi");
    Chat().HandlePacket(static_cast<int>(packet.size()), packet.data());
    EXPECT_EQ(Chat().GetHistoryCount(), 1) << "the chat panel knows bob";

    pair.RemoveUser(22);
    EXPECT_EQ(List().GetPlayerIdAt(1), 0);
    // The same bytes were accepted while 22 was a known user. Now they are dropped, so the count
    // stays at 1 instead of rising to 2.
    Chat().HandlePacket(static_cast<int>(packet.size()), packet.data());
    EXPECT_EQ(Chat().GetHistoryCount(), 1) << "bob has left the chat panel's directory";
    EXPECT_EQ(List().GetPlayerIdAt(0), 11);
}

TEST_F(FacadeTest, IdentitiesAndRectanglesReachTheirPanels) {
    // InitPair is not used because it would set rectangles of its own.
    ASSERT_EQ(pair.Init(host.Renderer(), host.Sink()), 1);
    const RECT chat = MakeRect(10, 20, 250, 80);
    const RECT list = MakeRect(10, 100, 210, 160);
    pair.SetChatRect(&chat);
    pair.SetListRect(&list);
    pair.SetChatPanelId(42);
    pair.SetListIdentity(7, 300);
    RECT got = {};
    Chat().GetRect(&got);
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.top, 20);
    EXPECT_EQ(got.right, 250);
    EXPECT_EQ(got.bottom, 80);

    // A system message carries a link: its zone is owned by the chat panel's id.
    std::vector<unsigned char> packet(512);
    packet.resize(static_cast<size_t>(WriteChatPacket(packet.data(), 512, 1, ChatFlagSystem | ChatFlagSystemMessage, 0,
                                                      0, "see http://example.com/x", "")));
    Chat().HandlePacket(static_cast<int>(packet.size()), packet.data());
    const std::vector<HostCall> calls = PaintChat();
    int linkZones = 0;
    for (const HostCall& c : calls)
        if (c.op == HostCall::AddZone) {
            EXPECT_EQ(c.last, 42);
            ++linkZones;
        }
    // Without this count the loop above would also pass if no zone had been added at all.
    EXPECT_EQ(linkZones, 1);

    // The list's row zones carry its id and zone base inside its rectangle.
    const PlayerInfo a = MakePlayer(11, "alice");
    const PlayerInfo b = MakePlayer(22, "bob");
    pair.UpdateUser(&a);
    pair.UpdateUser(&b);
    List().SetActive(1);
    // Drops the calls recorded so far, so the comparison below sees just the list's own zones.
    host.ClearCalls();
    List().Paint(this->frame);
    // Rows are 20 pixels apart, so they start at 100 and 100 + 20 = 120, and the width is 210 - 10
    // = 200. The last number is the zone base plus the row: 300 and 301. The rectangle has room
    // for three rows, but the empty third one gets no zone.
    EXPECT_EQ(host.Only(HostCall::AddZone),
              (std::vector<HostCall>{ZoneCall(10, 100, 200, 18, 7, 300), ZoneCall(10, 120, 200, 18, 7, 301)}));
}

TEST_F(FacadeTest, EverySetChatRectPutsTheAnnouncementCapacityBackToTwo) {
    InitPair();
    for (int i = 0; i < 3; ++i)
        pair.AddText("news", 4, 1);
    // The third announcement does not raise the count past the capacity of two.
    EXPECT_EQ(Chat().GetAnnouncementCount(), 2);

    // Empties the panel so that the next count starts from 0; the same is done before the last
    // round.
    Chat().Clear();
    Chat().SetAnnouncementCapacity(5);
    for (int i = 0; i < 4; ++i)
        pair.AddText("news", 4, 1);
    ASSERT_EQ(Chat().GetAnnouncementCount(), 4);

    Chat().Clear();
    const RECT chat = MakeRect(0, 0, 240, 200);
    // Setting the rectangle undoes the capacity of 5 set above, so four more announcements leave
    // two. Code that wants another capacity must set it after the rectangle.
    pair.SetChatRect(&chat);
    for (int i = 0; i < 4; ++i)
        pair.AddText("news", 4, 1);
    EXPECT_EQ(Chat().GetAnnouncementCount(), 2);
}

TEST_F(FacadeTest, SelfIdReachesBothPanels) {
    InitPair();
    // The administrator flag on the user's own record is there for the badge check at the end.
    const PlayerInfo self = MakePlayer(11, "me", PlayerAdmin);
    const PlayerInfo other = MakePlayer(22, "you");
    pair.UpdateUser(&self);
    pair.UpdateUser(&other);
    pair.SetSelfId(11);

    // The list knows whose record is the user's own: a swap on row 1 pairs 11 with 22.
    RecordingSwapHandler swaps;
    List().SetSwapHandler(&swaps);
    const PointerEvent swap = {PointerSwap, 0, 1};
    List().HandlePointer(&swap);
    EXPECT_EQ(swaps.ownId, 11);
    EXPECT_EQ(swaps.targetId, 22);

    // The chat panel knows it too: the user's own broadcast wears the administrator badge.
    std::vector<unsigned char> packet(512);
    packet.resize(static_cast<size_t>(
        WriteChatPacket(packet.data(), 512, 11, ChatFlagChat, 0, BroadcastFlagBroadcast, "hello", "me")));
    Chat().HandlePacket(static_cast<int>(packet.size()), packet.data());
    // Each call paints a frame of its own, so the two checks look at separate frames with the same
    // content. The second one rules out the ordinary announcement badge.
    EXPECT_EQ(ChatImageDraws("./data/highadmin.tga"), 1);
    EXPECT_EQ(ChatImageDraws("data/KEMUser.tga"), 0);
}

TEST_F(FacadeTest, ClearEmptiesAndDeactivatesBothPanels) {
    InitPair();
    pair.SetAllowBothActive(1);
    const PlayerInfo a = MakePlayer(11, "alice");
    pair.UpdateUser(&a);
    // One line of each kind, a player and both active flags are put in place first, so that a
    // Clear that skipped one of them would fail a check below.
    pair.AddText("line", 4, 0);
    pair.AddText("news", 4, 1);
    pair.SetActive(TargetBoth, 1);

    pair.Clear();

    // TargetBoth answers 1 if even one panel is active, so 0 proves that both are off.
    EXPECT_EQ(pair.IsActive(TargetBoth), 0);
    EXPECT_EQ(Chat().GetHistoryCount(), 0);
    EXPECT_EQ(Chat().GetAnnouncementCount(), 0);
    EXPECT_EQ(List().GetPlayerIdAt(0), 0);
}

TEST_F(FacadeTest, AllowBothActiveOutlivesReleaseAndClear) {
    InitPair();
    pair.SetAllowBothActive(1);
    pair.Clear();
    pair.Release();
    // Release dropped the panels, so this creates new ones under the same facade; the flag belongs
    // to the facade and not to them.
    InitPair();
    pair.SetActive(TargetChat, 1);
    // Had the flag been lost, switching the list on would switch the chat panel off, and the next
    // check would read 0.
    pair.SetActive(TargetList, 1);
    EXPECT_EQ(Chat().IsActive(), 1);
    EXPECT_EQ(List().IsActive(), 1);
}

} // namespace
