// The player list as the host reaches it: IPlayerList, PointerEvent, and ISwapHandler, which the host
// implements.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "roompanels/host.h"
#include "roompanels/player_info.h"
#include "roompanels/rect.h"

// A pointer event on a row zone, handed to IPlayerList::HandlePointer.
struct PointerEvent {
    int32_t kind;     // PointerSelect or PointerSwap; other values are ignored
    int32_t reserved; // not read
    int32_t payload;  // the zone's payload, as the list gave it to AddZone
};

enum PointerKind : int32_t {
    PointerSelect = 0,
    PointerSwap = 2,
};

static_assert(sizeof(PointerEvent) == 12, "PointerEvent is 12 bytes");
static_assert(offsetof(PointerEvent, kind) == 0, "PointerEvent::kind");
static_assert(offsetof(PointerEvent, payload) == 8, "PointerEvent::payload");

// Asked to swap the local user with the player of the selected row. Both records are the list's own
// copies; the handler may update or remove players from inside the call.
class ISwapHandler {
public:
    virtual void OnSwap(PlayerInfo* own, PlayerInfo* target) = 0;

protected:
    ~ISwapHandler() = default;
};

// Column keys for IPlayerList::SetColumn, drawn in this order.
enum PlayerColumn : int {
    ColumnVipBadge = 1,
    ColumnName = 2,
    ColumnExtraNumber = 4,
    ColumnScore = 8,
    ColumnRankTitle = 16,
};

// One 20-pixel row per player with up to five columns. Obtained from IPanelPair::GetPlayerList; owned
// by the panel pair, which destroys it (its destructor is protected).
class IPlayerList {
public:
    virtual int Init(IHostRenderer* renderer, IHotZoneSink* hotZones) = 0;
    virtual void Release() = 0;
    // Row zones carry listId as their owner and zoneBase + visible row as their payload.
    virtual void SetListIdentity(int listId, int zoneBase) = 0;
    virtual void SetRect(const RECT* rect) = 0;
    virtual void SetSelfId(int id) = 0;
    virtual void UpdatePlayer(const PlayerInfo* info) = 0;
    virtual void RemovePlayer(int id) = 0;
    virtual void Paint(void* target) = 0;
    virtual void HandlePointer(const PointerEvent* event) = 0;
    virtual void ScrollUp() = 0;
    virtual void ScrollDown() = 0;
    virtual void SetActive(int on) = 0;
    virtual int IsActive() = 0;
    // The id of the player in a visible row, or 0.
    virtual int GetPlayerIdAt(int row) = 0;
    // Enables one column (a single PlayerColumn key) at (x, y) for the top row; enable 0 disables the
    // key's column. A value that is not one key (a combination such as ColumnName | ColumnScore)
    // enables nothing and disables every column whose bit it holds.
    virtual void SetColumn(int key, int x, int y, int enable) = 0;
    virtual void Clear() = 0;
    virtual void SetSwapHandler(ISwapHandler* handler) = 0;
    ROOMPANELS_PANEL_DESTRUCTOR_SLOT(IPlayerList)
};
