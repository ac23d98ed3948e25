#include "playerlist/player_list.h"

#include <cstdint>

void CPlayerList::HandlePointer(const PointerEvent* event) {
    if (!event || (event->kind != PointerSelect && event->kind != PointerSwap)) return;
    // A payload is accepted exactly for a visible row that holds a player: the rows a paint gives a
    // zone. Row v's zone carries zoneBase + v wrapped to 32 bits, so the row is the wrapped difference.
    const uint32_t row = static_cast<uint32_t>(event->payload) - static_cast<uint32_t>(zoneBase);
    if (visibleRows <= 0 || row >= static_cast<uint32_t>(visibleRows)) return;
    // The record shown in that row, numbered as Paint numbers them (records with id 0 are not shown).
    Entry* shown = records.ShownAt(static_cast<long long>(firstRow) + row);
    if (!shown) return;
    PlayerInfo* chosen = &shown->info;
    Entry* self = selfId != 0 ? records.Find(selfId) : nullptr;
    PlayerInfo* own = self ? &self->info : nullptr;
    selectedRow = static_cast<int>(row);
    if (event->kind != PointerSwap) return;

    ISwapHandler* handler = swapHandler;
    if (!own || !handler) return;
    // The handler may write any record through its pointers (ids too), update or remove players, even
    // release or destroy the list (destruction waits for this scope). The records are walked while it
    // runs; their index is made again afterwards.
    const HostCallScope scope(this);
    records.OpenWrites();
    ++checkEpoch;
    handler->OnSwap(own, chosen);
    ++checkEpoch;
    records.CloseWrites();
}

void CPlayerList::ScrollUp() {
    if (firstRow <= 0) return;
    --firstRow;
    if (selectedRow != -1) ++selectedRow;
}

void CPlayerList::ScrollDown() {
    // Counts the shown records, as the rows do.
    if (records.ShownCount() - firstRow <= visibleRows) return;
    ++firstRow;
    if (selectedRow != -1) --selectedRow;
}

int CPlayerList::GetPlayerIdAt(int row) {
    if (row < 0 || row >= visibleRows) return 0;
    const Entry* entry = records.ShownAt(static_cast<long long>(row) + firstRow);
    return entry ? entry->info.id : 0;
}
