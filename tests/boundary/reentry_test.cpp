// Host callbacks that call back into the component: every callback may call any operation, the
// facade's Release and destruction included. The component must finish the call it was in without
// touching freed state (a sanitizer or memcheck run sees any use after free) and stop calling the host
// for a panel that was released meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boundary/facade_fixture.h"
#include "chat/chat_panel.h"
#include "roompanels/roompanels.h"

namespace {

// A facade made by the factory, over a recording host whose released images are freed.
class ReentryTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.freeImagesOnRelease = true;
        facade.reset(CreateOldMjVARO());
        ASSERT_EQ(facade->Init(host.Renderer(), host.Sink()), 1);
        const RECT chat = MakeRect(0, 20, 240, 120);
        const RECT list = MakeRect(0, 200, 200, 280);
        facade->SetChatRect(&chat);
        facade->SetListRect(&list);
        facade->SetChatPanelId(1);
        facade->SetListIdentity(2, 100);
        facade->SetAllowBothActive(1);
        facade->SetActive(TargetBoth, 1);
        for (int id = 1; id <= 4; ++id) {
            const PlayerInfo p = MakePlayer(id, ("player" + std::to_string(id)).c_str());
            facade->UpdateUser(&p);
        }
        facade->GetPlayerList()->SetColumn(ColumnName, 10, 200, 1);
        facade->GetPlayerList()->SetColumn(ColumnScore, 100, 200, 1);
        facade->GetPlayerList()->SetColumn(ColumnRankTitle, 150, 200, 1);
    }
    void TearDown() override {
        host.onCall = nullptr;
        facade.reset();
    }
    // Release and destruction from inside a callback: the facade is gone afterwards.
    void ReleaseAndDestroy() {
        facade->Release();
        facade.reset();
    }

    RecordingHost host;
    PanelPairPtr facade;
};

TEST_F(ReentryTest, AListenerMayReleaseTheFacadeInsideEveryCall) {
    struct Case {
        const char* name;
        int sender, chatFlags, noticeFlag;
        ListenerCall::Op releaseIn; // the listener call that releases
        std::vector<ListenerCall::Op> heard;
    };
    const Case cases[] = {
        {"user chat", 3, ChatFlagChat, 0, ListenerCall::UserChat, {ListenerCall::UserChat}},
        {"user chat shown",
         3,
         ChatFlagChat,
         0,
         ListenerCall::UserChatShown,
         {ListenerCall::UserChat, ListenerCall::UserChatShown}},
        {"system message",
         0,
         ChatFlagSystem | ChatFlagSystemMessage,
         0,
         ListenerCall::SystemNotice,
         {ListenerCall::SystemNotice}},
        {"notice", 0, 0, 1, ListenerCall::SystemNotice, {ListenerCall::SystemNotice}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        RecordingListener listener;
        IChatPanel* chat = facade->GetChatPanel();
        chat->SetListener(&listener);
        listener.onCall = [&](const ListenerCall& call) {
            if (call.op == c.releaseIn && facade) ReleaseAndDestroy();
        };
        const std::vector<unsigned char> packet = Packet(c.sender, c.chatFlags, c.noticeFlag, 0, "hi www.example.com");
        host.ClearCalls();
        chat->HandlePacket(static_cast<int>(packet.size()), packet.data());
        std::vector<ListenerCall::Op> heard;
        for (const ListenerCall& call : listener.calls)
            heard.push_back(call.op);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(facade, nullptr);
        // Every image was handed back once, and nothing was drawn.
        int released = 0;
        for (const HostCall& call : host.Only(HostCall::ReleaseImage))
            released += call.text.empty() ? 0 : 1;
        EXPECT_EQ(released, 6);
        EXPECT_TRUE(host.Only(HostCall::DrawText).empty());
    }
}

TEST_F(ReentryTest, AListenerMayClearAndChangeUsersMidPacket) {
    RecordingListener listener;
    IChatPanel* chat = facade->GetChatPanel();
    chat->SetListener(&listener);
    listener.onCall = [&](const ListenerCall& call) {
        if (call.op != ListenerCall::UserChat) return;
        facade->RemoveUser(3);
        facade->Clear();
        facade->SetActive(TargetChat, 1);
    };
    const std::vector<unsigned char> packet = Packet(3, ChatFlagChat, 0, 0, "still shown");
    chat->HandlePacket(static_cast<int>(packet.size()), packet.data());
    EXPECT_EQ(chat->GetHistoryCount(), 1); // the line keeps the sender it was composed with
    host.ClearCalls();
    chat->Paint(nullptr);
    bool shown = false;
    for (const HostCall& call : host.Only(HostCall::DrawText))
        shown = shown || call.text.find("still shown") != std::string::npos;
    EXPECT_TRUE(shown);
}

TEST_F(ReentryTest, TheRendererMayChangeThePlayersWhileTheListPaints) {
    // Each hook runs at the first list text of a frame; the frame then ends or goes on over live rows.
    struct Case {
        const char* name;
        std::function<void(IPanelPair&)> change;
    };
    const Case cases[] = {
        {"remove the row being drawn", [](IPanelPair& f) { f.RemoveUser(1); }},
        {"remove every player",
         [](IPanelPair& f) {
             for (int id = 1; id <= 4; ++id)
                 f.RemoveUser(id);
         }},
        {"clear", [](IPanelPair& f) { f.Clear(); }},
        {"add many players",
         [](IPanelPair& f) {
             for (int id = 10; id < 200; ++id) {
                 const PlayerInfo p = MakePlayer(id, "late");
                 f.UpdateUser(&p);
             }
         }},
        {"update the row being drawn",
         [](IPanelPair& f) {
             const PlayerInfo p = MakePlayer(1, "renamed");
             f.UpdateUser(&p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        bool done = false;
        host.onCall = [&](const HostCall& call) {
            if (call.op == HostCall::DrawText && !done) {
                done = true;
                c.change(*facade);
            }
        };
        facade->GetPlayerList()->Paint(nullptr);
        EXPECT_TRUE(done);
        host.onCall = nullptr;
        facade->GetPlayerList()->SetActive(1);
        facade->GetPlayerList()->Paint(nullptr); // the next frame shows the new state
    }
}

TEST_F(ReentryTest, TheRendererMayReleaseTheFacadeInAnyCallOfAPaint) {
    const HostCall::Op ops[] = {HostCall::ShadeRect, HostCall::DrawText, HostCall::DrawLine,
                                HostCall::ImageDraw, HostCall::AddZone,  HostCall::HighlightRect};
    for (HostCall::Op op : ops) {
        for (int panel = 0; panel < 2; ++panel) {
            SCOPED_TRACE(std::to_string(op) + (panel ? " list" : " chat"));
            TearDown();
            SetUp();
            facade->AddText("/img0004 www.example.com hello", 30, 0);
            facade->AddText("an announcement", 15, 1);
            const PointerEvent select = {PointerSelect, 0, 100};
            facade->GetPlayerList()->HandlePointer(&select);
            size_t callsAtRelease = 0;
            host.onCall = [&](const HostCall& call) {
                if (call.op == op && facade) {
                    ReleaseAndDestroy();
                    callsAtRelease = host.calls.size();
                }
            };
            IChatPanel* chat = facade->GetChatPanel();
            IPlayerList* list = facade->GetPlayerList();
            if (panel)
                list->Paint(nullptr);
            else
                chat->Paint(nullptr);
            if (callsAtRelease == 0) continue; // this panel makes no such call
            EXPECT_EQ(facade, nullptr);
            // The frame stops at once: no call of it follows the one that released. A list whose
            // destruction waited for its paint to return hands back its (empty) badge slot then.
            for (size_t i = callsAtRelease; i < host.calls.size(); ++i) {
                const HostCall& call = host.calls[i];
                if (panel == 1 && call.op == HostCall::ReleaseImage && !call.image) continue;
                ADD_FAILURE() << "called after the release: " << Describe(call);
            }
        }
    }
}

// A renderer that empties or refills the announcement store while an announcement is drawn ("first"
// and "second" stored, two at most): the frame aged both lines before its first call, so the lines
// still stored keep the paints they had then, in age order, every slot out of use keeps none, and the
// frame draws both announcements all the same: the change shows from the next frame on.
TEST_F(ReentryTest, TheRendererMayChangeTheAnnouncementsWhileTheyAreDrawn) {
    const int full = CChatPanel::AnnouncementLifetime;
    struct Case {
        const char* name;
        const char* drawn; // the text whose drawing calls back
        std::function<void(IPanelPair&)> act;
        std::vector<int> timers; // of the lines stored after the paint, oldest first
    };
    const Case cases[] = {
        {"facade Clear", "first", [](IPanelPair& f) { f.Clear(); }, {}},
        {"panel Clear", "first", [](IPanelPair& f) { f.GetChatPanel()->Clear(); }, {}},
        {"panel Clear at the second", "second", [](IPanelPair& f) { f.GetChatPanel()->Clear(); }, {}},
        // "first" leaves; "second", aged in this frame, moves to place 0; "third" is new.
        {"a third announcement", "first", [](IPanelPair& f) { f.AddText("third", 5, 1); }, {full - 1, full}},
        {"a third at the second", "second", [](IPanelPair& f) { f.AddText("third", 5, 1); }, {full - 1, full}},
        {"two more", "first", [](IPanelPair& f) { f.AddText("third", 5, 1), f.AddText("fourth", 6, 1); }, {full, full}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        facade->AddText("first", 5, 1);
        facade->AddText("second", 6, 1);
        bool done = false;
        host.onCall = [&](const HostCall& call) {
            if (call.op == HostCall::DrawText && call.text == c.drawn && !done) {
                done = true;
                c.act(*facade);
            }
        };
        host.ClearCalls();
        facade->GetChatPanel()->Paint(nullptr);
        host.onCall = nullptr;
        ASSERT_TRUE(done);
        EXPECT_TRUE(host.DrewTextContaining("first"));
        EXPECT_TRUE(host.DrewTextContaining("second"));
        EXPECT_FALSE(host.DrewTextContaining("third"));
        CChatPanel& chat = *static_cast<CChatPanel*>(facade->GetChatPanel());
        std::vector<int> timers;
        for (int i = 0; i < chat.GetAnnouncementCount(); ++i)
            timers.push_back(chat.AnnouncementTimer(i));
        EXPECT_EQ(timers, c.timers);
        for (int i = chat.GetAnnouncementCount(); i < CChatPanel::AnnouncementSlots; ++i)
            EXPECT_EQ(chat.AnnouncementTimer(i), 0) << "slot " << i;
    }
}

// 20 one-row lines in a panel of 10 rows, viewed at the bottom: an announcement that a callback adds
// while the panel paints takes a row from the history, and the view stays at the bottom, the newest
// line in it. The frame being drawn is the one decided before the callback.
TEST_F(ReentryTest, AnAnnouncementAddedWhileThePanelPaintsKeepsTheViewAtTheBottom) {
    const struct Case {
        const char* name;
        std::function<void(IPanelPair&)> add;
    } cases[] = {
        {"AddText", [](IPanelPair& f) { f.AddText("news", 4, 1); }},
        {"AddMessage",
         [](IPanelPair& f) {
             const ChatMessage m = Message(MessageAnnouncement, "news");
             f.GetChatPanel()->AddMessage(&m);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const RECT chatRect = MakeRect(0, 0, 240, 200);
        facade->SetChatRect(&chatRect);
        for (int i = 0; i < 20; ++i) {
            const std::string text = "line" + std::to_string(i);
            facade->AddText(text.c_str(), static_cast<int>(text.size()), 0);
        }
        CChatPanel& chat = *static_cast<CChatPanel*>(facade->GetChatPanel());
        ASSERT_EQ(chat.FirstRow(), 10);
        ASSERT_EQ(chat.VisibleRows(), 10);
        bool added = false;
        host.onCall = [&](const HostCall& call) {
            if (call.op == HostCall::DrawText && !added) {
                added = true;
                c.add(*facade);
            }
        };
        host.ClearCalls();
        chat.Paint(nullptr);
        host.onCall = nullptr;
        ASSERT_TRUE(added);
        std::vector<std::string> texts;
        for (const HostCall& call : host.Only(HostCall::DrawText))
            texts.push_back(call.text);
        EXPECT_EQ(texts.size(), 10u) << "the frame decided before the callback";
        EXPECT_EQ(texts.back(), "line19");

        EXPECT_EQ(chat.VisibleRows(), 9);
        EXPECT_EQ(chat.FirstRow(), 11) << "the view stays at the bottom";
        host.ClearCalls();
        chat.Paint(nullptr);
        texts.clear();
        for (const HostCall& call : host.Only(HostCall::DrawText))
            texts.push_back(call.text);
        ASSERT_EQ(texts.size(), 10u);
        EXPECT_EQ(texts.front(), "news");
        EXPECT_EQ(texts[1], "line11");
        EXPECT_EQ(texts.back(), "line19");
    }
}

// A paint of the chat panel from inside its own frame's calls draws and ages nothing: the frame is
// the one a paint without it makes, and the announcement loses one paint.
TEST_F(ReentryTest, APaintFromInsideItsOwnFrameDrawsNothing) {
    facade->AddText("/img0004 www.example.com hello", 30, 0);
    facade->AddText("an announcement", 15, 1);
    IChatPanel* chat = facade->GetChatPanel();
    host.ClearCalls();
    chat->Paint(nullptr);
    const std::vector<HostCall> plain = host.calls;
    ASSERT_FALSE(plain.empty());
    const int timer = static_cast<CChatPanel*>(chat)->AnnouncementTimer(0);
    for (size_t at = 0; at < plain.size(); ++at) {
        SCOPED_TRACE("nested paint in call " + std::to_string(at));
        size_t seen = 0;
        host.onCall = [&](const HostCall&) {
            if (seen++ == at) chat->Paint(nullptr);
        };
        host.ClearCalls();
        chat->Paint(nullptr);
        host.onCall = nullptr;
        EXPECT_EQ(host.calls, plain);
        EXPECT_EQ(static_cast<CChatPanel*>(chat)->AnnouncementTimer(0), timer - 1 - static_cast<int>(at));
    }
}

TEST_F(ReentryTest, TheRendererMayReleaseOrDestroyTheFacadeWhileItLoadsOrHandsBackImages) {
    const struct Case {
        HostCall::Op op;
        bool destroy; // destroyed there (its destructor releases it), not only released
    } cases[] = {
        {HostCall::LoadImage, false},
        {HostCall::ReleaseImage, false},
        {HostCall::LoadImage, true},
        {HostCall::ReleaseImage, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.op << (c.destroy ? " destroy" : " release"));
        RecordingHost other;
        other.freeImagesOnRelease = true;
        PanelPairPtr pair(CreateOldMjVARO());
        int reentries = 0;
        other.onCall = [&](const HostCall& call) {
            if (call.op != c.op || reentries++ != 0) return;
            if (c.destroy)
                pair.reset();
            else
                pair->Release();
        };
        const int initialised = pair ? pair->Init(other.Renderer(), other.Sink()) : 0;
        // A pair destroyed while it loads says so; one only released has still done its Init.
        EXPECT_EQ(initialised, c.destroy && c.op == HostCall::LoadImage ? 0 : 1);
        if (pair) pair->Release();
        other.onCall = nullptr;
        pair.reset();
        // Every image loaded went back exactly once (a release of an empty variable carries no path).
        int loaded = 0, released = 0;
        for (const HostCall& call : other.calls) {
            if (call.op == HostCall::LoadImage) ++loaded;
            if (call.op == HostCall::ReleaseImage && !call.text.empty()) ++released;
        }
        EXPECT_EQ(loaded, released);
    }
}

} // namespace

namespace {

// An Init of the facade from inside the renderer's LoadImage (while the panels load their badges) is
// refused by the panel that is loading: nothing is loaded over the images it is loading, and every
// image loaded is handed back once at the end.
TEST(ReentryInit, AnInitFromInsideLoadImageLosesNoImage) {
    RecordingHost host;
    host.freeImagesOnRelease = true;
    PanelPairPtr pair(CreateOldMjVARO());
    pair->Init(host.Renderer(), host.Sink());
    int reentries = 0;
    host.onCall = [&](const HostCall& call) {
        if (call.op == HostCall::LoadImage && reentries++ == 1) pair->Init(host.Renderer(), host.Sink());
    };
    EXPECT_EQ(pair->Init(host.Renderer(), host.Sink()), 1);
    host.onCall = nullptr;
    pair->Release();
    EXPECT_EQ(host.LiveImages(), 0);
    EXPECT_EQ(host.loadedPaths.size(), host.releasedPaths.size());
    pair.reset();
}

} // namespace
