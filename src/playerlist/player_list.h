// CPlayerList: the player list behind IPlayerList.
#pragma once

#include "roompanels/player_list.h"

class CPlayerList : public IPlayerList {
public:
    CPlayerList();
    ~CPlayerList() override;
    int Init(IHostRenderer* renderer, IHotZoneSink* hotZones) override;
    void Release() override;
    void SetListIdentity(int listId, int zoneBase) override;
    void SetRect(const RECT* rect) override;
    void SetSelfId(int id) override;
    void UpdatePlayer(const PlayerInfo* info) override;
    void RemovePlayer(int id) override;
    void Paint(void* target) override;
    void HandlePointer(const PointerEvent* event) override;
    void ScrollUp() override;
    void ScrollDown() override;
    void SetActive(int on) override;
    int IsActive() override;
    int GetPlayerIdAt(int row) override;
    void SetColumn(int key, int x, int y, int enable) override;
    void Clear() override;
    void SetSwapHandler(ISwapHandler* handler) override;
};
