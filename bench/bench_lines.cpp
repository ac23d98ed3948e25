// Line benchmarks: SetText + Parse (which wraps and lays out) of the representative lines at widths
// 40 and 300, at width 40 beside the peer parsing the same texts in its own markup (for information);
// and parse cost against line length.
#include "bench_lines.h"

#include <benchmark/benchmark.h>
#include <pango/pango.h>

#include <string>

#include "bench_batches.h"
#include "bench_register.h"
#include "bench_texts.h"
#include "richtext/rich_line.h"

int CountRuns(const CRichLine& line) { return line.RunCount(); }

namespace {

inline void ParseOnce(CRichLine& line, const std::string& text, int flags, int width) {
    line.SetText(text.c_str());
    line.Parse(flags, width);
    benchmark::DoNotOptimize(line.GetRowCount());
}

void Ours(benchmark::State& state, const std::string& text, int flags, int width) {
    CRichLine line;
    for (auto _ : state)
        ParseOnce(line, text, flags, width);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["runs"] = CountRuns(line);
    state.counters["rows"] = line.GetRowCount();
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

// Ours and (at width 40) the peer on the same line in alternating batches (bench_batches.h). An
// iteration is one batch of each; the counters give each per line, ours per byte and the ratio.
void Compare(benchmark::State& state, const LineSample& sample, int width) {
    // Long enough that reading the clock costs under 1% of a batch; the peer takes some 30 times as
    // long as ours, so fewer of its parses make a batch as long.
    enum : int { Batch = 128, PeerBatch = 4 };
    enum : int { OursSide, PeerSide };
    const std::string& text = sample.markup;
    const bool withPeer = width == 40 && !sample.peerMarkup.empty() && PeerParse(sample.peerMarkup);
    CRichLine line;
    AlternatingBatches<2> batches;
    for (auto _ : state) {
        batches.Time(OursSide, [&] {
            for (int k = 0; k < Batch; ++k)
                ParseOnce(line, text, sample.flags, width);
        });
        if (withPeer)
            batches.Time(PeerSide, [&] {
                for (int k = 0; k < PeerBatch; ++k)
                    benchmark::DoNotOptimize(PeerParse(sample.peerMarkup));
            });
    }
    const double iterations = static_cast<double>(state.iterations());
    const double ours = batches.NsPer(OursSide, iterations * Batch);
    state.counters["runs"] = CountRuns(line);
    state.counters["rows"] = line.GetRowCount();
    state.counters["ours_ns"] = ours;
    state.counters["ours_ns_per_byte"] = text.empty() ? 0 : ours / static_cast<double>(text.size());
    if (withPeer) {
        const double peer = batches.NsPer(PeerSide, iterations * PeerBatch);
        state.counters["peer_ns"] = peer;
        state.counters["peer_per_ours"] = ours > 0 ? peer / ours : 0;
    }
}

} // namespace

const int GrowthLengths[GrowthLengthCount] = {16, 32, 64, 128, 253};

void RegisterLineBenchmarks() {
    for (const LineSample& s : LineSamples()) {
        for (int width : {40, 300}) {
            const std::string name = std::string("Line/compare/") + s.key + "/w" + std::to_string(width);
            Register(name, Compare, s, width);
        }
    }
    for (int length : GrowthLengths) {
        const std::string text = GrowthText(length);
        Register("Growth/parse/" + std::to_string(length), Ours, text, 7, 40);
    }
}
