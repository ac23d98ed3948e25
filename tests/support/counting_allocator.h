// Counts heap allocations made through operator new, aligned ones too (the programs replace the global allocation
// functions). Count exactly what a piece of code allocates:
//     AllocationCounter counter;  ... code ...;  EXPECT_EQ(counter.Count(), 0);
// Frees and the bytes live on the heap are kept too (the benchmarks' memory figures); the bytes are the
// blocks' usable sizes as the C runtime reports them, which include its rounding up.
#pragma once

long long AllocationsSoFar();
// Blocks handed back through operator delete (null pointers not counted).
long long FreesSoFar();
// Usable bytes of the blocks allocated through operator new and not yet freed.
long long LiveHeapBytes();

class AllocationCounter {
public:
    AllocationCounter() : start_(AllocationsSoFar()) {}
    long long Count() const { return AllocationsSoFar() - start_; }

private:
    long long start_;
};
