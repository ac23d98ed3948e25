#include "boundary/panel_pair.h"

#include <cstring>
#include <new>

#include "chat/chat_panel.h"
#include "common/text_cut.h"
#include "playerlist/player_list.h"

namespace {
enum : int { AnnouncementCapacity = 2, TextField = sizeof(ChatMessage::text), TextBudget = 254 };

// Lives on the stack of a pair's call that goes out to the host (Init and Release, through the panels'
// images): the host may destroy the pair meanwhile. The watches under way form a stack, module-wide
// like the drawing registry; a pair's destructor marks its own, and each such call then returns
// without touching the pair again.
class DestroyWatch {
public:
    explicit DestroyWatch(const CPanelPair* pair) : pair_(pair), outer_(innermost) { innermost = this; }
    ~DestroyWatch() { innermost = outer_; }
    DestroyWatch(const DestroyWatch&) = delete;
    DestroyWatch& operator=(const DestroyWatch&) = delete;

    bool Destroyed() const { return destroyed_; }
    static void MarkDestroyed(const CPanelPair* pair) {
        for (DestroyWatch* watch = innermost; watch; watch = watch->outer_)
            if (watch->pair_ == pair) watch->destroyed_ = true;
    }

private:
    static DestroyWatch* innermost;
    const CPanelPair* pair_;
    DestroyWatch* outer_;
    bool destroyed_ = false;
};

DestroyWatch* DestroyWatch::innermost = nullptr;

} // namespace

CPanelPair::~CPanelPair() {
    DestroyWatch::MarkDestroyed(this);
    Release();
}

int CPanelPair::Init(IHostRenderer* renderer, IHotZoneSink* hotZones) {
    if (!renderer || !hotZones) return 0;
    DestroyWatch watch(this);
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

// A host callback may get here while a panel's own call is still out at the host: the panel is then
// destroyed when that call returns (HostCallGuard), and the facade lets go of it now. The host may also
// destroy the pair while a panel hands its images back.
void CPanelPair::Release() {
    DestroyWatch watch(this);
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
    if (length >= TextField || measured >= TextField) keep = CutToCharBoundary(text, measured, TextBudget);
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
