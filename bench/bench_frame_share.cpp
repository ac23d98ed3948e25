#include "bench_frame_share.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_batches.h"
#include "bench_framebuffer.h"
#include "bench_register.h"
#include "bench_room.h"

namespace {

// Two like rooms, one on the counting host and one on the framebuffer, painted in alternating batches
// (bench_batches.h). Counters: ns per frame of the component alone and of the whole frame, and the
// component's share of it.
void FrameShare(benchmark::State& state) {
    enum : int { ComponentSide, FrameSide, Batch = 16 };
    FramebufferHost screen(FrameWidth, FrameHeight);
    Room& counted = TheRoom();
    const std::unique_ptr<Room> drawn(new Room(Room::Players, &screen, &screen));
    for (Room* room : {&counted, drawn.get()}) {
        room->FillHistory(Room::HistoryCapacity);
        room->TopUpAnnouncements(2);
    }
    AlternatingBatches<2> batches;
    for (auto _ : state) {
        batches.Time(ComponentSide, [&] {
            for (int k = 0; k < Batch; ++k) {
                counted.chat->Paint(counted.target);
                counted.list->Paint(counted.target);
            }
        });
        batches.Time(FrameSide, [&] {
            for (int k = 0; k < Batch; ++k) {
                screen.Clear(0xFF203040u);
                drawn->chat->Paint(drawn->target);
                drawn->list->Paint(drawn->target);
            }
        });
        // The announcements leave after 1200 paints: put back between batches, untimed.
        counted.TopUpAnnouncements(2);
        drawn->TopUpAnnouncements(2);
    }
    benchmark::DoNotOptimize(screen.Pixels().data());
    const double frames = static_cast<double>(state.iterations()) * Batch;
    const double component = batches.NsPer(ComponentSide, frames), frame = batches.NsPer(FrameSide, frames);
    state.counters["component_ns"] = component;
    state.counters["frame_ns"] = frame;
    state.counters["share_percent"] = frame > 0 ? 100 * component / frame : 0;
}

} // namespace

void RegisterFrameShareBenchmarks() { Register("Frame/room/share", FrameShare); }
