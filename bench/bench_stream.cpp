/*
 * Measures what storing a line costs a chat panel when the slot last held a different input,
 * against storing the same input again. StreamInputs supplies the lines, StreamOrder arranges them
 * in blocks, and FeedStreamBlock stores one block. The blocks form a cycle: a caller primes the
 * panel, then feeds blocks 0, 1, 2 and onward, wrapping at StreamBlocks. Skipping a block or
 * storing something in between would lose the guarantee that each slot meets a new input.
 * StreamParse runs both orders in separate rooms and reports means and medians.
 */
#include "bench_stream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "bench_batches.h"
#include "bench_register.h"
#include "bench_room.h"
#include "bench_texts.h"
#include "chat/chat_panel.h"
#include "room_layout.h"

void StreamInput::Feed(IChatPanel& chat) const {
    // An empty packet marks an input that goes in as a message; otherwise message is not read.
    if (packet.empty())
        chat.AddMessage(&message);
    else
        chat.HandlePacket(static_cast<int>(packet.size()), packet.data());
}

namespace {

StreamInput FromMessage(const std::string& key, const ChatMessage& message) {
    StreamInput in;
    in.key = key;
    in.message = message;
    return in;
}

StreamInput FromPacket(const std::string& key, const std::vector<unsigned char>& packet) {
    // The message is only filler, since Feed takes the packet path whenever packet has bytes.
    StreamInput in = FromMessage(key, room_layout::Message(MessagePlain, ""));
    in.packet = packet;
    return in;
}

// The line a broadcast packet stores (an announcement), as the panel composes it.
std::string BroadcastLine() {
    // A room of its own keeps this announcement out of the rooms being measured. The text is
    // copied into the returned string before the room is destroyed.
    Room room(Room::ChattingUsers);
    const std::vector<unsigned char> packet = PacketsOfKind(2, 1)[0];
    room.chat->HandlePacket(static_cast<int>(packet.size()), packet.data());
    // The cast holds only while the factory's chat panel really is a CChatPanel.
    CChatPanel& panel = *static_cast<CChatPanel*>(room.chat);
    const int n = panel.GetAnnouncementCount();
    return n > 0 ? std::string(panel.AnnouncementLine(n - 1).GetText().GetString()) : std::string();
}

// A permutation of values in which no place k holds avoidA[k] or (when given) avoidB[k].
std::vector<int> PermutationAvoiding(const std::vector<int>& values, const std::vector<int>& avoidA,
                                     const std::vector<int>* avoidB, std::mt19937& random) {
    const size_t n = values.size();
    auto bad = [&](const std::vector<int>& p, size_t k) {
        return p[k] == avoidA[k] || (avoidB && p[k] == (*avoidB)[k]);
    };
    // Starts over with a fresh shuffle when 64 rounds of repair were not enough. The values must
    // allow a solution, or this never ends: when avoidA is an arrangement of the same values, no
    // value may fill more than half the places.
    for (;;) {
        std::vector<int> p = values;
        std::shuffle(p.begin(), p.end(), random);
        // Swaps each clashing place with one where both then fit.
        for (int round = 0; round < 64; ++round) {
            bool clash = false;
            for (size_t k = 0; k < n; ++k) {
                if (!bad(p, k)) continue;
                clash = true;
                // A swap stays only if both places then fit, so repairing one place never spoils
                // another. With avoidA = 1 1 2 2 and p = 1 2 2 1, place 0 clashes; swapping it
                // with place 1 would make place 1 clash and is undone, while swapping with place 2
                // gives 2 2 1 1, which fits everywhere.
                for (int tries = 0; tries < 256 && bad(p, k); ++tries) {
                    const size_t j = random() % n;
                    std::swap(p[k], p[j]);
                    if (bad(p, k) || bad(p, j)) std::swap(p[k], p[j]);
                }
            }
            // Only a full pass without a clash returns, so the result has been checked at every
            // place.
            if (!clash) return p;
        }
    }
}

// One iteration: a batch of StreamSlots stores of each order, alternating (bench_batches.h). Counters:
// the mean ns per stored line of each, and their medians over stores timed one by one after the run.
void StreamParse(benchmark::State& state) {
    enum : int { StreamSide, SameSide };
    const std::unique_ptr<Room> stream(new Room()), same(new Room());
    // Priming also builds the static inputs and order on first use, which keeps that work out of
    // the timed loop.
    PrimeStream(*stream->chat, false);
    PrimeStream(*same->chat, true);
    AlternatingBatches<2> batches;
    int block = 0;
    for (auto _ : state) {
        batches.Time(StreamSide, [&] { FeedStreamBlock(*stream->chat, block, false); });
        batches.Time(SameSide, [&] { FeedStreamBlock(*same->chat, block, true); });
        block = (block + 1) % StreamBlocks;
    }
    // Each side stores one block per iteration, so this is the count for one side, not for both
    // together.
    const double lines = static_cast<double>(state.iterations()) * StreamSlots;
    const double streamNs = batches.NsPer(StreamSide, lines), sameNs = batches.NsPer(SameSide, lines);
    state.counters["stream_ns"] = streamNs;
    state.counters["same_ns"] = sameNs;
    state.counters["stream_per_same"] = sameNs > 0 ? streamNs / sameNs : 0;

    // Medians: every store of a whole order timed alone, less the clock's own median cost.
    using Clock = std::chrono::steady_clock;
    auto ns = [](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); };
    // Pairs of readings with nothing between them give the clock's own cost. The median is used
    // because a few interrupted readings would pull a mean up. Subtracting it may leave a very
    // short store at or below zero.
    std::vector<double> clock;
    for (int i = 0; i < 1024; ++i) {
        const Clock::time_point a = Clock::now();
        clock.push_back(ns(Clock::now() - a));
    }
    std::sort(clock.begin(), clock.end());
    const double clockNs = clock[clock.size() / 2];
    const std::vector<int>& order = StreamOrder();
    const std::vector<StreamInput>& inputs = StreamInputs();
    for (int side : {StreamSide, SameSide}) {
        Room& room = side == StreamSide ? *stream : *same;
        // Primed again because the timed loop may have stopped after any block, while the pass
        // below starts at block 0.
        PrimeStream(*room.chat, side == SameSide);
        std::vector<double> each;
        for (int b = 0; b < StreamBlocks; ++b)
            for (int k = 0; k < StreamSlots; ++k) {
                // The same-line side rereads block 0 for every b, so both sides yield StreamBlocks
                // * StreamSlots samples.
                const StreamInput& in = inputs[static_cast<size_t>(order[side == SameSide ? k : b * StreamSlots + k])];
                const Clock::time_point a = Clock::now();
                in.Feed(*room.chat);
                each.push_back(ns(Clock::now() - a) - clockNs);
            }
        std::sort(each.begin(), each.end());
        state.counters[side == StreamSide ? "stream_median_ns" : "same_median_ns"] = each[each.size() / 2];
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * StreamSlots);
}

} // namespace

const std::vector<StreamInput>& StreamInputs() {
    // StreamOrder stores positions in this vector, so adding or removing an input changes the
    // whole order.
    static const std::vector<StreamInput> inputs = [] {
        std::vector<StreamInput> in;
        // Sample i lends its key to history message i, so the two sources must list their lines in
        // the same order.
        for (size_t i = 0; i < LineSamples().size(); ++i)
            in.push_back(FromMessage(LineSamples()[i].key, room_layout::HistoryMessage(static_cast<int>(i))));
        const std::vector<std::vector<unsigned char>> chat = PacketsOfKind(0, 4); // four texts, four users
        for (size_t i = 0; i < chat.size(); ++i)
            in.push_back(FromPacket("userchat" + std::to_string(i), chat[i]));
        in.push_back(FromPacket("sysmsg", PacketsOfKind(1, 1)[0]));
        // Goes in as a plain message with the composed text, not as its packet, which the panel
        // would keep as an announcement.
        in.push_back(FromMessage("broadcast", room_layout::Message(MessagePlain, BroadcastLine().c_str())));
        return in;
    }();
    return inputs;
}

const std::vector<int>& StreamOrder() {
    static const std::vector<int> order = [] {
        // The fixed seed repeats the order from run to run, so figures stay comparable;
        // std::shuffle may still order differently under another standard library.
        std::mt19937 random(20240611u);
        const int kinds = static_cast<int>(StreamInputs().size());
        std::vector<int> first(StreamSlots);
        for (int& v : first)
            v = static_cast<int>(random() % static_cast<unsigned>(kinds));
        // Later blocks rearrange the first one, so each holds the same inputs equally often. Both
        // sides therefore parse the same mix, and only what the slot held before differs.
        std::vector<int> all = first;
        std::vector<int> previous = first;
        for (int b = 1; b < StreamBlocks; ++b) {
            // The last block must also avoid the first, because feeding wraps round. With three
            // blocks, block 1 avoids block 0, and block 2 avoids both.
            const std::vector<int> next =
                PermutationAvoiding(first, previous, b == StreamBlocks - 1 ? &first : nullptr, random);
            all.insert(all.end(), next.begin(), next.end());
            previous = next;
        }
        return all;
    }();
    return order;
}

void PrimeStream(IChatPanel& chat, bool sameLine) {
    chat.Clear();
    // The last block: the stream's first block then meets, in every slot, the line before it in the order.
    FeedStreamBlock(chat, sameLine ? 0 : StreamBlocks - 1, sameLine);
}

void FeedStreamBlock(IChatPanel& chat, int block, bool sameLine) {
    const std::vector<int>& order = StreamOrder();
    const std::vector<StreamInput>& inputs = StreamInputs();
    // With sameLine the block number is ignored; otherwise it must lie between 0 and StreamBlocks
    // - 1, or the reads run past the order.
    const size_t first = sameLine ? 0 : static_cast<size_t>(block) * StreamSlots;
    for (size_t k = first; k < first + StreamSlots; ++k)
        inputs[static_cast<size_t>(order[k])].Feed(chat);
}

void RegisterStreamBenchmarks() { Register("Stream/parse", StreamParse); }
