#include "bench_results.h"

namespace {
std::map<std::string, MeasuredRun>& Runs() {
    static std::map<std::string, MeasuredRun> runs;
    return runs;
}
} // namespace

void CapturingReporter::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
        MeasuredRun m;
        m.iterations = static_cast<double>(run.iterations);
        m.nsPerIteration = run.real_accumulated_time * 1e9 / m.iterations;
        for (const auto& counter : run.counters)
            m.counters[counter.first] = counter.second.value;
        Runs()[run.run_name.function_name] = m;
    }
}

const MeasuredRun* FindRun(const std::string& name) {
    const auto it = Runs().find(name);
    return it == Runs().end() ? nullptr : &it->second;
}
