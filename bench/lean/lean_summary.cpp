/*
 * Turns the measured figures into one text: sections for stream, frames, removal and heap, then
 * the goals. LeanSummary appends to a single string through AddLine and Timing, while a GoalSheet
 * gathers the goals and adds its lines at the end. Per-line figures are matched to LineSamples()
 * by index, so both must be in the same order. Sections that were not measured are left out or
 * replaced by a note.
 */
#include "lean_summary.h"

#include <cmath>

#include "bench_goals.h"
#include "bench_texts.h"

namespace {

// The growth exponent of emptying a list, from the medians per player of the smallest and the largest
// (NaN when not measured: no line, no goal).
double RemovalExponent(const LeanFigures& f) {
    // The medians are per player, so each is multiplied by its player count to get the time for
    // the whole list: 50 ns each over 200 players is 10000 ns. The exponent compares these totals,
    // which is why 1 means linear.
    const double fewest = LeanFigures::RemovalCounts[0], most = LeanFigures::RemovalCounts[1];
    const double ns0 = f.removal[0].Median(), ns1 = f.removal[1].Median();
    if (ns0 <= 0 || ns1 <= 0) return NAN;
    return Exponent(fewest, ns0 * fewest, most, ns1 * most);
}

// The divisor turns nanoseconds into the unit named: 2500 ns with a divisor of 1000 prints as 2.5.
// The spread is a percentage and is not divided.
void Timing(std::string& out, const char* label, const Series& s, double divisor, const char* unit) {
    AddLine(out, "  %-36s median %9.1f  mean %9.1f %s  (spread %4.1f%%, %d batches)\n", label, s.Median() / divisor,
            s.Mean() / divisor, unit, s.SpreadPercent(), s.Batches());
}

} // namespace

std::string LeanSummary(const LeanFigures& f, const std::string& build) {
    std::string out;
    const auto& samples = LineSamples();
    AddLine(out, "\n== roompanels lean benchmark summary (%s) ==\n", build.c_str());
    AddLine(out,
            "timings: batches of %ld lines / %ld frames, rounds of every figure in turn; spread: interquartile\n"
            "  range over the median of the batches\n",
            f.streamBatch, f.frameBatch);
    AddLine(out,
            "Stream (AddMessage into the full 128-slot history, a fixed-seed mix of the %d sample lines, each\n"
            "  slot getting a different line than it held):\n",
            static_cast<int>(samples.size()));
    Timing(out, "stream", f.stream, 1, "ns/line");
    AddLine(out, "Same line (AddMessage of one sample line into slots that held it):\n");
    // Stops at the shorter of the two lists, so neither is read past its end.
    for (size_t k = 0; k < f.sameLine.size() && k < samples.size(); ++k)
        Timing(out, samples[k].key, f.sameLine[k], 1, "ns/line");
    const double same = f.SameLineMean();
    // A zero same-line mean prints a ratio of 0 instead of dividing by zero. A stream mean of 260
    // ns against a same-line mean of 200 ns gives 1.30.
    AddLine(out, "  same-line mean (mean of the %d means) %.1f ns/line; stream mean / same-line mean %.2f\n",
            static_cast<int>(f.sameLine.size()), same, same > 0 ? f.stream.Mean() / same : 0);
    AddLine(out, "Frames (host: a renderer and sink that only count):\n");
    Timing(out, "chat panel (128 lines, 2 ann., 20 rows)", f.chatFrame, 1, "ns/frame");
    Timing(out, "chat panel, no announcements", f.historyFrame, 1, "ns/frame");
    Timing(out, "player list (200 players, 20 rows)", f.listFrame, 1, "ns/frame");
    // Whole-frame times divided by the 20 visible rows: a frame of 400 ns is 20 ns per row.
    AddLine(out,
            "  per row (20 rows): chat %.1f ns (median %.1f), without announcements %.1f ns (median %.1f),\n"
            "  player list %.1f ns (median %.1f)\n",
            f.chatFrame.Mean() / LeanRoom::VisibleRows, f.chatFrame.Median() / LeanRoom::VisibleRows,
            f.historyFrame.Mean() / LeanRoom::VisibleRows, f.historyFrame.Median() / LeanRoom::VisibleRows,
            f.listFrame.Mean() / LeanRoom::VisibleRows, f.listFrame.Median() / LeanRoom::VisibleRows);
    AddLine(out, "  (a frame with announcements asks the system for the screen's size once)\n");
    const double removalExponent = RemovalExponent(f);
    if (!std::isnan(removalExponent)) {
        AddLine(out, "Removal (RemovePlayer of every player of a list in a random order, right after its fill):\n");
        for (int k = 0; k < 2; ++k)
            Timing(out, (std::to_string(LeanFigures::RemovalCounts[k]) + " players").c_str(), f.removal[k], 1,
                   "ns/player");
        AddLine(out, "  growth exponent %.2f, from the medians (1 = linear)\n", removalExponent);
    }
    if (f.heapWatched) {
        // Once the table is full, further blocks add no bytes to the live total, so the heading
        // carries the warning beside the figures it affects.
        AddLine(out, "Heap (the component's own blocks, requested bytes, allocator overhead not included%s):\n",
                f.heapOverflowed ? "; TABLE OVERFLOWED, figures too low" : "");
        AddLine(out, "  stream: %.2f allocations per stored line; the history holds %.1f bytes per line after it\n",
                f.streamAllocations, f.streamBytesPerLine);
        AddLine(out, "  %-8s %5s %12s %14s %18s %16s\n", "line", "bytes", "bytes/line", "blocks/line",
                "after the stream", "allocs same line");
        for (size_t k = 0; k < f.samples.size() && k < samples.size(); ++k) {
            const SampleHeap& s = f.samples[k];
            AddLine(out, "  %-8s %5d %12.1f %14.2f %18.1f %16.2f\n", samples[k].key,
                    static_cast<int>(samples[k].markup.size()), s.bytesFresh, s.blocksFresh, s.bytesAfterStream,
                    s.allocationsSame);
        }
        AddLine(out, "  (bytes/line: 128 of the line stored in a new room; after the stream: the same once the slots\n"
                     "   held 1024 lines of the stream)\n");
        for (int k = 0; k < 3; ++k)
            AddLine(out, "  player list of %5d players: %8.1f bytes/player\n", LeanFigures::PlayerCounts[k],
                    f.bytesPerPlayer[k]);
        // The verdict tests the exact value, not the two decimals shown: 0.001 allocations per
        // frame prints as 0.00 and still gets MUST BE 0.
        AddLine(out, "Allocations per Paint frame: chat panel %.2f %s, player list %.2f %s\n", f.chatFrameAllocations,
                f.chatFrameAllocations == 0 ? "(ok)" : "(MUST BE 0)", f.listFrameAllocations,
                f.listFrameAllocations == 0 ? "(ok)" : "(MUST BE 0)");
    } else {
        AddLine(out, "Heap: the library's heap calls could not be reached; no heap figures\n");
    }

    AddLine(out, "Goals (one per line: goal NAME VALUE OP TARGET met|NOT-MET):\n");
    GoalSheet goals;
    goals.AtMost("stream.mean_per_same_line_mean", same > 0 ? f.stream.Mean() / same : 0, 1.3);
#if !defined(_WIN32)
    // The frame goals are the Linux build's. Under Wine the frames are information only: a frame with
    // announcements asks the system for the screen's size, about 150 us of Wine's own work, and the
    // rest runs beside Wine's emulation of the system.
    goals.AtMost("frame.chat.ns_per_visible_row", f.chatFrame.Median() / LeanRoom::VisibleRows, 20);
    // Frame goals use medians, so a few disturbed batches do not decide them. At 20 rows, 35 ns
    // per row allows a list frame of 700 ns, and the chat limit of 20 allows 400 ns.
    goals.AtMost("frame.list.ns_per_row", f.listFrame.Median() / LeanRoom::VisibleRows, 35);
#endif
    // The pointer size goes into the goal names, so results of the 32-bit and 64-bit builds stay
    // apart when compared by name.
    const std::string bits = sizeof(void*) == 4 ? "32bit" : "64bit";
    // Nothing here filters a NaN exponent; leaving out an unmeasured goal is up to GoalSheet.
    goals.AtMost("list.remove.growth_exponent." + bits, removalExponent, 1.1);
    // Without a working hook these goals are left out rather than judged on figures that were not
    // taken.
    if (f.heapWatched) {
        // 0.1 allows at most one allocation for every ten stored lines.
        goals.AtMost("stream.allocations_per_stored_line", f.streamAllocations, 0.1);
        goals.AtMost("paint.allocations.chat", f.chatFrameAllocations, 0);
        goals.AtMost("paint.allocations.list", f.listFrameAllocations, 0);
        // A stored line may hold 600 bytes of heap on the 32-bit build, 1 KB on the 64-bit one; the
        // line dense in tags four times its text on both.
        const bool narrow = sizeof(void*) == 4;
        for (size_t k = 0; k < f.samples.size() && k < samples.size(); ++k) {
            // The key is made a std::string so that == compares the text and not the pointers.
            const bool dense = std::string(samples[k].key) == "dense";
            // The dense test comes first, so the build's fixed limit does not apply to that line:
            // 250 bytes of markup allow 1000 bytes of heap on either build.
            const double most = dense ? 4.0 * static_cast<double>(samples[k].markup.size()) : narrow ? 600 : 1024;
            goals.AtMost("heap.bytes_per_line." + bits + "." + samples[k].key, f.samples[k].bytesFresh, most);
            goals.AtMost("heap.bytes_after_stream." + bits + "." + samples[k].key, f.samples[k].bytesAfterStream, most);
        }
    }
    return out + goals.Lines();
}
