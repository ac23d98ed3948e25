// The summary printed after the benchmark table: ratios of figures measured in this same process
// (ours / floor, peer / ours), exact allocation counts per operation, host calls per frame, the growth
// tables and the machine's core count.
#pragma once

#include <string>

// Counts allocations (a pass of its own, untimed) and puts them together with the captured runs;
// processors says where the benchmarks ran (empty: wherever the scheduler put them).
std::string BuildSummary(const std::string& processors);
