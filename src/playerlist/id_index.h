// IdIndex: the player records' index by id, in one contiguous array (open addressing with linear
// probing, at most half full, removals shift the cells behind back instead of leaving tombstones).
// A lookup or a removal usually touches one cache line, where a node-based map touches several spread
// over the heap: on large rooms this is most of what a removal in a random order costs.
//
// Each cell holds an id, the first record that carries it and how many records do (a swap handler can
// give two records one id). Growing allocates: it throws std::bad_alloc, and the index is then as it
// was before the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PlayerEntry;

class IdIndex {
public:
    struct Cell {
        int id;
        int count;          // records with the id; 0: the cell is free
        PlayerEntry* first; // the first record with the id
    };

    // The cell of id, or null. The pointer holds until the next Add, Erase or Reset.
    const Cell* Find(int id) const;
    Cell* Find(int id) { return const_cast<Cell*>(static_cast<const IdIndex&>(*this).Find(id)); }
    // Counts one more record with id; first is kept when the id is there already, else set to entry.
    void Add(int id, PlayerEntry* entry);
    // Frees a cell that Find returned.
    void Erase(Cell* cell);
    // Empties the index, with room for ids ids without growing.
    void Reset(size_t ids);
    // Empties the index and frees its memory (does not allocate).
    void Release();

private:
    size_t Home(int id) const {
        uint32_t mix = static_cast<uint32_t>(id) * 0x9E3779B1u;
        mix ^= mix >> 16;
        return mix & (cells_.size() - 1);
    }
    // Puts a cell known to be absent into a table with a free cell.
    void Place(const Cell& cell);

    std::vector<Cell> cells_; // a power of two in size, or empty
    size_t used_ = 0;
};
