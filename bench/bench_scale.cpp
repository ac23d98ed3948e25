#include "bench_scale.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_register.h"
#include "bench_removal_floor.h"
#include "bench_room.h"
#include "room_layout.h"

const int RoomSizes[RoomSizeCount] = {200, 2000, 20000};
const int RemovalSizes[RemovalSizeCount] = {2500, 5000, 10000, 20000};

namespace {

// Paints of panel (the room's chat panel or player list) for as long as state runs, with the host calls
// per frame as the counter "calls".
template <class Panel> void PaintFrames(benchmark::State& state, Room& room, Panel& panel) {
    const long long before = room.host.PaintCalls();
    for (auto _ : state)
        panel.Paint(room.target);
    state.counters["calls"] =
        benchmark::Counter(static_cast<double>(room.host.PaintCalls() - before), benchmark::Counter::kAvgIterations);
}

// Paint of the full chat panel scrolled to the top of its 128-line history: the frame draws the first
// rows and stops where the clip ends.
void FrameChatScrolledUp(benchmark::State& state) {
    Room& room = TheRoom();
    room.FillHistory(Room::HistoryCapacity);
    room.ScrollChatToTop();
    PaintFrames(state, room, *room.chat);
}

// Paint of a list of players players scrolled to its last rows.
void FrameListAtBottom(benchmark::State& state, int players) {
    Room& room = RoomWithPlayers(players);
    for (int i = 0; i < players; ++i)
        room.list->ScrollDown();
    PaintFrames(state, room, *room.list);
}

// User chat packets with users users known, senders spread over all of them.
void UserChatWithUsers(benchmark::State& state, int users) {
    Room& room = RoomWithPlayers(users);
    room.FillHistory(Room::HistoryCapacity);
    FeedPackets(state, room, UserChatPackets(users, 256));
}

// UpdateUser of players new players into a fresh panel pair (making and releasing the pair not timed).
void RoomFill(benchmark::State& state, int players) {
    std::vector<PlayerInfo> infos;
    for (int i = 0; i < players; ++i)
        infos.push_back(MakePlayer(i));
    BenchHost& host = SharedHost();
    for (auto _ : state) {
        state.PauseTiming();
        IPanelPair* pair = CreateOldMjVARO();
        if (!pair) {
            state.SkipWithError("no panel pair");
            return;
        }
        pair->Init(&host, &host);
        state.ResumeTiming();
        for (const PlayerInfo& info : infos)
            pair->UpdateUser(&info);
        state.PauseTiming();
        pair->Release();
        DestroyPanelPair(pair);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * players);
}

// Hides the record in the row it is handed (the swap handler may set an id to 0).
struct HidingSwap : ISwapHandler {
    void OnSwap(PlayerInfo*, PlayerInfo* target) override { target->id = 0; }
};

// How a removal run starts: right after the fill, which brought the list into the cache as far as it
// fits (Warm); the same, the players then going in the order they came, each removal touching memory
// next to the one before (InOrder: the structure's own growth, without a random order's cache misses);
// or with the list pushed out of the core's own cache first, as in a room, where frames and the host's
// other work pass between the players coming and their leaving (Cold).
enum class RemovalStart { Warm, InOrder, Cold };

// Writes over a buffer several times the size of the core's own cache, so that a list filled before is
// left in the shared cache only.
void EvictCoreCache() {
    static std::vector<unsigned char> sweep = [] {
        const long level2 = sysconf(_SC_LEVEL2_CACHE_SIZE);
        const size_t bytes = std::max<size_t>(size_t{4} << 20, level2 > 0 ? 4 * static_cast<size_t>(level2) : 0);
        return std::vector<unsigned char>(bytes);
    }();
    for (size_t i = 0; i < sweep.size(); i += 64)
        ++sweep[i];
    benchmark::DoNotOptimize(sweep.data());
    benchmark::ClobberMemory();
}

// RemovePlayer of every one of players players, in a random order (the same order every run) unless
// start is InOrder, from a list filled before timing; with hidden, the list also holds a record a swap
// handler hid first.
void ListRemoval(benchmark::State& state, int players, bool hidden, RemovalStart start) {
    std::vector<int> order = room_layout::RemovalOrder(players);
    if (start == RemovalStart::InOrder) std::sort(order.begin(), order.end());
    BenchHost& host = SharedHost();
    HidingSwap hide;
    for (auto _ : state) {
        state.PauseTiming();
        IPanelPair* pair = CreateOldMjVARO();
        if (pair) pair->Init(&host, &host);
        IPlayerList* list = pair ? pair->GetPlayerList() : nullptr;
        if (!list) {
            state.SkipWithError("no player list");
            if (pair) DestroyPanelPair(pair);
            return;
        }
        room_layout::AddPlayers(list, players);
        if (hidden) {
            const RECT rect = {0, 0, 100, 40};
            list->SetRect(&rect);
            list->SetListIdentity(Room::ListId, Room::ZoneBase);
            list->SetSelfId(Room::FirstPlayerId);
            list->SetSwapHandler(&hide);
            const PointerEvent swap = {PointerSwap, 0, Room::ZoneBase + 1}; // hides the second player
            list->HandlePointer(&swap);
            list->SetSwapHandler(nullptr);
        }
        if (start == RemovalStart::Cold) EvictCoreCache();
        state.ResumeTiming();
        for (int id : order)
            list->RemovePlayer(id);
        state.PauseTiming();
        pair->Release();
        DestroyPanelPair(pair);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * players);
}

} // namespace

void RegisterScaleBenchmarks() {
    Register("Frame/chat/scrolledup", FrameChatScrolledUp);
    for (int players : RoomSizes)
        Register("Frame/playerlist/bottom/" + std::to_string(players), FrameListAtBottom, players);
    for (int users : {50, 2000})
        Register("Packet/userchat/users/" + std::to_string(users), UserChatWithUsers, users);
    for (int players : RoomSizes)
        Register("Room/fill/" + std::to_string(players), RoomFill, players)->Unit(benchmark::kMicrosecond);
    const struct {
        const char* name;
        bool hidden;
        RemovalStart start;
    } removals[] = {{"List/remove/", false, RemovalStart::Warm},
                    {"List/remove/hidden/", true, RemovalStart::Warm},
                    {"List/remove/inorder/", false, RemovalStart::InOrder},
                    {"List/remove/cold/", false, RemovalStart::Cold}};
    for (const auto& removal : removals)
        for (int players : RemovalSizes)
            Register(removal.name + std::to_string(players), ListRemoval, players, removal.hidden, removal.start)
                ->Unit(benchmark::kMicrosecond);
    for (int players : RemovalSizes)
        Register("List/remove/floor/" + std::to_string(players), RemovalFloor, players)->Unit(benchmark::kMicrosecond);
}
