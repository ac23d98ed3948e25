// Timed batches and what the summary takes from them: the median and mean per operation and the
// spread (interquartile range over the median).
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

class Series {
public:
    // Times one batch of ops operations done by work.
    template <class Work> void Time(long ops, Work work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        Add(std::chrono::duration<double, std::nano>(end - start).count(), ops);
    }
    void Add(double ns, long ops) {
        perOp_.push_back(ns / static_cast<double>(ops));
        totalNs_ += ns;
        totalOps_ += static_cast<double>(ops);
    }
    double Mean() const { return totalOps_ > 0 ? totalNs_ / totalOps_ : 0; }
    double Median() const { return Quantile(0.5); }
    // Interquartile range over the median, in percent.
    double SpreadPercent() const {
        const double m = Median();
        return m > 0 ? 100 * (Quantile(0.75) - Quantile(0.25)) / m : 0;
    }
    int Batches() const { return static_cast<int>(perOp_.size()); }

private:
    double Quantile(double q) const {
        if (perOp_.empty()) return 0;
        std::vector<double> v = perOp_;
        std::sort(v.begin(), v.end());
        const double at = q * static_cast<double>(v.size() - 1);
        const size_t lo = static_cast<size_t>(at);
        const size_t hi = std::min(lo + 1, v.size() - 1);
        return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
    }

    std::vector<double> perOp_;
    double totalNs_ = 0, totalOps_ = 0;
};
