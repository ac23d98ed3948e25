// Exact counts of heap allocations made through operator new in this program: the benchmark binary
// replaces the global allocation functions, so every new, new[] and nothrow new is counted.
//     const long long before = AllocationsSoFar();  ... code ...;  AllocationsSoFar() - before
#pragma once

long long AllocationsSoFar();
