// The least a removal can cost on this machine, as a yardstick for the list's own removal: the same
// records (one allocation each, with their three texts) and the same index by id, filled in the same
// order, and per removal only a lookup, the cell erased and the record freed with its texts. The
// list's own bookkeeping (its slots, the shown counts, compaction) is left out.
#pragma once

#include <benchmark/benchmark.h>

// Removes players records in the removal benchmarks' random order, right after the fill.
void RemovalFloor(benchmark::State& state, int players);
