// CChatPanel: the chat panel behind IChatPanel.
#pragma once

#include "roompanels/chat_panel.h"

class CChatPanel : public IChatPanel {
public:
    CChatPanel();
    ~CChatPanel() override;
    int Init(IHostRenderer* renderer, IHotZoneSink* hotZones) override;
    void Release() override;
    void UpdateUser(const PlayerInfo* info) override;
    void RemoveUser(int id) override;
    void SetPanelId(int id) override;
    int GetHistoryCount() override;
    int GetAnnouncementCount() override;
    void SetAnnouncementCapacity(int count) override;
    void AddMessage(const ChatMessage* message) override;
    void SetBanner(int flag, const char* text) override;
    void SetTrackRect(const RECT* rect) override;
    void SetThumbPos(int y) override;
    float GetReserved() override;
    void OpenLink(int ownerId, intptr_t payload) override;
    void Paint(void* target) override;
    void SetActive(int on) override;
    int IsActive() override;
    void ScrollUp() override;
    void ScrollDown() override;
    void SetRect(const RECT* rect) override;
    void GetRect(RECT* out) override;
    void GetAuxRect(RECT* out) override;
    void SetReserved(int value) override;
    void HandlePacket(int length, const void* packet) override;
    void SetListener(IChatListener* listener) override;
    void SetSelfId(int id) override;
    void Clear() override;
};
