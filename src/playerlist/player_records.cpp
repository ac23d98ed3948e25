#include "playerlist/player_records.h"

namespace {

const size_t WordBits = 64;                          // slots per word of shown bits
const size_t GroupWordCount = 64;                    // words per group count
const size_t GroupSlots = WordBits * GroupWordCount; // slots per group count

// The set bits of word.
int CountBits(uint64_t word) {
    word = word - ((word >> 1) & 0x5555555555555555u);
    word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((word * 0x0101010101010101u) >> 56);
}

// The position of set bit number k (0 = the lowest) of word; WordBits when word has k or fewer.
size_t NthSetBit(uint64_t word, long long k) {
    // Skips whole bytes first, then single bits.
    size_t at = 0;
    for (int inByte; at < WordBits && (inByte = CountBits(word & 0xFF)) <= k; word >>= 8, at += 8)
        k -= inByte;
    for (; at < WordBits; word >>= 1, ++at)
        if ((word & 1) != 0 && k-- == 0) return at;
    return WordBits;
}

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
    // The group, then the word, that holds shown record k (over the counts); then its bit.
    size_t group = 0;
    long long wanted = k;
    while (group < groupShown_.size() && groupShown_[group] <= wanted)
        wanted -= groupShown_[group++];
    size_t word = group * GroupWordCount;
    while (word < wordShown_.size() && wordShown_[word] <= wanted)
        wanted -= wordShown_[word++];
    // The counts always hold record k; the bounds only keep a walk inside the arrays.
    if (word >= wordShown_.size()) return nullptr;
    const size_t slot = word * WordBits + NthSetBit(shownBits_[word], wanted);
    return slot < slots_.size() ? slots_[slot].get() : nullptr;
}

PlayerEntry* PlayerRecords::ShownAfter(const PlayerEntry& previous, long long k) const {
    for (size_t i = previous.slot + 1; i < slots_.size(); ++i) {
        if (IsShown(i)) return slots_[i].get();
        // A gap (removed or hidden records): the counts find the record without walking it.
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
        if (slot % WordBits == 0) {
            shownBits_.push_back(0);
            wordShown_.push_back(0);
        }
        if (slot % GroupSlots == 0) groupShown_.push_back(0);
        index_.Add(added->info.id, added);
        MarkShown(slot);
    } catch (...) {
        valid_ = false;
    }
    return added;
}

void PlayerRecords::Remove(PlayerEntry* entry) {
    const size_t slot = entry->slot;
    const int id = entry->info.id;
    std::unique_ptr<PlayerEntry> gone = std::move(slots_[slot]); // freed on return, unless retired
    ++emptySlots_;
    if (Trusted()) {
        if (id != 0) MarkHidden(slot);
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
    if (writers_ != 0) {
        Retire(gone);
        return; // compacted when the writes close
    }
    if (!valid_)
        Rebuild();
    else if (emptySlots_ > slots_.size() - emptySlots_)
        Compact();
}

void PlayerRecords::Clear() {
    if (writers_ != 0)
        for (std::unique_ptr<PlayerEntry>& entry : slots_)
            if (entry) Retire(entry);
    slots_.clear();
    Rebuild();
}

void PlayerRecords::Retire(std::unique_ptr<PlayerEntry>& entry) {
    try {
        retired_.push_back(std::move(entry)); // leaves entry as it was when it throws
    } catch (...) {
    }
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
        shownBits_.assign((slots_.size() + WordBits - 1) / WordBits, 0);
        wordShown_.assign(shownBits_.size(), 0);
        groupShown_.assign((slots_.size() + GroupSlots - 1) / GroupSlots, 0);
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i]->info.id != 0) MarkShown(i);
    } catch (...) {
        valid_ = false;
    }
}

void PlayerRecords::MarkShown(size_t slot) {
    shownBits_[slot / WordBits] |= uint64_t{1} << (slot % WordBits);
    ++wordShown_[slot / WordBits];
    ++groupShown_[slot / GroupSlots];
    ++shown_;
}

void PlayerRecords::MarkHidden(size_t slot) {
    shownBits_[slot / WordBits] &= ~(uint64_t{1} << (slot % WordBits));
    --wordShown_[slot / WordBits];
    --groupShown_[slot / GroupSlots];
    --shown_;
}
