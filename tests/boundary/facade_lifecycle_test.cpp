// The facade's life: Init with and without host objects, Release, a second Init, destruction without
// Release, and every operation while it holds no panels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boundary/facade_fixture.h"
#include "chat/chat_panel.h"
#include "roompanels/roompanels.h"

namespace {

// The images a facade loads and hands back: the chat panel's five badges, then the list's VIP badge.
const std::vector<std::string> imageFiles = {"./data/gamevip.tga", "data/KEMUser.tga",       "./data/highadmin.tga",
                                             "./data/system.tga",  "./data/globaladmin.tga", "./data/gamevip.tga"};

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The calls of one kind that carry an image, in order, are those of the six files. (The list's destructor
// runs its Release once more and hands back its now empty slot: such calls carry no image.)
void ExpectImages(const std::vector<HostCall>& all, HostCall::Op op) {
    std::vector<HostCall> calls;
    for (const HostCall& c : all)
        if (c.op == op && (op == HostCall::LoadImage || !c.text.empty())) calls.push_back(c);
    ASSERT_EQ(calls.size(), imageFiles.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].op, op);
        EXPECT_TRUE(EndsWith(calls[i].text, imageFiles[i])) << i << ": " << calls[i].text;
    }
}

struct MissingHostRow {
    const char* name;
    bool renderer, sink;
};

void PrintTo(const MissingHostRow& row, std::ostream* out) { *out << row.name; }

const MissingHostRow missingHostRows[] = {
    {"NullSink", true, false},
    {"NullRenderer", false, true},
    {"NeitherGiven", false, false},
};

class FacadeInitRefuses : public FacadeTest, public ::testing::WithParamInterface<MissingHostRow> {};

TEST_P(FacadeInitRefuses, CreatesNothing) {
    const MissingHostRow& row = GetParam();
    EXPECT_EQ(pair.Init(row.renderer ? host.Renderer() : nullptr, row.sink ? host.Sink() : nullptr), 0);
    EXPECT_EQ(pair.GetChatPanel(), nullptr);
    EXPECT_EQ(pair.GetPlayerList(), nullptr);
    EXPECT_TRUE(host.calls.empty());
    // The facade is still usable afterwards.
    EXPECT_EQ(pair.Init(host.Renderer(), host.Sink()), 1);
    EXPECT_NE(pair.GetChatPanel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, FacadeInitRefuses, ::testing::ValuesIn(missingHostRows),
                         [](const ::testing::TestParamInfo<MissingHostRow>& param) { return param.param.name; });

TEST_F(FacadeTest, InitLoadsTheChatPanelFirstThenTheList) {
    EXPECT_EQ(pair.Init(host.Renderer(), host.Sink()), 1);
    ExpectImages(host.calls, HostCall::LoadImage);
    const DrawContext& context = static_cast<CChatPanel*>(pair.GetChatPanel())->DrawingContext();
    EXPECT_EQ(context.ImageCount(), 5);
    EXPECT_EQ(context.renderer, host.Renderer());
    EXPECT_EQ(context.sink, host.Sink());
}

TEST_F(FacadeTest, ReleaseHandsEveryImageBackOnce) {
    ASSERT_EQ(pair.Init(host.Renderer(), host.Sink()), 1);
    host.ClearCalls();
    pair.Release();
    ExpectImages(host.calls, HostCall::ReleaseImage);
    EXPECT_EQ(pair.GetChatPanel(), nullptr);
    EXPECT_EQ(pair.GetPlayerList(), nullptr);
    host.ClearCalls();
    pair.Release();
    EXPECT_TRUE(host.calls.empty());
}

// A host that keeps the panels across a second Init goes on using them: they are initialised again in
// place, hand their images back to the first renderer and load them from the second, and keep what
// they hold.
TEST_F(FacadeTest, SecondInitReinitialisesTheHeldPanelsInPlace) {
    InitPair();
    const PlayerInfo a = MakePlayer(11, "alice");
    pair.UpdateUser(&a);
    pair.AddText("old", 3, 0);
    IChatPanel* chat = pair.GetChatPanel();
    IPlayerList* list = pair.GetPlayerList();
    host.ClearCalls();

    RecordingHost next;
    ASSERT_EQ(pair.Init(next.Renderer(), next.Sink()), 1);
    EXPECT_EQ(pair.GetChatPanel(), chat);
    EXPECT_EQ(pair.GetPlayerList(), list);
    // The first renderer only gets its images back; the second one loads them all.
    ExpectImages(host.calls, HostCall::ReleaseImage);
    for (const HostCall& c : host.calls)
        EXPECT_EQ(c.op, HostCall::ReleaseImage);
    ExpectImages(next.calls, HostCall::LoadImage);
    EXPECT_EQ(static_cast<CChatPanel*>(chat)->DrawingContext().ImageCount(), 5);

    // The held panels keep their content and draw through the new host, badges included.
    EXPECT_EQ(list->GetPlayerIdAt(0), 11);
    EXPECT_EQ(chat->GetHistoryCount(), 1);
    pair.AddText("/img0310sys", 11, 0);
    next.ClearCalls();
    chat->SetActive(1);
    chat->Paint(frame);
    bool drewOld = false, drewBadge = false;
    for (const HostCall& c : next.calls) {
        drewOld = drewOld || (c.op == HostCall::DrawText && c.text == "old");
        drewBadge = drewBadge || (c.op == HostCall::ImageDraw && EndsWith(c.text, "./data/system.tga"));
    }
    EXPECT_TRUE(drewOld);
    EXPECT_TRUE(drewBadge);
    host.ClearCalls();
    pair.Release(); // while next still lives
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(FacadeTest, RefusedSecondInitKeepsTheHeldPanels) {
    InitPair();
    const PlayerInfo a = MakePlayer(11, "alice");
    pair.UpdateUser(&a);
    IChatPanel* chat = pair.GetChatPanel();
    host.ClearCalls();
    EXPECT_EQ(pair.Init(host.Renderer(), nullptr), 0);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(pair.GetChatPanel(), chat);
    EXPECT_EQ(pair.GetPlayerList()->GetPlayerIdAt(0), 11);
}

TEST_F(FacadeTest, DestroyingWithoutReleaseReleasesBothPanels) {
    PanelPairPtr facade(CreateOldMjVARO());
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->GetChatPanel(), nullptr);
    ASSERT_EQ(facade->Init(host.Renderer(), host.Sink()), 1);
    const PlayerInfo a = MakePlayer(11, "alice");
    facade->UpdateUser(&a);
    host.ClearCalls();
    facade.reset();
    ExpectImages(host.calls, HostCall::ReleaseImage);
}

TEST_F(FacadeTest, DestroyingAfterReleaseOnlyFreesTheFacade) {
    PanelPairPtr facade(CreateOldMjVARO());
    ASSERT_EQ(facade->Init(host.Renderer(), host.Sink()), 1);
    facade->Release();
    host.ClearCalls();
    facade.reset();
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(FacadeTest, EachFactoryCallGivesAFacadeWithPanelsOfItsOwn) {
    PanelPairPtr first(CreateOldMjVARO());
    PanelPairPtr second(CreateOldMjVARO());
    ASSERT_EQ(first->Init(host.Renderer(), host.Sink()), 1);
    ASSERT_EQ(second->Init(host.Renderer(), host.Sink()), 1);
    const RECT rows = MakeRect(0, 0, 200, 60);
    first->SetListRect(&rows);
    second->SetListRect(&rows);
    EXPECT_NE(first->GetChatPanel(), second->GetChatPanel());
    EXPECT_NE(first->GetPlayerList(), second->GetPlayerList());
    const PlayerInfo a = MakePlayer(11, "alice");
    first->UpdateUser(&a);
    EXPECT_EQ(first->GetPlayerList()->GetPlayerIdAt(0), 11);
    EXPECT_EQ(second->GetPlayerList()->GetPlayerIdAt(0), 0);
}

// Every operation on a facade without panels: no host call, no crash, null panels, and IsActive 0 where
// it would ask a panel, 1 where it asks none.
void ExpectInertWithoutPanels(IPanelPair& facade, RecordingHost& host) {
    host.ClearCalls();
    const PlayerInfo a = MakePlayer(11, "alice");
    const RECT r = MakeRect(0, 0, 240, 60);
    facade.UpdateUser(&a);
    facade.RemoveUser(11);
    facade.SetChatPanelId(3);
    facade.SetListIdentity(4, 5);
    facade.SetChatRect(&r);
    facade.SetListRect(&r);
    facade.SetAllowBothActive(1);
    facade.SetAllowBothActive(0);
    for (int target : {0, 1, 2, 3, 9}) {
        facade.SetActive(target, 1);
        facade.ScrollUp(target);
        facade.ScrollDown(target);
    }
    facade.AddText("text", 4, 0);
    facade.AddText("news", 4, 1);
    facade.SetSelfId(11);
    facade.Clear();
    EXPECT_EQ(facade.GetChatPanel(), nullptr);
    EXPECT_EQ(facade.GetPlayerList(), nullptr);
    EXPECT_EQ(facade.IsActive(TargetChat), 0);
    EXPECT_EQ(facade.IsActive(TargetList), 0);
    EXPECT_EQ(facade.IsActive(TargetBoth), 0);
    EXPECT_EQ(facade.IsActive(TargetActive), 1);
    EXPECT_EQ(facade.IsActive(-1), 1);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(FacadeTest, OperationsBeforeInitDoNothing) { ExpectInertWithoutPanels(pair, host); }

TEST_F(FacadeTest, OperationsAfterReleaseDoNothing) {
    InitPair();
    const PlayerInfo a = MakePlayer(11, "alice");
    pair.UpdateUser(&a);
    pair.Release();
    ExpectInertWithoutPanels(pair, host);
}

TEST_F(FacadeTest, OperationsAfterARefusedInitDoNothing) {
    EXPECT_EQ(pair.Init(host.Renderer(), nullptr), 0);
    ExpectInertWithoutPanels(pair, host);
}

} // namespace
