#include "playerlist/player_records.h"

namespace {

// The lowest set bit of a Fenwick node number (1-based): the length of the range the node sums.
size_t LowBit(size_t node) { return node & (0 - node); }

} // namespace

PlayerEntry* PlayerRecords::Find(int id) const {
    if (Trusted()) {
        const IdIndex::Cell* cell = index_.Find(id);
        return cell ? cell->first : nullptr;
    }
    for (const std::unique_ptr<PlayerEntry>& entry : slots_)
        if (entry && entry->info.id == id) return entry.get();
    return nullptr;
}

PlayerEntry* PlayerRecords::ShownAt(long long k) const {
    if (k < 0) return nullptr;
    if (!Trusted()) {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (IsShown(i) && k-- == 0) return slots_[i].get();
        return nullptr;
    }
    if (k >= shown_) return nullptr;
    // Descends the tree to the last slot before which fewer than k + 1 records are shown: the record
    // sought stands in the slot after it.
    const size_t n = tree_.size();
    size_t step = 1;
    while (step <= n / 2)
        step <<= 1;
    size_t before = 0;
    long long wanted = k + 1;
    for (; step > 0; step >>= 1) {
        if (before + step <= n && tree_[before + step - 1] < wanted) {
            before += step;
            wanted -= tree_[before - 1];
        }
    }
    return slots_[before].get();
}

PlayerEntry* PlayerRecords::ShownAfter(const PlayerEntry& previous, long long k) const {
    for (size_t i = previous.slot + 1; i < slots_.size(); ++i) {
        if (IsShown(i)) return slots_[i].get();
        // A gap (removed or hidden records): the tree finds the record without walking it.
        if (Trusted()) return ShownAt(k);
    }
    return nullptr;
}

long long PlayerRecords::ShownCount() const {
    if (Trusted()) return shown_;
    long long count = 0;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (IsShown(i)) ++count;
    return count;
}

PlayerEntry* PlayerRecords::Append(std::unique_ptr<PlayerEntry> entry) {
    if (!valid_ && writers_ == 0) Rebuild(); // memory ran out before: try again
    const size_t slot = slots_.size();
    entry->slot = slot;
    try {
        slots_.push_back(std::move(entry));
    } catch (...) {
        return nullptr; // entry still owns the record and frees it
    }
    PlayerEntry* added = slots_.back().get();
    if (!Trusted()) return added; // made again when the writes close, or walked
    try {
        // The new node sums its own slot (shown: its id is not 0) and the slots of its range before it.
        const size_t node = slot + 1;
        const long long range = ShownBefore(slot) - ShownBefore(node - LowBit(node));
        tree_.push_back(static_cast<int>(1 + range));
        index_.Add(added->info.id, added);
        ++shown_;
    } catch (...) {
        valid_ = false;
    }
    return added;
}

void PlayerRecords::Remove(PlayerEntry* entry) {
    const size_t slot = entry->slot;
    const int id = entry->info.id;
    const std::unique_ptr<PlayerEntry> gone = std::move(slots_[slot]); // freed on return
    ++emptySlots_;
    if (Trusted()) {
        if (id != 0) {
            AddShown(slot, -1);
            --shown_;
        }
        if (IdIndex::Cell* records = index_.Find(id)) {
            if (--records->count == 0) {
                index_.Erase(records);
            } else if (records->first == entry) {
                // Another record has the id (a swap handler wrote it): the next one is the first now.
                records->first = nullptr;
                for (size_t i = slot + 1; i < slots_.size() && !records->first; ++i)
                    if (slots_[i] && slots_[i]->info.id == id) records->first = slots_[i].get();
                if (!records->first) valid_ = false;
            }
        }
    }
    if (writers_ != 0) return; // compacted when the writes close
    if (!valid_)
        Rebuild();
    else if (emptySlots_ > slots_.size() - emptySlots_)
        Compact();
}

void PlayerRecords::Clear() {
    slots_.clear();
    Rebuild();
}

void PlayerRecords::Rebuild() {
    valid_ = true;
    Compact();
    try {
        index_.Reset(slots_.size());
        for (const std::unique_ptr<PlayerEntry>& entry : slots_)
            index_.Add(entry->info.id, entry.get()); // in slot order: the first record of an id stays first
    } catch (...) {
        valid_ = false;
        index_.Release();
    }
}

void PlayerRecords::Compact() {
    // Moves the owners only: the records stay where they are, and so does the index.
    size_t kept = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i]) continue;
        slots_[i]->slot = kept;
        if (i != kept) slots_[kept] = std::move(slots_[i]);
        ++kept;
    }
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(kept), slots_.end());
    emptySlots_ = 0;
    shown_ = 0;
    try {
        const size_t n = slots_.size();
        tree_.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            if (slots_[i]->info.id == 0) continue;
            tree_[i] = 1;
            ++shown_;
        }
        // Each node adds its sum to the node that covers it next: the whole tree in linear time.
        for (size_t node = 1; node <= n; ++node) {
            const size_t parent = node + LowBit(node);
            if (parent <= n) tree_[parent - 1] += tree_[node - 1];
        }
    } catch (...) {
        valid_ = false;
    }
}

long long PlayerRecords::ShownBefore(size_t end) const {
    long long sum = 0;
    for (size_t node = end; node > 0; node -= LowBit(node))
        sum += tree_[node - 1];
    return sum;
}

void PlayerRecords::AddShown(size_t slot, int delta) {
    for (size_t node = slot + 1; node <= tree_.size(); node += LowBit(node))
        tree_[node - 1] += delta;
}
