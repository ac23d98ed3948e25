// Line benchmarks: SetText + Parse (which wraps and lays out) of the representative lines at widths
// 40 and 300, the floor (copying the bytes and one memchr pass over them), the peer parsing the same
// texts in its own markup, and parse cost against line length.
#include "bench_lines.h"

#include <benchmark/benchmark.h>
#include <pango/pango.h>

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

void Ours(benchmark::State& state, const std::string& text, int flags, int width) {
    CRichLine line;
    for (auto _ : state) {
        line.SetText(text.c_str());
        line.Parse(flags, width);
        benchmark::DoNotOptimize(line.GetRowCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["runs"] = CountRuns(line);
    state.counters["rows"] = line.GetRowCount();
}

void Floor(benchmark::State& state, const std::string& text) {
    char copy[512];
    const size_t n = text.size() < sizeof copy ? text.size() : sizeof copy; // the lines are at most 253 bytes
    for (auto _ : state) {
        std::memcpy(copy, text.data(), n);
        benchmark::ClobberMemory();
        benchmark::DoNotOptimize(std::memchr(copy, '\x01', n)); // a byte no line holds: one whole pass
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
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
            const std::string name = std::string("Line/ours/") + s.key + "/w" + std::to_string(width);
            benchmark::RegisterBenchmark(name.c_str(), Ours, s.markup, s.flags, width);
        }
        benchmark::RegisterBenchmark((std::string("Line/floor/") + s.key).c_str(), Floor, s.markup);
        benchmark::RegisterBenchmark((std::string("Line/peer/") + s.key).c_str(), Peer, s.peerMarkup);
    }
    for (int length : GrowthLengths) {
        const std::string text = GrowthText(length);
        benchmark::RegisterBenchmark(("Growth/parse/" + std::to_string(length)).c_str(), Ours, text, 7, 40);
    }
}
