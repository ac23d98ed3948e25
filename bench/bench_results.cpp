/*
 * Keeps each benchmark's iteration runs while the console table is printed, and answers name
 * lookups with medians over them. The reporter appends a run to its benchmark's list and its name
 * to a global capture order; a count taken from that order lets a caller later drop what came
 * after it. Medians are worked out on first lookup and cached until that benchmark's runs change.
 */
#include "bench_results.h"

#include <algorithm>
#include <vector>

namespace {
std::map<std::string, std::vector<MeasuredRun>>& Runs() {
    static std::map<std::string, std::vector<MeasuredRun>> runs;
    return runs;
}
// The names of the captured runs in the order they came.
std::vector<std::string>& CaptureOrder() {
    static std::vector<std::string> order;
    return order;
}
std::map<std::string, MeasuredRun>& Medians() {
    static std::map<std::string, MeasuredRun> medians;
    return medians;
}

} // namespace

// The library calls this for each RunSpecifiedBenchmarks, so the header is printed on the first
// call only; returning true lets the benchmarks go on.
bool CapturingReporter::ReportContext(const Context& context) {
    if (contextShown_) return true;
    contextShown_ = true;
    Context wide(context);
    if (wide.name_field_width < nameWidth_) wide.name_field_width = nameWidth_;
    return benchmark::ConsoleReporter::ReportContext(wide);
}

void CapturingReporter::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Skips the library's aggregate rows, which would count as extra repetitions, and runs
        // without iterations, which would divide by zero below.
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
        MeasuredRun m;
        m.iterations = static_cast<double>(run.iterations);
        // Seconds over all iterations become ns for one: 0.1 s over 1000 iterations gives 100000.
        m.nsPerIteration = run.real_accumulated_time * 1e9 / m.iterations;
        for (const auto& counter : run.counters)
            m.counters[counter.first] = counter.second.value;
        Runs()[run.run_name.function_name].push_back(m);
        CaptureOrder().push_back(run.run_name.function_name);
        Medians().erase(run.run_name.function_name);
    }
}

// The pointer holds until a run of the same name is added or forgotten, which erases the cached
// median.
const MeasuredRun* FindRun(const std::string& name) {
    const auto known = Medians().find(name);
    if (known != Medians().end()) return &known->second;
    const auto it = Runs().find(name);
    if (it == Runs().end() || it->second.empty()) return nullptr;
    // The median of the repetitions, figure by figure.
    const std::vector<MeasuredRun>& all = it->second;
    MeasuredRun median;
    std::vector<double> values;
    for (const MeasuredRun& m : all)
        values.push_back(m.nsPerIteration);
    median.nsPerIteration = Median(values);
    values.clear();
    for (const MeasuredRun& m : all)
        values.push_back(m.iterations);
    median.iterations = Median(values);
    for (const auto& counter : all.front().counters) {
        values.clear();
        for (const MeasuredRun& m : all) {
            const auto c = m.counters.find(counter.first);
            if (c != m.counters.end()) values.push_back(c->second);
        }
        median.counters[counter.first] = Median(values);
    }
    return &Medians().emplace(name, median).first->second;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // 1, 2, 3, 10 give 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

size_t CapturedRuns() { return CaptureOrder().size(); }

void ForgetRunsAfter(size_t count) {
    while (CaptureOrder().size() > count) {
        // A reference into the last element, so pop_back must come last.
        const std::string& name = CaptureOrder().back();
        const auto runs = Runs().find(name);
        if (runs != Runs().end() && !runs->second.empty()) runs->second.pop_back();
        Medians().erase(name);
        CaptureOrder().pop_back();
    }
}

int RepetitionsOf(const std::string& name) {
    const auto it = Runs().find(name);
    return it == Runs().end() ? 0 : static_cast<int>(it->second.size());
}
