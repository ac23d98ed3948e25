#include "playerlist/player_list.h"

namespace {

// Payloads zoneBase .. zoneBase + 6 select a row, whatever the number of visible rows.
const int kLastSelectableRow = 6;

} // namespace

void CPlayerList::HandlePointer(const PointerEvent* event) {
    if (!event || (event->kind != PointerSelect && event->kind != PointerSwap)) return;
    // The offset is taken in 64 bits so that no zoneBase makes it overflow.
    const long long row = static_cast<long long>(event->payload) - zoneBase;
    if (row < 0 || row > kLastSelectableRow) return;
    selectedRow = static_cast<int>(row);
    if (event->kind != PointerSwap) return;

    PlayerInfo* own = nullptr;
    PlayerInfo* chosen = nullptr;
    const long long wanted = static_cast<long long>(firstRow) + selectedRow;
    long long i = 0;
    for (const std::unique_ptr<Entry>& entry : records) {
        if (entry->info.id == 0) continue;
        if (!own && entry->info.id == selfId) own = &entry->info;
        if (i == wanted) chosen = &entry->info;
        ++i;
    }
    ISwapHandler* handler = swapHandler;
    // Last step: the handler may update or remove players, even destroy the list; nothing of it is
    // read after this call.
    if (own && chosen && handler) handler->OnSwap(own, chosen);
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
