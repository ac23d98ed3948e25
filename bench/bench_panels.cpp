// Panel benchmarks. Each brings the room into the state it measures before timing starts; counters
// give host calls per operation.
#include "bench_panels.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_batches.h"
#include "bench_register.h"
#include "bench_room.h"
#include "room_layout.h"

const int GrowthHistories[GrowthHistoryCount] = {16, 32, 64, 128};

int ShiftedMessage(long long n) { return static_cast<int>((n + n / Room::HistoryCapacity) % 4); }

namespace {

void PerOperation(benchmark::State& state, const char* name, long long total) {
    state.counters[name] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

// AddMessage of history kinds (plain and system) into a full 128-line store: the store wraps around
// every 128 lines, so this is its steady state. Every slot gets a line other than the one it held.
void StoreHistory(benchmark::State& state) {
    Room& room = TheRoom();
    room.FillHistory(Room::HistoryCapacity);
    std::vector<ChatMessage> messages;
    for (int i = 0; i < 4; ++i)
        messages.push_back(room_layout::HistoryMessage(i));
    long long n = Room::HistoryCapacity; // stores so far
    for (auto _ : state) {
        room.chat->AddMessage(&messages[static_cast<size_t>(ShiftedMessage(n))]);
        ++n;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// AddMessage of announcements with capacity 2: from the third on, each one moves the older line up.
void StoreAnnouncement(benchmark::State& state) {
    Room& room = TheRoom();
    room.FillHistory(Room::HistoryCapacity);
    const ChatMessage messages[2] = {room_layout::AnnouncementMessage(0), room_layout::AnnouncementMessage(1)};
    room.TopUpAnnouncements(2);
    int i = 0;
    for (auto _ : state) {
        room.chat->AddMessage(&messages[i]);
        i ^= 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void Packets(benchmark::State& state, int kind) {
    Room& room = TheRoom();
    room.FillHistory(Room::HistoryCapacity);
    const std::vector<std::vector<unsigned char>> packets = kind < 0 ? FloodPackets(1000) : PacketsOfKind(kind, 100);
    const long long heardBefore =
        room.host.listener.counts[ListenerCall::UserChat] + room.host.listener.counts[ListenerCall::SystemNotice];
    FeedPackets(state, room, packets);
    PerOperation(state, "heard",
                 room.host.listener.counts[ListenerCall::UserChat] +
                     room.host.listener.counts[ListenerCall::SystemNotice] - heardBefore);
}

// Paint of a full chat panel: 128 history lines, two announcements (topped up, untimed, when they
// leave after 1200 paints), 20 rows.
void FrameChat(benchmark::State& state) {
    Room& room = TheRoom();
    room.FillHistory(Room::HistoryCapacity);
    room.TopUpAnnouncements(2);
    const HostCallCounts before(room.host);
    for (auto _ : state) {
        room.chat->Paint(room.target);
        if (room.chat->GetAnnouncementCount() < 2) {
            state.PauseTiming();
            room.TopUpAnnouncements(2);
            state.ResumeTiming();
        }
    }
    const HostCallCounts after(room.host);
    PerOperation(state, "calls", after.PaintCalls() - before.PaintCalls());
    PerOperation(state, "text", after.drawText - before.drawText);
    PerOperation(state, "image", after.imageDraw - before.imageDraw);
    PerOperation(state, "zone", after.addZone - before.addZone);
}

// Paint of the player list: 200 players, 20 rows, all five columns, one selected row.
void FrameList(benchmark::State& state) {
    Room& room = TheRoom();
    room.pair->SetActive(TargetBoth, 1);
    const HostCallCounts before(room.host);
    for (auto _ : state)
        room.list->Paint(room.target);
    const HostCallCounts after(room.host);
    PerOperation(state, "calls", after.PaintCalls() - before.PaintCalls());
    PerOperation(state, "text", after.drawText - before.drawText);
    PerOperation(state, "image", after.imageDraw - before.imageDraw);
    PerOperation(state, "zone", after.addZone - before.addZone);
}

// One sweep from the bottom of the history to the top by ScrollUp and back by ScrollDown.
void Sweep(IChatPanel& chat, int steps) {
    for (int s = 0; s < steps; ++s)
        chat.ScrollUp();
    for (int s = 0; s < steps; ++s)
        chat.ScrollDown();
}

// Sweeps of the 128-line history.
void ScrollSteps(benchmark::State& state) {
    Room& room = TheRoom();
    room.FillHistory(Room::HistoryCapacity);
    const int steps = Room::HistoryRows(Room::HistoryCapacity) - Room::VisibleRows;
    for (auto _ : state)
        Sweep(*room.chat, steps);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2 * steps);
    state.counters["steps"] = steps;
}

// Sweeps of every history size of the growth table, one room each, in alternating batches
// (bench_batches.h). A batch holds about as many steps for every size, enough that reading the clock
// costs well under 1% of it. The counters give ns per step for each size.
void ScrollGrowth(benchmark::State& state) {
    enum : int { StepsPerBatch = 16384 };
    std::vector<std::unique_ptr<Room>> rooms;
    int steps[GrowthHistoryCount];
    int sweeps[GrowthHistoryCount];
    for (int i = 0; i < GrowthHistoryCount; ++i) {
        rooms.push_back(std::make_unique<Room>());
        rooms[i]->FillHistory(GrowthHistories[i]);
        steps[i] = Room::HistoryRows(GrowthHistories[i]) - Room::VisibleRows;
        if (steps[i] <= 0) {
            state.SkipWithError("a history fits without scrolling");
            return;
        }
        sweeps[i] = (StepsPerBatch + 2 * steps[i] - 1) / (2 * steps[i]);
    }
    AlternatingBatches<GrowthHistoryCount> batches;
    for (auto _ : state)
        for (int i = 0; i < GrowthHistoryCount; ++i)
            batches.Time(i, [&] {
                for (int k = 0; k < sweeps[i]; ++k)
                    Sweep(*rooms[i]->chat, steps[i]);
            });
    const double iterations = static_cast<double>(state.iterations());
    for (int i = 0; i < GrowthHistoryCount; ++i)
        state.counters["ns_per_step_" + std::to_string(GrowthHistories[i])] =
            batches.NsPer(i, iterations * sweeps[i] * 2 * steps[i]);
}

// The thumb dragged pixel by pixel down the 400-pixel track and back up.
void ScrollThumb(benchmark::State& state) {
    Room& room = TheRoom();
    room.FillHistory(Room::HistoryCapacity);
    for (auto _ : state) {
        for (int y = Room::TrackTop; y <= Room::TrackTop + 400; ++y)
            room.chat->SetThumbPos(y);
        for (int y = Room::TrackTop + 400; y >= Room::TrackTop; --y)
            room.chat->SetThumbPos(y);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 802);
}

} // namespace

void RegisterPanelBenchmarks() {
    Register("Store/AddHistoryLine", StoreHistory);
    Register("Store/AddAnnouncement", StoreAnnouncement);
    Register("Packet/flood", Packets, -1);
    Register("Packet/userchat", Packets, 0);
    Register("Packet/system", Packets, 1);
    Register("Packet/broadcast", Packets, 2);
    Register("Frame/chat", FrameChat);
    Register("Frame/playerlist", FrameList);
    Register("Scroll/updown", ScrollSteps);
    Register("Scroll/thumb", ScrollThumb);
    Register("Growth/scroll", ScrollGrowth);
}
