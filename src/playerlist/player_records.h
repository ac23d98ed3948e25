// PlayerRecords: the list's stored players in the order they were first added, each in its own
// allocation (the swap handler's pointers stay valid while the sequence changes), with what makes the
// list's questions cheap on large rooms:
//
//   - removal leaves an empty slot behind, so later records do not move; the slots are compacted once
//     empty ones outnumber the records (amortised constant time per removal);
//   - a bit per slot marks the shown records (those whose id is not 0), with counts of them per word of
//     64 slots and per group of 64 words: the k-th shown record is found over the groups' counts, the
//     words' counts of one group and the bits of one word. A removal clears one bit and lowers two
//     counts, with no loop and no branch on what it reads, so that on large rooms the next removal's
//     reads start while this one's are still under way;
//   - an index gives the first record of each id (id 0 included) and how many records carry it, so
//     that ids a swap handler made twice still find the first of them, and the next once it goes.
//
// Only a swap handler changes ids (it holds writable pointers to two records). While one runs
// (OpenWrites .. CloseWrites) the index and the counts may be stale, so every question walks the slots;
// the last CloseWrites makes both again. Records removed meanwhile (by RemovePlayer or Clear from the
// handler) are kept until then, so that the handler's pointers never dangle. Memory that runs out for them also leaves
// the walks in charge until the next rebuild.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "playerlist/id_index.h"
#include "roompanels/cstring.h"
#include "roompanels/player_info.h"

// One stored player: the host's whole record, and the texts its row shows, made when the record
// changes so that painting only takes references to shared strings. The source values are kept beside
// the texts: the swap handler receives writable pointers to the records and may change them.
struct PlayerEntry {
    PlayerInfo info;
    char shownName[sizeof(PlayerInfo::name)];
    int shownScore;
    int shownExtra;
    bool textsMade;
    // The list's checkEpoch when the texts and the title were last checked against the record and the
    // rank table; any other value sends the entry's next row through a check.
    unsigned checkedEpoch;
    CString nameText;
    CString scoreText;
    CString extraText;
    CString titleText; // the rank title of the score as last checked (empty while the table is not loaded)
    size_t slot;       // where the entry stands among the slots (kept by PlayerRecords)
};

class PlayerRecords {
public:
    PlayerRecords() = default;
    PlayerRecords(const PlayerRecords&) = delete;
    PlayerRecords& operator=(const PlayerRecords&) = delete;

    // The first record with this id (0 finds the first hidden record), or null.
    PlayerEntry* Find(int id) const;
    // The shown record numbered k (0 = the first), or null when fewer are shown.
    PlayerEntry* ShownAt(long long k) const;
    // The shown record after previous, which is shown record k - 1; null when there is none.
    PlayerEntry* ShownAfter(const PlayerEntry& previous, long long k) const;
    long long ShownCount() const;

    // Appends a record with an id not stored yet (never 0); null when memory ran out (entry is then
    // freed).
    PlayerEntry* Append(std::unique_ptr<PlayerEntry> entry);
    // Frees a stored record; the records behind it keep their order.
    void Remove(PlayerEntry* entry);
    // Frees every record.
    void Clear();

    // A swap handler is about to run / has returned: ids may change in between.
    void OpenWrites() { ++writers_; }
    void CloseWrites() {
        if (--writers_ != 0) return;
        Rebuild();
        retired_.clear();
    }

private:
    bool Trusted() const { return valid_ && writers_ == 0; }
    bool IsShown(size_t slot) const { return slots_[slot] && slots_[slot]->info.id != 0; }
    // Compacts the slots and makes the index and the counts from the records.
    void Rebuild();
    // Compacts the slots and makes the bits and counts (the index names records, which do not move).
    void Compact();
    // Keeps a record removed while a swap handler runs, until the writes close (freed at once when
    // memory runs out for it).
    void Retire(std::unique_ptr<PlayerEntry>& entry);
    // Marks a slot shown or not, and counts it (its word and its group must exist).
    void MarkShown(size_t slot);
    void MarkHidden(size_t slot);

    std::vector<std::unique_ptr<PlayerEntry>> slots_; // null: a removed record's place, until compacted
    size_t emptySlots_ = 0;
    std::vector<uint64_t> shownBits_; // bit s % 64 of word s / 64: slot s holds a shown record
    std::vector<uint8_t> wordShown_;  // shown records per word
    std::vector<int> groupShown_;     // shown records per group of 64 words
    long long shown_ = 0;             // shown records, while the counts are trusted
    IdIndex index_;                   // by id, while trusted
    bool valid_ = true;               // index_, the bits and the counts match the slots (memory did not run out)
    int writers_ = 0;                 // swap handler calls under way
    std::vector<std::unique_ptr<PlayerEntry>> retired_; // removed while writers_ != 0
};
