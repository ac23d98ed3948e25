// Line benchmarks: SetText + Parse (which wraps and lays out) of the representative lines at widths
// 40 and 300, each against the floor (copying the bytes and one memchr pass over them), the peer parsing
// the same texts in its own markup, and parse cost against line length.
#include "bench_lines.h"

#include <benchmark/benchmark.h>
#include <pango/pango.h>

#include <chrono>
#include <cstring>
#include <string>

#include "bench_texts.h"
#include "richtext/rich_line.h"

int CountRuns(const CRichLine& line) {
    int n = 0;
    for (const RichSegment* run = line.FirstSegment(); run; run = run->next)
        ++n;
    return n;
}

namespace {

inline void ParseOnce(CRichLine& line, const std::string& text, int flags, int width) {
    line.SetText(text.c_str());
    line.Parse(flags, width);
    benchmark::DoNotOptimize(line.GetRowCount());
}

// The floor for a text: a copy of its n bytes into copy and one memchr pass over them.
inline void FloorOnce(char* copy, const std::string& text, size_t n) {
    std::memcpy(copy, text.data(), n);
    benchmark::ClobberMemory();
    benchmark::DoNotOptimize(std::memchr(copy, '\x01', n)); // a byte no line holds: one whole pass
}

void Ours(benchmark::State& state, const std::string& text, int flags, int width) {
    CRichLine line;
    for (auto _ : state)
        ParseOnce(line, text, flags, width);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["runs"] = CountRuns(line);
    state.counters["rows"] = line.GetRowCount();
}

// Ours and the floor on the same line in alternating batches, each batch timed on its own. The machine's
// speed drifts while the program runs; alternating lets the drift reach both sides of the ratio alike,
// where two benchmarks run one after the other each catch a moment of their own. An iteration is one
// batch of each; the counters give ours and the floor per line and the ratio of the two.
void OursAgainstFloor(benchmark::State& state, const std::string& text, int flags, int width) {
    using Clock = std::chrono::steady_clock;
    enum : int { Batch = 128 }; // long enough that reading the clock costs under 1% of a floor batch
    CRichLine line;
    char copy[512];
    const size_t n = text.size() < sizeof copy ? text.size() : sizeof copy; // the lines are at most 253 bytes
    Clock::duration ours{}, floor{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int k = 0; k < Batch; ++k)
            ParseOnce(line, text, flags, width);
        const Clock::time_point middle = Clock::now();
        for (int k = 0; k < Batch; ++k)
            FloorOnce(copy, text, n);
        const Clock::time_point end = Clock::now();
        ours += middle - start;
        floor += end - middle;
    }
    const double lines = static_cast<double>(state.iterations()) * Batch;
    const auto perLine = [&](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count() / lines; };
    state.counters["runs"] = CountRuns(line);
    state.counters["rows"] = line.GetRowCount();
    state.counters["ours_ns"] = perLine(ours);
    state.counters["floor_ns"] = perLine(floor);
    state.counters["ours_per_floor"] =
        floor.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(floor.count()) : 0;
}

bool PeerParse(const std::string& markup) {
    PangoAttrList* attrs = nullptr;
    char* text = nullptr;
    GError* error = nullptr;
    const gboolean ok =
        pango_parse_markup(markup.c_str(), static_cast<int>(markup.size()), 0, &attrs, &text, nullptr, &error);
    if (attrs) pango_attr_list_unref(attrs);
    g_free(text);
    if (error) g_error_free(error);
    return ok != 0;
}

void Peer(benchmark::State& state, const std::string& markup) {
    if (markup.empty() || !PeerParse(markup)) {
        state.SkipWithError("the peer rejects the markup");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PeerParse(markup));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(markup.size()));
}

} // namespace

const int GrowthLengths[GrowthLengthCount] = {16, 32, 64, 128, 253};

void RegisterLineBenchmarks() {
    for (const LineSample& s : LineSamples()) {
        for (int width : {40, 300}) {
            const std::string name = std::string("Line/ours_floor/") + s.key + "/w" + std::to_string(width);
            benchmark::RegisterBenchmark(name.c_str(), OursAgainstFloor, s.markup, s.flags, width);
        }
        benchmark::RegisterBenchmark((std::string("Line/peer/") + s.key).c_str(), Peer, s.peerMarkup);
    }
    for (int length : GrowthLengths) {
        const std::string text = GrowthText(length);
        benchmark::RegisterBenchmark(("Growth/parse/" + std::to_string(length)).c_str(), Ours, text, 7, 40);
    }
}
