// What the benchmark table measured, kept for the summary: every reported run by name, so the summary
// can set figures of the same process side by side.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

struct MeasuredRun {
    double nsPerIteration = 0; // real time per iteration
    double iterations = 0;
    std::map<std::string, double> counters; // user counters as reported
};

// The console table as usual, and every iteration run (not aggregates, not errors) remembered: with
// --benchmark_repetitions each repetition is one run. The program may run the benchmarks in several
// passes (one each); the table then shows the machine once and keeps one width for names.
class CapturingReporter : public benchmark::ConsoleReporter {
public:
    // The widest benchmark name the passes will show, aggregates' suffixes included; colour codes or not.
    explicit CapturingReporter(size_t nameWidth = 0, bool colour = false)
        : benchmark::ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular), nameWidth_(nameWidth) {}
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;

private:
    size_t nameWidth_;
    bool contextShown_ = false;
};

// The run registered under name, the median of its repetitions figure by figure, or null when it did
// not run (filtered out, or failed).
const MeasuredRun* FindRun(const std::string& name);
// The median of values (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);
// How many runs have been captured so far, and forgetting the runs captured after the first count of
// them (a run timed again: only its last timing counts).
size_t CapturedRuns();
void ForgetRunsAfter(size_t count);
// How many repetitions of name ran.
int RepetitionsOf(const std::string& name);
