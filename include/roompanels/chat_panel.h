// The chat panel as the host reaches it: IChatPanel, and IChatListener, which the host implements.
#pragma once

#include <stdint.h>

#include "roompanels/chat_records.h"
#include "roompanels/host.h"
#include "roompanels/player_info.h"
#include "roompanels/rect.h"

// Told about users' chat and system notices, synchronously inside HandlePacket. Texts live only for the
// call. The component never deletes a listener.
class IChatListener {
public:
    // A known user's chat text, link tags removed.
    virtual void OnUserChat(int id, const char* text) = 0;
    // That user's line has been added to the history.
    virtual void OnUserChatShown(int id) = 0;
    // The text of a system message or a notice, markup included: a system message's text comes with
    // its cyan colour tag and prefix ("/<c=00ffff>" and the system's words), a notice as it came.
    virtual void OnSystemNotice(const char* text) = 0;

protected:
    ~IChatListener() = default;
};

// A chat history of up to 128 lines with up to 16 timed announcements above it, written in the chat
// markup (colours, badge images, links), wrapped in character cells of 6 pixels and rows of 20. The
// 129th line empties the history at once and becomes its first line. Obtained from
// IPanelPair::GetChatPanel; owned by the panel pair, which destroys it (its destructor is protected).
class IChatPanel {
public:
    virtual int Init(IHostRenderer* renderer, IHotZoneSink* hotZones) = 0;
    virtual void Release() = 0;
    virtual void UpdateUser(const PlayerInfo* info) = 0;
    virtual void RemoveUser(int id) = 0;
    // Owner id of the panel's link zones; OpenLink acts only on clicks that carry it.
    virtual void SetPanelId(int id) = 0;
    // Lines in the history, 0..128; the line after the 128th starts it over at 1.
    virtual int GetHistoryCount() = 0;
    virtual int GetAnnouncementCount() = 0;
    // Most announcements shown at once, 1..16 (values outside count as the nearest bound).
    virtual void SetAnnouncementCapacity(int count) = 0;
    virtual void AddMessage(const ChatMessage* message) = 0;
    // Accepted and ignored.
    virtual void SetBanner(int flag, const char* text) = 0;
    // The host's scroll bar track; its top and bottom bound the thumb.
    virtual void SetTrackRect(const RECT* rect) = 0;
    // The user dragged the thumb to y: scrolls the history to the matching row.
    virtual void SetThumbPos(int y) = 0;
    // Always 0.0.
    virtual float GetReserved() = 0;
    // The host reports a click on a link zone with the zone's owner id and payload. Only payloads of
    // links the panel currently shows are acted on, and only http:// and https:// targets are opened.
    virtual void OpenLink(int ownerId, intptr_t payload) = 0;
    // Draws one frame while active; each such paint ages every announcement by one, and an
    // announcement leaves after 1200 of them (so the paint rate sets how long it stays).
    // Announcements are clipped to the screen, the history to the panel's rectangle.
    virtual void Paint(void* target) = 0;
    virtual void SetActive(int on) = 0;
    virtual int IsActive() = 0;
    virtual void ScrollUp() = 0;
    virtual void ScrollDown() = 0;
    virtual void SetRect(const RECT* rect) = 0;
    virtual void GetRect(RECT* out) = 0;
    // Always four zeros.
    virtual void GetAuxRect(RECT* out) = 0;
    // Accepted and ignored.
    virtual void SetReserved(int value) = 0;
    // A raw chat packet (layout in chat_records.h); nothing beyond length is read.
    virtual void HandlePacket(int length, const void* packet) = 0;
    virtual void SetListener(IChatListener* listener) = 0;
    virtual void SetSelfId(int id) = 0;
    // Empties both stores and makes the panel inactive.
    virtual void Clear() = 0;
    ROOMPANELS_PANEL_DESTRUCTOR_SLOT(IChatPanel)
};
