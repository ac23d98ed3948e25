// IPanelPair: the object the factory returns. It owns the chat panel and the player list and routes
// the host's calls to one of them, to both, or to those that are active.
#pragma once

#include "roompanels/chat_panel.h"
#include "roompanels/host.h"
#include "roompanels/player_info.h"
#include "roompanels/player_list.h"
#include "roompanels/rect.h"

enum PanelTarget : int {
    TargetChat = 0,
    TargetList = 1,
    TargetBoth = 2,
    TargetActive = 3, // scrolling only: whichever panels are active
};

class IPanelPair {
public:
    // Creates both panels and initialises them with the same renderer and sink; 0 if either is null,
    // or if the host destroyed the pair from inside the call (while a panel loaded its images).
    virtual int Init(IHostRenderer* renderer, IHotZoneSink* hotZones) = 0;
    // Releases and destroys both panels.
    virtual void Release() = 0;
    virtual void UpdateUser(const PlayerInfo* info) = 0;
    virtual void RemoveUser(int userId) = 0;
    virtual void SetChatPanelId(int id) = 0;
    virtual void SetListIdentity(int listId, int zoneBase) = 0;
    // Also sets the chat panel's announcement capacity to 2.
    virtual void SetChatRect(const RECT* rect) = 0;
    virtual void SetListRect(const RECT* rect) = 0;
    // 0 (the default): turning one panel on turns the other off.
    virtual void SetAllowBothActive(int allow) = 0;
    virtual void SetActive(int target, int on) = 0;
    virtual int IsActive(int target) = 0;
    virtual void ScrollUp(int target) = 0;
    virtual void ScrollDown(int target) = 0;
    // A plain line of markup for the history (asAnnouncement 0) or the announcements (nonzero, with
    // the announcement badge in front). Parsed with colours and images but without links: web
    // addresses are dropped and tagged links are plain text. At most 253 bytes are kept when length
    // is 256 or more. The text is read up to its terminator but
    // never past length bytes (a negative length: up to the terminator) nor past 256 bytes.
    virtual void AddText(const char* text, int length, int asAnnouncement) = 0;
    // The panels, owned by the pair (a host never deletes them); null before Init and after Release.
    virtual IChatPanel* GetChatPanel() = 0;
    virtual IPlayerList* GetPlayerList() = 0;
    virtual void SetSelfId(int userId) = 0;
    virtual void Clear() = 0;
    // Releases the panels if Release was not called.
    ROOMPANELS_DESTRUCTOR_SLOT(IPanelPair)
};

// Destroys a panel pair the way its owner must: delete, or under MinGW g++ on Windows the explicit
// scalar deleting destructor (see abi.h). Null does nothing.
inline void DestroyPanelPair(IPanelPair* panels) {
#if ROOMPANELS_EXPLICIT_MSVC_ABI
    if (panels) panels->ScalarDeletingDestructor(1);
#else
    delete panels;
#endif
}
