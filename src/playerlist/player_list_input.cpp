#include "playerlist/player_list.h"

#include <cstdint>

void CPlayerList::HandlePointer(const PointerEvent* event) {
    if (!event || (event->kind != PointerSelect && event->kind != PointerSwap)) return;
    // A payload is accepted exactly for a visible row that holds a player: the rows a paint gives a
    // zone. Row v's zone carries zoneBase + v wrapped to 32 bits, so the row is the wrapped difference.
    const uint32_t row = static_cast<uint32_t>(event->payload) - static_cast<uint32_t>(zoneBase);
    if (visibleRows <= 0 || row >= static_cast<uint32_t>(visibleRows)) return;
    // The record shown in that row, numbered as Paint numbers them (records with id 0 are not shown).
    const long long wanted = static_cast<long long>(firstRow) + row;
    PlayerInfo* own = nullptr;
    PlayerInfo* chosen = nullptr;
    if (IndexTrusted()) {
        if (Entry* entry = selfId != 0 ? FindRecord(selfId) : nullptr) own = &entry->info;
        if (wanted < static_cast<long long>(records.size())) chosen = &records[static_cast<size_t>(wanted)]->info;
    } else {
        long long i = 0;
        for (const std::unique_ptr<Entry>& entry : records) {
            if (entry->info.id == 0) continue;
            if (!own && entry->info.id == selfId) own = &entry->info;
            if (i == wanted) chosen = &entry->info;
            ++i;
        }
    }
    if (!chosen) return;
    selectedRow = static_cast<int>(row);
    if (event->kind != PointerSwap) return;

    ISwapHandler* handler = swapHandler;
    if (!own || !handler) return;
    // The handler may write any record through its pointers (ids too), update or remove players, even
    // release or destroy the list (destruction waits for this scope). The index is not used while it
    // runs and is made again from the records afterwards.
    const HostCallScope scope(this);
    ++swapsRunning;
    ++checkEpoch;
    handler->OnSwap(own, chosen);
    ++checkEpoch;
    --swapsRunning;
    if (swapsRunning == 0) RebuildIndex();
    // The handler may have rewritten ids, so which records the rows show: a paint under way ends, as
    // it does when a record is added or freed.
    NoteBreak();
}

void CPlayerList::ScrollUp() {
    if (firstRow <= 0) return;
    --firstRow;
    if (selectedRow != -1) ++selectedRow;
}

void CPlayerList::ScrollDown() {
    const long long count = static_cast<long long>(records.size());
    if (count - firstRow <= visibleRows) return;
    ++firstRow;
    if (selectedRow != -1) --selectedRow;
}

int CPlayerList::GetPlayerIdAt(int row) {
    if (row < 0 || row >= visibleRows) return 0;
    const long long position = static_cast<long long>(row) + firstRow;
    if (position < 0 || position >= static_cast<long long>(records.size())) return 0;
    return records[static_cast<size_t>(position)]->info.id;
}
