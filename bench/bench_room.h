// One room for the panel benchmarks: a panel pair from the factory on a null host, 200 players of whom
// the first 50 chat, a chat panel of 40 cells by 20 rows and a player list of 20 rows with every column.
// Each benchmark brings the room into the state it measures before it starts timing.
#pragma once

#include <vector>

#include <benchmark/benchmark.h>

#include "roompanels/roompanels.h"
#include "support/recording_host.h"
#include "support/recording_listener.h"

// The benchmark host: the host kit's renderer and sink that only count, and a listener that only counts.
struct BenchHost : NullHost {
    BenchHost() { listener.keepCalls = false; }
    RecordingListener listener;
};

// A snapshot of the host's counts under the names the figures print.
struct HostCallCounts {
    explicit HostCallCounts(const RecordingHost& host)
        : drawText(host.counts[HostCall::DrawText]), imageDraw(host.counts[HostCall::ImageDraw]),
          drawLine(host.counts[HostCall::DrawLine]), shadeRect(host.counts[HostCall::ShadeRect]),
          addZone(host.counts[HostCall::AddZone]), paintCalls(host.PaintCalls()) {}
    long long PaintCalls() const { return paintCalls; }
    long long drawText, imageDraw, drawLine, shadeRect, addZone, paintCalls;
};

struct Room {
    enum : int {
        FirstPlayerId = 1000,
        Players = 200,
        ChattingUsers = 50,
        ChatPanelId = 7,
        ListId = 9,
        ZoneBase = 500,
        HistoryCapacity = 128,
        VisibleRows = 20, // the chat rectangle is 400 pixels high
        WrapCells = 40,   // and 240 pixels wide
        TrackTop = 30,    // the scroll track runs from 30 to 430
    };

    // A room of players players (the first ChattingUsers of them chat in the flood), drawing through
    // renderer and sink when given (the shared host otherwise; the listener is the shared host's).
    explicit Room(int players = Players, IHostRenderer* renderer = nullptr, IHotZoneSink* sink = nullptr);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // Empties the chat panel, restores its 20 rows and adds lines: the four representative lines in
    // turn (user chat without links, system lines with links). Leaves both panels active.
    void FillHistory(int lines);
    // Scrolls the chat panel to the top of its history, by as many ScrollUp steps as it takes.
    void ScrollChatToTop();
    // Adds announcements until the panel holds count of them (capacity 2).
    void TopUpAnnouncements(int count);
    // Rows the history holds after FillHistory(lines), worked out from the same lines.
    static int HistoryRows(int lines);

    int players = Players;
    // Every room draws on the one process-wide host (each panel draws through its own context).
    BenchHost& host;
    IPanelPair* pair = nullptr;
    IChatPanel* chat = nullptr;
    IPlayerList* list = nullptr;
    void* target = reinterpret_cast<void*>(0x1000); // opaque to the component
};

// The process's room, made on first use; DestroyRoom releases it (and the rooms below) before the
// program ends.
Room& TheRoom();
void DestroyRoom();
// The host of every room (and of the panel pairs the room fill benchmark makes).
BenchHost& SharedHost();
// A room like TheRoom with players players, made on first use and kept.
Room& RoomWithPlayers(int players);

// Player index as the rooms fill them in (id FirstPlayerId + index).
PlayerInfo MakePlayer(int index);
// count user chat packets from senders spread over the first users players of a room.
std::vector<std::vector<unsigned char>> UserChatPackets(int users, int count);

// Hands the packets to the room's chat panel one per iteration, in turn, for as long as state runs.
void FeedPackets(benchmark::State& state, Room& room, const std::vector<std::vector<unsigned char>>& packets);

// The packet flood, in order: of every 10 packets 7 are user chat from the 50 chatting users,
// 2 system messages and 1 a broadcast.
std::vector<std::vector<unsigned char>> FloodPackets(int count);
// count packets of one kind: 0 user chat, 1 system message, 2 broadcast.
std::vector<std::vector<unsigned char>> PacketsOfKind(int kind, int count);
