// Sides of a comparison run in alternating batches inside one benchmark, each batch timed on its own.
// The machine's speed drifts while the program runs; alternating lets the drift reach every side of a
// ratio alike, where benchmarks run one after the other each catch a moment of their own.
#pragma once

#include <chrono>

template <int Sides> class AlternatingBatches {
public:
    // Runs one batch of side and adds its time to the side's.
    template <typename Batch> void Time(int side, Batch batch) {
        const Clock::time_point start = Clock::now();
        batch();
        spent_[side] += Clock::now() - start;
    }
    // The side's time so far, in ns, over units (the operations its batches made).
    double NsPer(int side, double units) const {
        return units > 0 ? std::chrono::duration<double, std::nano>(spent_[side]).count() / units : 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration spent_[Sides] = {};
};
