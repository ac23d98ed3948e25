#include "bench_removal_floor.h"

#include <memory>
#include <string>
#include <vector>

#include "playerlist/id_index.h"
#include "playerlist/player_records.h"
#include "room_layout.h"

namespace {

// A record as the list makes it for player index: its copy of the host's record and its three texts.
std::unique_ptr<PlayerEntry> Record(int index) {
    std::unique_ptr<PlayerEntry> entry(new PlayerEntry());
    entry->info = room_layout::Player(index);
    entry->nameText = CString(entry->info.name);
    entry->scoreText = CString(std::to_string(entry->info.score).c_str());
    entry->extraText = CString(std::to_string(entry->info.extraNumber).c_str());
    entry->textsMade = true;
    return entry;
}

} // namespace

void RemovalFloor(benchmark::State& state, int players) {
    const std::vector<int> order = room_layout::RemovalOrder(players);
    IdIndex index; // kept from run to run, as a list's index is over its removals
    for (auto _ : state) {
        state.PauseTiming();
        index.Reset(static_cast<size_t>(players));
        for (int i = 0; i < players; ++i) {
            std::unique_ptr<PlayerEntry> entry = Record(i);
            index.Add(entry->info.id, entry.get());
            entry.release(); // owned by the index's cell until its removal
        }
        state.ResumeTiming();
        for (int id : order) {
            IdIndex::Cell* cell = index.Find(id);
            if (!cell) continue;
            PlayerEntry* entry = cell->first;
            index.Erase(cell);
            delete entry;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * players);
}
