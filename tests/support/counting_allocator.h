// Counts heap allocations made through operator new, aligned ones too (the programs replace the global allocation
// functions). Count exactly what a piece of code allocates:
//     AllocationCounter counter;  ... code ...;  EXPECT_EQ(counter.Count(), 0);
#pragma once

long long AllocationsSoFar();

class AllocationCounter {
public:
    AllocationCounter() : start_(AllocationsSoFar()) {}
    long long Count() const { return AllocationsSoFar() - start_; }

private:
    long long start_;
};
