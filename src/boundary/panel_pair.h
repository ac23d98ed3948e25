// CPanelPair: the facade behind IPanelPair. Owns the chat panel and the player list and routes the
// host's calls to one, to both, or to the active ones.
#pragma once

#include "common/destructor_slot.h"
#include "roompanels/panel_pair.h"

// Gives the host one object in front of two panels held by raw pointer. Some calls concern a
// single panel, such as the chat rectangle; others carry a target, as scrolling and activation do.
// The panels are only forward-declared, so code that calls through the pointers or deletes them
// needs the full class definitions.
class CChatPanel;
class CPlayerList;

class CPanelPair final : public IPanelPair {
public:
    CPanelPair() = default;
    // A copy would hold the same two raw pointers, leaving two owners for each panel.
    CPanelPair(const CPanelPair&) = delete;
    CPanelPair& operator=(const CPanelPair&) = delete;
    ~CPanelPair();
    ROOMPANELS_IMPLEMENT_DESTRUCTOR_SLOT(CPanelPair)

    int Init(IHostRenderer* renderer, IHotZoneSink* hotZones) override;
    void Release() override;
    void UpdateUser(const PlayerInfo* info) override;
    void RemoveUser(int userId) override;
    void SetChatPanelId(int id) override;
    void SetListIdentity(int listId, int zoneBase) override;
    void SetChatRect(const RECT* rect) override;
    void SetListRect(const RECT* rect) override;
    void SetAllowBothActive(int allow) override;
    void SetActive(int target, int on) override;
    int IsActive(int target) override;
    void ScrollUp(int target) override;
    void ScrollDown(int target) override;
    void AddText(const char* text, int length, int asAnnouncement) override;
    IChatPanel* GetChatPanel() override;
    IPlayerList* GetPlayerList() override;
    void SetSelfId(int userId) override;
    void Clear() override;

private:
    // Takes one step per interface because their member pointers have different types.
    void Scroll(int target, void (IChatPanel::*chatStep)(), void (IPlayerList::*listStep)());

    int allowBothActive = 0;
    CChatPanel* chatPanel = nullptr;
    CPlayerList* playerList = nullptr;
    bool inLifecycleCall = false; // an Init, a Release or the destructor of this pair is under way
};
