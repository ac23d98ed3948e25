// Repeats one piece of the benchmarks' work a given number of times, for scripts/instructions.sh to
// count its instructions under callgrind. Instruction counts do not move with the load on the machine,
// so they show a change to the component that is too small for the timed figures to tell apart.
//
//   roompanels_instructions WORK COUNT
//
// WORK: chat-frame (the full chat panel with two announcements), chat-frame-top (scrolled to the top
// of its history), list-frame (the player list), line-KEY-WIDTH (SetText and Parse of a sample line,
// KEY latin, chinese, system or dense) or list-remove-PLAYERS (COUNT lists of PLAYERS players, each
// filled and then emptied by RemovePlayer of every player in a random order; the script counts the
// RemovePlayer calls only). Each piece is set up as its benchmark sets it up.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_room.h"
#include "bench_texts.h"
#include "richtext/rich_line.h"
#include "room_layout.h"

namespace {

// Announcements leave after 1200 paints; frames counted stay below that, so none leaves during them.
enum : long { MaxFrames = 1000 };

bool ParseLines(const std::string& work, long count) {
    for (const LineSample& sample : LineSamples()) {
        const std::string prefix = std::string("line-") + sample.key + "-";
        if (work.compare(0, prefix.size(), prefix) != 0) continue;
        const int width = std::atoi(work.c_str() + prefix.size());
        if (width <= 0) return false;
        CRichLine line;
        volatile int rows = 0;
        for (long i = 0; i < count; ++i) {
            line.SetText(sample.markup.c_str());
            line.Parse(sample.flags, width);
            rows = line.GetRowCount();
        }
        (void)rows;
        return true;
    }
    return false;
}

bool PaintFrames(const std::string& work, long count) {
    if (count > MaxFrames) return false;
    Room& room = TheRoom();
    if (work == "chat-frame" || work == "chat-frame-top") {
        room.FillHistory(Room::HistoryCapacity);
        if (work == "chat-frame")
            room.TopUpAnnouncements(2);
        else
            room.ScrollChatToTop();
        for (long i = 0; i < count; ++i)
            room.chat->Paint(room.target);
    } else if (work == "list-frame") {
        room.pair->SetActive(TargetBoth, 1);
        for (long i = 0; i < count; ++i)
            room.list->Paint(room.target);
    } else {
        return false;
    }
    DestroyRoom();
    return true;
}

bool EmptyLists(const std::string& work, long count) {
    const std::string prefix = "list-remove-";
    if (work.compare(0, prefix.size(), prefix) != 0) return false;
    const int players = std::atoi(work.c_str() + prefix.size());
    if (players <= 0) return false;
    const std::vector<int> order = room_layout::RemovalOrder(players);
    BenchHost& host = SharedHost();
    for (long round = 0; round < count; ++round) {
        IPanelPair* pair = CreateOldMjVARO();
        if (!pair) return false;
        pair->Init(&host, &host);
        IPlayerList* list = pair->GetPlayerList();
        if (!list) {
            DestroyPanelPair(pair);
            return false;
        }
        room_layout::AddPlayers(list, players);
        for (int id : order)
            list->RemovePlayer(id);
        pair->Release();
        DestroyPanelPair(pair);
    }
    return true;
}

} // namespace

// Prints the bytes of sample line key, for the table's instructions per byte.
bool PrintBytes(const std::string& key) {
    for (const LineSample& sample : LineSamples())
        if (key == sample.key) {
            std::printf("%zu\n", sample.markup.size());
            return true;
        }
    return false;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "bytes") return PrintBytes(argv[2]) ? 0 : 2;
    const long count = argc == 3 ? std::atol(argv[2]) : 0;
    if (count <= 0 || !(ParseLines(argv[1], count) || PaintFrames(argv[1], count) || EmptyLists(argv[1], count))) {
        std::fprintf(stderr,
                     "usage: roompanels_instructions chat-frame|chat-frame-top|list-frame|line-KEY-WIDTH|"
                     "list-remove-PLAYERS COUNT (frames: COUNT at most %ld), or: roompanels_instructions bytes KEY\n",
                     static_cast<long>(MaxFrames));
        return 2;
    }
    return 0;
}
