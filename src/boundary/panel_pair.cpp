#include "boundary/panel_pair.h"

#include <cstring>
#include <new>

#include "chat/chat_panel.h"
#include "common/block_recycler.h"
#include "common/text_cut.h"
#include "playerlist/player_list.h"

namespace {
enum : int { AnnouncementCapacity = 2, TextField = sizeof(ChatMessage::text) };

// Lives on the stack of each of the pair's Init, Release and destructor: they go out to the host through
// the panels' images, and the host may destroy the pair meanwhile. The watches under way form a
// module-wide stack; a pair's destructor marks its own, and each such call then
// returns without touching the pair again. While a watch lives, its pair's lifecycle flag is set: an
// Init or a Release of the pair from inside one of these calls is refused (Refused).
class LifecycleWatch {
public:
    LifecycleWatch(const CPanelPair* pair, bool& inLifecycleCall)
        : pair_(pair), flag_(inLifecycleCall), refused_(inLifecycleCall), outer_(innermost) {
        innermost = this;
        flag_ = true;
    }
    ~LifecycleWatch() {
        innermost = outer_;
        if (!refused_ && !destroyed_) flag_ = false;
    }
    LifecycleWatch(const LifecycleWatch&) = delete;
    LifecycleWatch& operator=(const LifecycleWatch&) = delete;

    bool Refused() const { return refused_; }
    bool Destroyed() const { return destroyed_; }
    static void MarkDestroyed(const CPanelPair* pair) {
        for (LifecycleWatch* watch = innermost; watch; watch = watch->outer_)
            if (watch->pair_ == pair) watch->destroyed_ = true;
    }

private:
    static LifecycleWatch* innermost;
    const CPanelPair* pair_;
    bool& flag_;
    const bool refused_;
    LifecycleWatch* outer_;
    bool destroyed_ = false;
};

LifecycleWatch* LifecycleWatch::innermost = nullptr;

// Each panel leaves its field before it is released and destroyed. A panel whose own call is still out
// at the host is destroyed when that call returns (HostCallGuard). The host may destroy the pair while
// the chat panel hands its images back: its destructor then releases the list, and nothing of the pair
// is touched here again.
void ReleasePanels(CChatPanel*& chatPanel, CPlayerList*& playerList, const LifecycleWatch& watch) {
    if (CChatPanel* chat = chatPanel) {
        chatPanel = nullptr;
        chat->Release();
        CChatPanel::Destroy(chat);
        if (watch.Destroyed()) return;
    }
    if (CPlayerList* list = playerList) {
        playerList = nullptr;
        list->Release();
        CPlayerList::Destroy(list);
    }
}

} // namespace

CPanelPair::~CPanelPair() {
    LifecycleWatch::MarkDestroyed(this);
    // Set for good: an Init or a Release from a callback of the destruction is refused, so nothing is
    // created in a pair being freed.
    inLifecycleCall = true;
    const LifecycleWatch watch(this, inLifecycleCall); // only watches: the flag stays set
    ReleasePanels(chatPanel, playerList, watch);
    block_recycler::FreeAll(); // no line of this pair holds a listed block; another pair's lists refill
}

int CPanelPair::Init(IHostRenderer* renderer, IHotZoneSink* hotZones) {
    if (!renderer || !hotZones) return 0;
    // Refused inside a Release, another Init or the destruction of this pair: it returns 0 and
    // creates nothing.
    const LifecycleWatch watch(this, inLifecycleCall);
    if (watch.Refused()) return 0;
    // A second Init keeps the panels the host may hold and initialises them again in place: each hands
    // its images back to the renderer that loaded them, then loads them from the new one. Only a panel
    // that does not exist yet is created. A pair the host destroys while a panel loads its images says
    // so and touches nothing more.
    if (!chatPanel) chatPanel = new (std::nothrow) CChatPanel();
    if (chatPanel) chatPanel->Init(renderer, hotZones);
    if (watch.Destroyed()) return 0;
    if (!playerList) playerList = new (std::nothrow) CPlayerList();
    if (playerList) playerList->Init(renderer, hotZones);
    return watch.Destroyed() ? 0 : 1;
}

// A host callback may get here while a panel's own call is still out at the host (a paint, a packet):
// the facade lets go of the panel now. Refused inside an Init, another Release or the destruction of
// this pair: the call under way does the work.
void CPanelPair::Release() {
    const LifecycleWatch watch(this, inLifecycleCall);
    if (watch.Refused()) return;
    ReleasePanels(chatPanel, playerList, watch);
    block_recycler::FreeAll(); // no line of this pair holds a listed block; another pair's lists refill
}

void CPanelPair::UpdateUser(const PlayerInfo* info) {
    if (!chatPanel || !playerList) return;
    playerList->UpdatePlayer(info);
    chatPanel->UpdateUser(info);
}

void CPanelPair::RemoveUser(int userId) {
    if (!chatPanel || !playerList) return;
    chatPanel->RemoveUser(userId);
    playerList->RemovePlayer(userId);
}

void CPanelPair::SetChatPanelId(int id) {
    if (chatPanel) chatPanel->SetPanelId(id);
}

void CPanelPair::SetListIdentity(int listId, int zoneBase) {
    if (playerList) playerList->SetListIdentity(listId, zoneBase);
}

void CPanelPair::SetChatRect(const RECT* rect) {
    if (!chatPanel) return;
    chatPanel->SetRect(rect);
    chatPanel->SetAnnouncementCapacity(AnnouncementCapacity);
}

void CPanelPair::SetListRect(const RECT* rect) {
    if (playerList) playerList->SetRect(rect);
}

void CPanelPair::SetAllowBothActive(int allow) { allowBothActive = allow; }

void CPanelPair::SetActive(int target, int on) {
    if (!chatPanel || !playerList) return;
    switch (target) {
    case TargetChat:
        chatPanel->SetActive(on);
        if (!allowBothActive && on) playerList->SetActive(0);
        break;
    case TargetList:
        playerList->SetActive(on);
        if (!allowBothActive && on) chatPanel->SetActive(0);
        break;
    case TargetBoth:
        chatPanel->SetActive(on);
        playerList->SetActive(on);
        break;
    default:
        break;
    }
}

int CPanelPair::IsActive(int target) {
    switch (target) {
    case TargetChat:
        return chatPanel ? chatPanel->IsActive() : 0;
    case TargetList:
        return playerList ? playerList->IsActive() : 0;
    case TargetBoth:
        if (chatPanel && chatPanel->IsActive()) return 1;
        return playerList && playerList->IsActive() ? 1 : 0;
    default:
        return 1;
    }
}

void CPanelPair::Scroll(int target, void (IChatPanel::*chatStep)(), void (IPlayerList::*listStep)()) {
    if (!chatPanel || !playerList) return;
    switch (target) {
    case TargetChat:
        (chatPanel->*chatStep)();
        break;
    case TargetList:
        (playerList->*listStep)();
        break;
    case TargetBoth:
        (chatPanel->*chatStep)();
        (playerList->*listStep)();
        break;
    case TargetActive:
        if (chatPanel->IsActive()) (chatPanel->*chatStep)();
        if (playerList->IsActive()) (playerList->*listStep)();
        break;
    default:
        break;
    }
}

void CPanelPair::ScrollUp(int target) { Scroll(target, &IChatPanel::ScrollUp, &IPlayerList::ScrollUp); }

void CPanelPair::ScrollDown(int target) { Scroll(target, &IChatPanel::ScrollDown, &IPlayerList::ScrollDown); }

void CPanelPair::AddText(const char* text, int length, int asAnnouncement) {
    if (!text || !chatPanel) return;
    ChatMessage message;
    std::memset(&message, 0, sizeof(message));
    message.marker = 1;
    // The text is read up to its terminator, but never past the length the caller gives (a negative
    // length gives none: the text is read up to its terminator) nor past the field; a text that fills
    // the field, or a caller length of 256 or more, keeps its character-safe first 253 bytes at most.
    const int readable = length >= 0 && length < TextField ? length : TextField;
    const int measured = BoundedLength(text, readable);
    int keep = measured;
    if (length >= TextField || measured >= TextField) keep = CutToCharBoundary(text, measured, CChatPanel::TextBudget);
    std::memcpy(message.text, text, static_cast<size_t>(keep));
    message.kind = asAnnouncement ? MessageAnnouncement : MessagePlain;
    chatPanel->AddMessage(&message);
}

IChatPanel* CPanelPair::GetChatPanel() { return chatPanel; }

IPlayerList* CPanelPair::GetPlayerList() { return playerList; }

void CPanelPair::SetSelfId(int userId) {
    if (chatPanel) chatPanel->SetSelfId(userId);
    if (playerList) playerList->SetSelfId(userId);
}

void CPanelPair::Clear() {
    if (chatPanel) chatPanel->Clear();
    if (playerList) playerList->Clear();
}
