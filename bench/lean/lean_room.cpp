/*
 * Ties the harness's room to the loaded library: the factory makes the pair, and room_layout sets
 * it up and fills it. With no factory or no pair, the panels stay null and Valid() is false.
 */
#include "lean_room.h"

#include "bench_texts.h"
#include "room_layout.h"

int SampleCount() { return static_cast<int>(LineSamples().size()); }

LeanRoom::LeanRoom(CreateOldMjVAROFunc factory, LeanHost& host) {
    pair = factory ? factory() : nullptr;
    if (!pair) return;
    room_layout::SetUp(pair, &host, &host, &host.listener, Players);
    chat = pair->GetChatPanel();
    list = pair->GetPlayerList();
}

LeanRoom::~LeanRoom() {
    if (!pair) return;
    pair->Release();
    DestroyPanelPair(pair);
}

void LeanRoom::FillHistory() { room_layout::FillHistory(pair, chat, HistoryCapacity); }

void LeanRoom::TopUpAnnouncements() { room_layout::TopUpAnnouncements(chat, 2); }
