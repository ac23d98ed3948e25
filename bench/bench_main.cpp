// The benchmark program: the Google Benchmark table, then the summary, printed and written to a file
// (--summary=PATH, default bench-summary.txt; --no-summary skips it, for profiling one benchmark). Without
// --benchmark_min_time each benchmark runs for 0.1 s, which keeps the whole run short; without
// --benchmark_repetitions each runs three times, and the summary takes the median of the three, so that
// a moment of load on the machine moves no figure. The repetitions run in passes over all benchmarks
// (each pass runs every benchmark once), so that the repetitions of one benchmark are spread over the
// whole run. Before each run the program moves to the processor that is quietest at that moment
// (bench_processor.h), and a run whose processor was busy at its start or end is timed again.
// --processor=any leaves the choice to the scheduler and --processor=N keeps the program on processor
// N. With --benchmark_filter the benchmarks chosen run in the library's own single pass, repetitions in
// a row, on the processor picked before it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench_frame_share.h"
#include "bench_goals.h"
#include "bench_lines.h"
#include "bench_panels.h"
#include "bench_processor.h"
#include "bench_register.h"
#include "bench_results.h"
#include "bench_room.h"
#include "bench_scale.h"
#include "bench_stream.h"
#include "bench_summary.h"

namespace {

// A regular expression that matches name and nothing else.
std::string OnlyName(const std::string& name) {
    std::string pattern = "^";
    for (char c : name) {
        if (std::strchr(".^$|()[]{}*+?\\", c)) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

// Timings of one run of a benchmark, and the pause before timing it again: the other guests' bursts
// seen here last from a tenth of a second to a few seconds.
enum : int { MaxAttempts = 4, RetryPauseMs = 100 };

// One run of the benchmark registered as name. A run whose processor was busy at its start or end is
// timed again after a pause, on the processor then quietest, a few times at most; the last timing
// counts whatever the processor did.
void RunOnce(const std::string& name, ProcessorPicker& processors, CapturingReporter& reporter) {
    for (int attempt = 1;; ++attempt) {
        const size_t before = CapturedRuns();
        processors.Pick();
        benchmark::RunSpecifiedBenchmarks(&reporter, OnlyName(name));
        if (attempt == MaxAttempts || processors.RunWasQuiet()) return;
        ForgetRunsAfter(before);
        processors.NoteRepeated();
        std::printf("  timed again, %s\n", processors.BusyNote().c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(RetryPauseMs));
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string summaryPath = "bench-summary.txt";
    std::string processorMode = "quietest";
    std::vector<char*> args;
    bool minTimeGiven = false;
    int repetitions = 3;
    bool onePass = false; // a filter or a listing: the library's own single pass
    bool summaryWanted = true;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], "--processor=", 12) == 0) {
            processorMode = argv[i] + 12;
            continue;
        }
        if (i > 0 && std::strncmp(argv[i], "--summary=", 10) == 0) {
            summaryPath = argv[i] + 10;
            continue;
        }
        if (i > 0 && std::strcmp(argv[i], "--no-summary") == 0) {
            summaryWanted = false;
            continue;
        }
        if (std::strncmp(argv[i], "--benchmark_min_time", 20) == 0) minTimeGiven = true;
        if (std::strncmp(argv[i], "--benchmark_repetitions=", 24) == 0) {
            repetitions = std::atoi(argv[i] + 24);
            continue;
        }
        if (std::strncmp(argv[i], "--benchmark_filter", 18) == 0 || std::strncmp(argv[i], "--benchmark_list", 16) == 0)
            onePass = true;
        args.push_back(argv[i]);
    }
    if (repetitions < 1) repetitions = 1;
    static char defaultMinTime[] = "--benchmark_min_time=0.1";
    // One pass: the library repeats each benchmark; passes: each pass runs each benchmark once.
    std::string repetitionsArg = "--benchmark_repetitions=" + std::to_string(onePass ? repetitions : 1);
    if (!minTimeGiven) args.insert(args.begin() + 1, defaultMinTime);
    args.insert(args.begin() + 1, &repetitionsArg[0]);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    ProcessorPicker processors(processorMode);
    if (!processors.Valid()) {
        std::fprintf(stderr, "--processor: quietest, any or the number of a processor this program may use\n");
        return 1;
    }
    RegisterStreamBenchmarks();
    RegisterFrameShareBenchmarks();
    RegisterLineBenchmarks();
    RegisterPanelBenchmarks();
    RegisterScaleBenchmarks();
    size_t nameWidth = 0;
    for (const std::string& name : RegisteredNames())
        nameWidth = std::max(nameWidth, name.size() + 7);      // room for "_median" and "_stddev"
    CapturingReporter reporter(nameWidth, OutputIsTerminal()); // colour codes only on a terminal
    if (onePass) {
        processors.Pick();
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        for (int pass = 0; pass < repetitions; ++pass) {
            for (const std::string& name : RegisteredNames())
                RunOnce(name, processors, reporter);
        }
    }

    if (summaryWanted) {
        const std::string summary = BuildSummary(processors.Describe());
        std::fputs((OutputIsTerminal() ? ColourGoals(summary) : summary).c_str(), stdout);
        if (std::FILE* f = std::fopen(summaryPath.c_str(), "w")) {
            std::fputs(summary.c_str(), f);
            std::fclose(f);
            std::printf("summary written to %s\n", summaryPath.c_str());
        }
    }
    DestroyRoom();
    benchmark::Shutdown();
    return 0;
}
