/*
 * Times the storing of chat lines, the painting of the panels and the emptying of player lists,
 * then optionally measures the heap, all on panels made by the factory passed in. MeasureFigures
 * brings its rooms to a steady state, discards the warm-up rounds and times one batch per frame or
 * store figure in each round. Removals follow on fresh lists, and MeasureHeap comes last, so the
 * heap is watched only once the timing is over. The results gather in one LeanFigures, whose
 * per-line vectors share the index of the message list.
 */
#include "lean_figures.h"

#include <memory>

#include "lean_heap.h"
#include "lean_stream.h"
#include "room_layout.h"

namespace {

enum : long { StreamBatch = 1024, SameBatch = 512, FrameBatch = 200, WarmupRounds = 3 };

// Index k here is also the index into sameLine, samples and the rooms for same-line stores, so the
// order must stay that of SampleCount.
std::vector<ChatMessage> Messages() {
    std::vector<ChatMessage> m;
    for (int k = 0; k < SampleCount(); ++k)
        m.push_back(room_layout::HistoryMessage(k));
    return m;
}

void Store(LeanRoom& room, const ChatMessage& m, long count) {
    for (long i = 0; i < count; ++i)
        room.chat->AddMessage(&m);
}

void Stream(LeanRoom& room, LineStream& stream, long count) {
    for (long i = 0; i < count; ++i)
        room.chat->AddMessage(&stream.Next());
}

// Paints count frames; false when the announcements left during them (the batch then does not count).
bool PaintChat(LeanRoom& room, long count) {
    // Painting goes on after the announcements have left, so a batch has the same number of frames
    // either way and only the returned flag tells them apart.
    bool kept = true;
    for (long i = 0; i < count; ++i) {
        room.chat->Paint(room.target);
        kept = kept && room.chat->GetAnnouncementCount() == 2;
    }
    return kept;
}

// One timed emptying of a list of players players (filled first, not timed), into series.
bool TimeRemoval(CreateOldMjVAROFunc factory, LeanHost& host, const std::vector<int>& order, Series& series) {
    // Each call needs a new pair because the timed part uses the list up. A missing list still
    // goes through Release and DestroyPanelPair before false is returned.
    IPanelPair* pair = factory();
    if (!pair) return false;
    pair->Init(&host, &host);
    IPlayerList* list = pair->GetPlayerList();
    const bool made = list != nullptr;
    if (made) {
        room_layout::AddPlayers(list, static_cast<int>(order.size()));
        series.Time(static_cast<long>(order.size()), [&] {
            for (int id : order)
                list->RemovePlayer(id);
        });
    }
    pair->Release();
    DestroyPanelPair(pair);
    return made;
}

void MeasureHeap(CreateOldMjVAROFunc factory, const std::vector<ChatMessage>& messages, LeanFigures& out) {
    LeanHost host;
    // A facade's destruction empties the component's lists of blocks to reuse: the first sample then
    // starts as the others do, without blocks the earlier figures' rooms listed (a line storing into
    // one would not count it).
    if (IPanelPair* pair = factory()) DestroyPanelPair(pair);
    out.samples.assign(messages.size(), SampleHeap());
    const double lines = LeanRoom::HistoryCapacity;
    for (size_t k = 0; k < messages.size(); ++k) {
        // Watching starts before the room is built and stops after the inner scope has destroyed
        // it, so the blocks it frees are ones the table has seen.
        StartWatchingHeap();
        {
            LeanRoom room(factory, host);
            LineStream stream(messages);
            // Taken after the room and the stream exist, so their own blocks drop out of the
            // differences below.
            const long long bytes0 = HeapLiveBytes(), blocks0 = HeapLiveBlocks();
            Store(room, messages[k], LeanRoom::HistoryCapacity);
            SampleHeap& s = out.samples[k];
            s.bytesFresh = static_cast<double>(HeapLiveBytes() - bytes0) / lines;
            s.blocksFresh = static_cast<double>(HeapLiveBlocks() - blocks0) / lines;
            // The history is full by now, so this second pass puts each line into a slot that held
            // the same line.
            const long long a0 = HeapAllocations();
            Store(room, messages[k], LeanRoom::HistoryCapacity);
            s.allocationsSame = static_cast<double>(HeapAllocations() - a0) / lines;
            // Eight times the capacity passes every slot through a mix of lines before the sample
            // returns. Measured against the same bytes0, the result includes whatever room the
            // slots kept from longer lines.
            Stream(room, stream, 8 * LeanRoom::HistoryCapacity);
            Store(room, messages[k], LeanRoom::HistoryCapacity);
            s.bytesAfterStream = static_cast<double>(HeapLiveBytes() - bytes0) / lines;
            // The stream does not depend on k, so one sample's room is enough for its figures.
            if (k == 0) {
                // The stream's own figures, in the steady state of a history that has held every line.
                Stream(room, stream, 8 * LeanRoom::HistoryCapacity);
                const long long a1 = HeapAllocations();
                Stream(room, stream, 8 * LeanRoom::HistoryCapacity);
                // Allocations are divided by all the lines stored, eight capacities of them, but
                // the bytes below by one capacity, since the history holds no more than that.
                out.streamAllocations = static_cast<double>(HeapAllocations() - a1) / (8 * lines);
                out.streamBytesPerLine = static_cast<double>(HeapLiveBytes() - bytes0) / lines;
            }
        }
        StopWatchingHeap();
        // Each start empties the table, so the flag is gathered after every watch; one overflow
        // marks the whole run.
        out.heapOverflowed = out.heapOverflowed || HeapTableOverflowed();
    }

    for (int k = 0; k < 3; ++k) {
        IPanelPair* pair = factory();
        if (!pair) break;
        pair->Init(&host, &host);
        IPlayerList* list = pair->GetPlayerList();
        const int players = LeanFigures::PlayerCounts[k];
        StartWatchingHeap();
        // The pair is already initialised here, which leaves the empty list out of the figure.
        const long long bytes0 = HeapLiveBytes();
        if (list) room_layout::AddPlayers(list, players);
        out.bytesPerPlayer[k] = static_cast<double>(HeapLiveBytes() - bytes0) / players;
        StopWatchingHeap();
        out.heapOverflowed = out.heapOverflowed || HeapTableOverflowed();
        pair->Release();
        DestroyPanelPair(pair);
    }

    LeanRoom room(factory, host);
    room.FillHistory();
    room.TopUpAnnouncements();
    StartWatchingHeap();
    // One paint before the count keeps first-time allocations out of the average over the next
    // 100.
    room.chat->Paint(room.target);
    long long a = HeapAllocations();
    for (int i = 0; i < 100; ++i)
        room.chat->Paint(room.target);
    out.chatFrameAllocations = static_cast<double>(HeapAllocations() - a) / 100;
    a = HeapAllocations();
    for (int i = 0; i < 100; ++i)
        room.list->Paint(room.target);
    out.listFrameAllocations = static_cast<double>(HeapAllocations() - a) / 100;
    StopWatchingHeap();
}

} // namespace

// Every sample line weighs the same: means of 100 and 300 ns give 200. Without samples the result
// is 0.
double LeanFigures::SameLineMean() const {
    if (sameLine.empty()) return 0;
    double sum = 0;
    for (const Series& s : sameLine)
        sum += s.Mean();
    return sum / static_cast<double>(sameLine.size());
}

bool MeasureFigures(CreateOldMjVAROFunc factory, bool heapWatched, int rounds, LeanFigures& out) {
    const std::vector<ChatMessage> messages = Messages();
    // Declared before the rooms, so it is destroyed after them.
    LeanHost host;
    // One room for the stream, one per sample line for the same-line stores, one for the frames.
    LeanRoom streamRoom(factory, host);
    std::vector<std::unique_ptr<LeanRoom>> sameRooms;
    for (size_t k = 0; k < messages.size(); ++k)
        sameRooms.push_back(std::make_unique<LeanRoom>(factory, host));
    LeanRoom frameRoom(factory, host);
    LeanRoom historyRoom(factory, host);
    if (!streamRoom.Valid() || !frameRoom.Valid() || !historyRoom.Valid()) return false;
    for (const auto& r : sameRooms)
        if (!r->Valid()) return false;

    LineStream stream(messages);
    Stream(streamRoom, stream, 4 * LeanRoom::HistoryCapacity); // every slot has held a line of the stream
    // Fills each room with its own line, so that the timed stores overwrite like with like.
    for (size_t k = 0; k < messages.size(); ++k)
        Store(*sameRooms[k], messages[k], LeanRoom::HistoryCapacity);
    frameRoom.FillHistory();
    frameRoom.TopUpAnnouncements();
    historyRoom.FillHistory();

    out.streamBatch = StreamBatch;
    out.sameBatch = SameBatch;
    out.frameBatch = FrameBatch;
    out.sameLine.assign(messages.size(), Series());
    for (int round = 0; round < WarmupRounds + rounds; ++round) {
        const bool counted = round >= WarmupRounds;
        Series scratch;
        (counted ? out.stream : scratch).Time(StreamBatch, [&] { Stream(streamRoom, stream, StreamBatch); });
        for (size_t k = 0; k < messages.size(); ++k)
            (counted ? out.sameLine[k] : scratch).Time(SameBatch, [&] {
                Store(*sameRooms[k], messages[k], SameBatch);
            });
        // A chat batch in which the announcements left is timed again once they are back.
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool kept = true;
            // A series of its own lets a spoiled batch be dropped. Mean times FrameBatch restores
            // the batch total for Add: 500 ns a frame becomes 100000 for 200 frames. If both
            // attempts fail, the round adds no chat figure.
            Series one;
            one.Time(FrameBatch, [&] { kept = PaintChat(frameRoom, FrameBatch); });
            if (kept) {
                if (counted) out.chatFrame.Add(one.Mean() * FrameBatch, FrameBatch);
                break;
            }
            frameRoom.TopUpAnnouncements();
        }
        (counted ? out.historyFrame : scratch).Time(FrameBatch, [&] {
            for (long i = 0; i < FrameBatch; ++i)
                historyRoom.chat->Paint(historyRoom.target);
        });
        (counted ? out.listFrame : scratch).Time(FrameBatch, [&] {
            for (long i = 0; i < FrameBatch; ++i)
                frameRoom.list->Paint(frameRoom.target);
        });
    }

    // The removals, after the other figures (their fills and removals move the heap's blocks about).
    const std::vector<int> orders[2] = {room_layout::RemovalOrder(LeanFigures::RemovalCounts[0]),
                                        room_layout::RemovalOrder(LeanFigures::RemovalCounts[1])};
    // Fewer rounds than above, as each fills a whole list: with rounds at 20, three are discarded
    // and six counted. The added 1 keeps at least one counted when rounds is below 4.
    for (int k = 0; k < 2; ++k)
        for (int round = 0; round < WarmupRounds + rounds / 4 + 1; ++round) {
            Series scratch;
            if (!TimeRemoval(factory, host, orders[k], round >= WarmupRounds ? out.removal[k] : scratch)) return false;
        }

    out.heapWatched = heapWatched;
    if (heapWatched) MeasureHeap(factory, messages, out);
    return true;
}
