#include "bench_processor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__linux__)
#include <sched.h>
#endif

#include "bench_results.h"
#include "bench_room.h"
#include "bench_texts.h"

namespace {

enum : int { ProbeBatches = 5, ParsesPerBatch = 50, PaintsPerBatch = 25 };
// A processor counts as quiet while its probe takes at most this much longer than the fastest probe
// seen. On a quiet processor the probe's medians differ by a few percent; next to a busy sibling
// they take half as long again or more.
constexpr double QuietRatio = 1.25;

#if defined(__linux__)
bool RunOn(int processor) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

void RunOnAny(const std::vector<int>& processors) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int p : processors)
        CPU_SET(p, &set);
    sched_setaffinity(0, sizeof set, &set);
}
#endif

} // namespace

ProcessorPicker::ProcessorPicker(const std::string& mode) {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int p = 0; p < CPU_SETSIZE; ++p)
            if (CPU_ISSET(p, &set)) allowed_.push_back(p);
#endif
    if (mode == "quietest") {
        probe_ = allowed_.size() > 1;
    } else if (mode != "any") {
        char* end = nullptr;
        const long p = std::strtol(mode.c_str(), &end, 10);
        valid_ = !mode.empty() && *end == '\0' && std::find(allowed_.begin(), allowed_.end(), p) != allowed_.end();
        if (valid_) fixed_ = static_cast<int>(p);
    }
}

ProcessorPicker::~ProcessorPicker() = default;

// The probe's time on the processor the program runs on: the median of a few batches, each of parses of
// the system line and paints of a chat panel (the two kinds of work the figures time most), after one
// batch that warms the caches up.
double ProcessorPicker::ProbeNs() {
    if (!probeRoom_) {
        for (const LineSample& s : LineSamples())
            if (std::string(s.key) == "system") probeSample_ = &s;
        probeRoom_.reset(new Room());
        probeRoom_->FillHistory(Room::HistoryCapacity);
    }
    if (!probeSample_) return 0;
    double batches[ProbeBatches];
    for (int b = -1; b < ProbeBatches; ++b) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < ParsesPerBatch; ++i) {
            probeLine_.SetText(probeSample_->markup.c_str());
            probeLine_.Parse(probeSample_->flags, 40);
        }
        for (int i = 0; i < PaintsPerBatch && probeRoom_->chat; ++i)
            probeRoom_->chat->Paint(probeRoom_->target);
        const auto end = std::chrono::steady_clock::now();
        if (b >= 0) batches[b] = std::chrono::duration<double, std::nano>(end - start).count();
    }
    std::sort(batches, batches + ProbeBatches);
    return batches[ProbeBatches / 2];
}

int ProcessorPicker::Pick() {
#if defined(__linux__)
    if (fixed_ >= 0) return RunOn(fixed_) ? fixed_ : -1;
    if (!probe_) return -1;
    int best = -1;
    double bestNs = 0, slowestNs = 0;
    for (int p : allowed_) {
        if (!RunOn(p)) continue;
        const double ns = ProbeNs();
        if (best < 0 || ns < bestNs) {
            best = p;
            bestNs = ns;
        }
        slowestNs = std::max(slowestNs, ns);
        NoteProbe(ns);
    }
    if (best < 0 || !RunOn(best)) {
        RunOnAny(allowed_);
        return -1;
    }
    chosen_.push_back(best);
    chosenNs_.push_back(bestNs);
    slowestNs_.push_back(slowestNs);
    return best;
#else
    return -1;
#endif
}

double ProcessorPicker::QuietLimitNs() const { return quietestNs_ * QuietRatio; }

bool ProcessorPicker::RunWasQuiet() {
    if (!probe_ || chosenNs_.empty()) return true;
    afterNs_ = ProbeNs();
    if (afterNs_ <= 0) return true; // no probe to go by
    NoteProbe(afterNs_);
    return chosenNs_.back() <= QuietLimitNs() && afterNs_ <= QuietLimitNs();
}

std::string ProcessorPicker::BusyNote() const {
    if (chosen_.empty()) return std::string();
    char text[160];
    std::snprintf(text, sizeof text, "processor %d: probe %.1f us at the start, %.1f at the end (quiet: up to %.1f)",
                  chosen_.back(), chosenNs_.back() / 1000, afterNs_ / 1000, QuietLimitNs() / 1000);
    return text;
}

std::string ProcessorPicker::Describe() const {
    if (fixed_ >= 0) return "every benchmark ran on processor " + std::to_string(fixed_);
    if (chosen_.empty()) return std::string();
    std::vector<int> distinct = chosen_;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    char text[384];
    std::snprintf(text, sizeof text,
                  "each run of a benchmark ran on the quietest of %zu processors at its start (%zu picks, %zu "
                  "processors chosen); probe medians: %.1f us on the one chosen, %.1f on the slowest; %d runs "
                  "timed again, their processor busy at the start or end (probe over %.1f us)",
                  allowed_.size(), chosen_.size(), distinct.size(), Median(chosenNs_) / 1000, Median(slowestNs_) / 1000,
                  repeated_, QuietLimitNs() / 1000);
    return text;
}
