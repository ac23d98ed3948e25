// Init and Release called from inside the host callbacks of an Init, a Release or the destruction of
// the same object (a panel or the facade), and hosts that free a handed-back image but keep their
// variable. Every image is handed back exactly once and never drawn after that, nothing leaks, and a
// nested Init returns 0 and leaves nothing behind. Images are kept after their release (the host
// counts draws and hand-backs of released images) or freed (a sanitizer sees any use).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundary/facade_fixture.h"
#include "chat/chat_panel.h"
#include "playerlist/player_list.h"
#include "roompanels/roompanels.h"

namespace {

// What the host calls: at the top, or from inside one of the component's callbacks.
enum class Call {
    ChatInit,
    ChatRelease,
    ChatPaint,
    ListInit,
    ListRelease,
    ListPaint,
    FacadeInit,
    FacadeRelease,
    Delete
};

const int NotAnInit = -1;

// A facade made by the factory and initialised on one recording host: both panels active, a chat line
// that draws badges 0 to 4, two VIP players in a list that shows the badge and the names.
class NestedLifecycle : public ::testing::Test {
protected:
    void Open(bool freeImages, bool leavesVariable) {
        host.freeImagesOnRelease = freeImages;
        host.clearsVariable = !leavesVariable;
        pair = CreateOldMjVARO();
        ASSERT_NE(pair, nullptr);
        ASSERT_EQ(pair->Init(host.Renderer(), host.Sink()), 1);
        chat = pair->GetChatPanel();
        list = pair->GetPlayerList();
        chatAt = reinterpret_cast<const char*>(static_cast<CChatPanel*>(chat));
        listAt = reinterpret_cast<const char*>(static_cast<CPlayerList*>(list));
        const RECT chatRect = MakeRect(0, 20, 240, 120);
        const RECT listRect = MakeRect(0, 200, 200, 280);
        pair->SetChatRect(&chatRect);
        pair->SetListRect(&listRect);
        pair->SetAllowBothActive(1);
        pair->SetActive(TargetBoth, 1);
        for (int id = 1; id <= 2; ++id) {
            const PlayerInfo p = MakePlayer(id, ("player" + std::to_string(id)).c_str(), PlayerVip);
            pair->UpdateUser(&p);
        }
        list->SetColumn(ColumnVipBadge, 0, 200, 1);
        list->SetColumn(ColumnName, 20, 200, 1);
        pair->AddText("/img0004a/img0104b/img0204c/img0304d/img0404e", 45, 0);
        pair->AddText("second line", 11, 0);
        host.ClearCalls();
    }
    void TearDown() override {
        host.onCall = nullptr;
        if (pair && !deleted) DestroyPanelPair(pair);
    }

    // Makes the call; an Init's result, or NotAnInit. The panels are the ones the facade handed out
    // first: a case reaches them only while the facade holds them.
    int Do(Call call) {
        switch (call) {
        case Call::ChatInit:
            return chat->Init(host.Renderer(), host.Sink());
        case Call::ChatRelease:
            chat->Release();
            break;
        case Call::ChatPaint:
            chat->Paint(nullptr);
            break;
        case Call::ListInit:
            return list->Init(host.Renderer(), host.Sink());
        case Call::ListRelease:
            list->Release();
            break;
        case Call::ListPaint:
            list->Paint(nullptr);
            break;
        case Call::FacadeInit:
            return pair->Init(host.Renderer(), host.Sink());
        case Call::FacadeRelease:
            pair->Release();
            break;
        case Call::Delete:
            deleted = true;
            DestroyPanelPair(pair);
            break;
        }
        return NotAnInit;
    }

    // True when the variable lies inside one of the panels the facade handed out first: an image
    // must leave its field before it is handed back.
    bool InsideAPanel(const void* variable) const {
        const char* at = static_cast<const char*>(variable);
        return (at >= chatAt && at < chatAt + sizeof(CChatPanel)) ||
               (at >= listAt && at < listAt + sizeof(CPlayerList));
    }

    RecordingHost host;
    IPanelPair* pair = nullptr;
    IChatPanel* chat = nullptr;
    IPlayerList* list = nullptr;
    bool deleted = false;
    const char* chatAt = nullptr; // where the panels the facade handed out first lie
    const char* listAt = nullptr;
};

TEST_F(NestedLifecycle, ImagesGoBackOnceAndANestedInitLeavesNothing) {
    struct Case {
        const char* name;
        bool leavesVariable;
        Call top;
        HostCall::Op hookOp;
        int hookAt; // which call of hookOp during the top call runs the nested one (from 0)
        Call nested;
        int topResult, nestedResult; // NotAnInit where the call is no Init
        int liveAfter;               // images the host has not got back when the top call returns
        bool panelsAfter;            // the facade holds panels then (when it still exists)
    };
    // The host's ReleaseImage calls of a facade's Release: 0..4 the chat badges, 5 the list badge, and
    // in a destruction 6 the list destructor's empty slot.
    const Case cases[] = {
        {"chat Release, its Init in the first ReleaseImage", false, Call::ChatRelease, HostCall::ReleaseImage, 0,
         Call::ChatInit, NotAnInit, 0, 1, true},
        {"chat Release, its Init in the last ReleaseImage", false, Call::ChatRelease, HostCall::ReleaseImage, 4,
         Call::ChatInit, NotAnInit, 0, 1, true},
        // The chat panel refuses; the list is initialised again.
        {"chat Release, facade Init in a ReleaseImage", false, Call::ChatRelease, HostCall::ReleaseImage, 1,
         Call::FacadeInit, NotAnInit, 1, 1, true},
        {"chat Init again, its Release in a LoadImage", false, Call::ChatInit, HostCall::LoadImage, 2,
         Call::ChatRelease, 1, NotAnInit, 6, true},
        {"list Release, its Init in the ReleaseImage", false, Call::ListRelease, HostCall::ReleaseImage, 0,
         Call::ListInit, NotAnInit, 0, 5, true},
        {"list Release, its paint in the ReleaseImage", true, Call::ListRelease, HostCall::ReleaseImage, 0,
         Call::ListPaint, NotAnInit, NotAnInit, 5, true},
        {"list Init again, its paint in the ReleaseImage", true, Call::ListInit, HostCall::ReleaseImage, 0,
         Call::ListPaint, 1, NotAnInit, 6, true},
        {"list Init again, its paint in the LoadImage", true, Call::ListInit, HostCall::LoadImage, 0, Call::ListPaint,
         1, NotAnInit, 6, true},
        {"list Init again, its Release in the LoadImage", false, Call::ListInit, HostCall::LoadImage, 0,
         Call::ListRelease, 1, NotAnInit, 6, true},
        {"list Init again, the facade deleted in the LoadImage", true, Call::ListInit, HostCall::LoadImage, 0,
         Call::Delete, 0, NotAnInit, 0, false},
        {"facade Release, its Init in a chat ReleaseImage", false, Call::FacadeRelease, HostCall::ReleaseImage, 0,
         Call::FacadeInit, NotAnInit, 0, 0, false},
        {"facade Release, its Init in the list's ReleaseImage", false, Call::FacadeRelease, HostCall::ReleaseImage, 5,
         Call::FacadeInit, NotAnInit, 0, 0, false},
        {"facade Release, its Release in a chat ReleaseImage", false, Call::FacadeRelease, HostCall::ReleaseImage, 2,
         Call::FacadeRelease, NotAnInit, NotAnInit, 0, false},
        {"facade deleted, its Init in a chat ReleaseImage", false, Call::Delete, HostCall::ReleaseImage, 0,
         Call::FacadeInit, NotAnInit, 0, 0, false},
        {"facade deleted, its Init in the list's ReleaseImage", false, Call::Delete, HostCall::ReleaseImage, 5,
         Call::FacadeInit, NotAnInit, 0, 0, false},
        {"facade deleted, chat Init in a ReleaseImage", false, Call::Delete, HostCall::ReleaseImage, 3, Call::ChatInit,
         NotAnInit, 0, 0, false},
        {"facade deleted, list Init in its destructor's ReleaseImage", false, Call::Delete, HostCall::ReleaseImage, 6,
         Call::ListInit, NotAnInit, 0, 0, false},
    };
    for (const Case& c : cases) {
        for (bool freeImages : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (freeImages ? ", images freed" : ", images kept"));
            TearDown();
            host = RecordingHost();
            deleted = false;
            Open(freeImages, c.leavesVariable);
            int seen = 0, nestedResult = NotAnInit;
            bool fired = false;
            host.onCall = [&](const HostCall& call) {
                if (call.op != c.hookOp || seen++ != c.hookAt) return;
                fired = true;
                nestedResult = Do(c.nested);
            };
            EXPECT_EQ(Do(c.top), c.topResult);
            host.onCall = nullptr;
            ASSERT_TRUE(fired);
            EXPECT_EQ(nestedResult, c.nestedResult);
            EXPECT_EQ(host.LiveImages(), c.liveAfter);
            for (const void* variable : host.releaseVariables)
                EXPECT_FALSE(InsideAPanel(variable)) << "an image handed back from its field";
            if (!deleted) {
                EXPECT_EQ(pair->GetChatPanel() != nullptr, c.panelsAfter);
                EXPECT_EQ(pair->GetPlayerList() != nullptr, c.panelsAfter);
                // The next frames draw no image that went back.
                if (IChatPanel* now = pair->GetChatPanel()) now->Paint(nullptr);
                if (IPlayerList* now = pair->GetPlayerList()) now->Paint(nullptr);
                Do(Call::Delete);
            }
            EXPECT_EQ(host.LiveImages(), 0) << "an image never handed back";
            if (!freeImages) {
                EXPECT_EQ(host.staleReleases, 0);
                EXPECT_EQ(host.drawsAfterRelease, 0);
            }
        }
    }
}

// A second Init from inside a paint hands the earlier images back: the frame ends there. The first
// renderer gets nothing more but its images, and no later line or row is drawn by either renderer.
TEST_F(NestedLifecycle, AnInitFromAPaintsCallbackEndsTheFrame) {
    const struct {
        Call paint, init;
        const char* later; // a text of the frame after the first one drawn
    } cases[] = {{Call::ChatPaint, Call::ChatInit, "second line"}, {Call::ListPaint, Call::ListInit, "player2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.later);
        TearDown();
        host = RecordingHost();
        deleted = false;
        Open(true, false);
        RecordingHost next;
        size_t hookedAt = 0;
        host.onCall = [&](const HostCall& call) {
            if (call.op != HostCall::DrawText || hookedAt) return;
            hookedAt = host.calls.size();
            EXPECT_EQ(c.init == Call::ChatInit ? chat->Init(next.Renderer(), next.Sink())
                                               : list->Init(next.Renderer(), next.Sink()),
                      1);
        };
        Do(c.paint);
        host.onCall = nullptr;
        ASSERT_NE(hookedAt, 0u);
        for (size_t i = hookedAt; i < host.calls.size(); ++i)
            EXPECT_EQ(host.calls[i].op, HostCall::ReleaseImage) << "after the Init: " << host.calls[i];
        EXPECT_FALSE(host.DrewTextContaining(c.later));
        EXPECT_FALSE(next.DrewTextContaining(c.later));
        Do(Call::Delete);
        EXPECT_EQ(host.LiveImages(), 0);
        EXPECT_EQ(next.LiveImages(), 0);
    }
}

} // namespace
