// The room of the lean harness, built through the public interface of the loaded library only: the
// same room as the Google Benchmark program's (bench_room.h) — a panel pair on a host that only
// counts, 200 players, a chat panel of 40 cells by 20 rows and a player list of 20 rows with every
// column.
#pragma once

#include "roompanels/roompanels.h"
#include "support/recording_host.h"
#include "support/recording_listener.h"

struct LeanHost : NullHost {
    LeanHost() { listener.keepCalls = false; }
    RecordingListener listener;
};

class LeanRoom {
public:
    enum : int { Players = 200, FirstPlayerId = 1000, HistoryCapacity = 128, VisibleRows = 20 };

    LeanRoom(CreateOldMjVAROFunc factory, LeanHost& host);
    ~LeanRoom();
    LeanRoom(const LeanRoom&) = delete;
    LeanRoom& operator=(const LeanRoom&) = delete;

    bool Valid() const { return chat && list; }
    // The history as the benchmarks fill it: the sample lines in turn, 128 of them; both panels active.
    void FillHistory();
    // Announcements added until the panel holds two (its capacity).
    void TopUpAnnouncements();

    IPanelPair* pair = nullptr;
    IChatPanel* chat = nullptr;
    IPlayerList* list = nullptr;
    void* target = reinterpret_cast<void*>(0x1000); // opaque to the component
};

// How many sample lines there are (bench_texts.h); room_layout::HistoryMessage(k) stores line k.
int SampleCount();
