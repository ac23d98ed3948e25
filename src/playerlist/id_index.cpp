#include "playerlist/id_index.h"

#include <utility>

namespace {

// The smallest power of two that keeps ids ids at most half the cells (16 at least).
size_t CellsFor(size_t ids) {
    size_t cells = 16;
    while (cells / 2 < ids)
        cells <<= 1;
    return cells;
}

} // namespace

const IdIndex::Cell* IdIndex::Find(int id) const {
    if (cells_.empty()) return nullptr;
    const size_t mask = cells_.size() - 1;
    for (size_t i = Home(id);; i = (i + 1) & mask) {
        const Cell& cell = cells_[i];
        if (cell.count == 0) return nullptr;
        if (cell.id == id) return &cell;
    }
}

void IdIndex::Add(int id, PlayerEntry* entry) {
    if (Cell* cell = Find(id)) {
        ++cell->count;
        return;
    }
    if (cells_.empty() || (used_ + 1) > cells_.size() / 2) {
        // Grows into a new array first: a failed allocation leaves this one as it was.
        std::vector<Cell> grown(CellsFor(used_ + 1), Cell{0, 0, nullptr});
        std::swap(cells_, grown);
        for (const Cell& cell : grown)
            if (cell.count != 0) Place(cell);
    }
    Place(Cell{id, 1, entry});
    ++used_;
}

void IdIndex::Erase(Cell* cell) {
    const size_t mask = cells_.size() - 1;
    size_t hole = static_cast<size_t>(cell - cells_.data());
    // Moves back each cell of the run behind the hole whose home is not between the hole and itself,
    // so that every id stays reachable from its home without crossing a free cell.
    for (size_t i = (hole + 1) & mask; cells_[i].count != 0; i = (i + 1) & mask) {
        const size_t home = Home(cells_[i].id);
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            cells_[hole] = cells_[i];
            hole = i;
        }
    }
    cells_[hole].count = 0;
    --used_;
}

void IdIndex::Reset(size_t ids) {
    const size_t cells = CellsFor(ids);
    if (cells_.size() == cells) {
        for (Cell& cell : cells_)
            cell.count = 0;
    } else {
        Release();
        cells_.assign(cells, Cell{0, 0, nullptr});
    }
    used_ = 0;
}

void IdIndex::Release() {
    std::vector<Cell>().swap(cells_);
    used_ = 0;
}

void IdIndex::Place(const Cell& cell) {
    const size_t mask = cells_.size() - 1;
    size_t i = Home(cell.id);
    while (cells_[i].count != 0)
        i = (i + 1) & mask;
    cells_[i] = cell;
}
