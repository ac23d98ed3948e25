#include "lean_room.h"

#include <cstring>
#include <string>

#include "bench_texts.h"
#include "room_layout.h"

namespace {

ChatMessage Message(int kind, const std::string& text) {
    ChatMessage m;
    std::memset(&m, 0, sizeof m);
    m.marker = 1;
    m.kind = kind;
    const size_t keep = text.size() < sizeof m.text - 1 ? text.size() : sizeof m.text - 1;
    std::memcpy(m.text, text.data(), keep);
    return m;
}

} // namespace

int SampleCount() { return static_cast<int>(LineSamples().size()); }

ChatMessage SampleMessage(int k) {
    const LineSample& s = LineSamples()[static_cast<size_t>(k) % LineSamples().size()];
    if (s.flags != 7) return Message(MessagePlain, s.markup);
    const std::string badge = "/img0310";
    const bool hasBadge = s.markup.compare(0, badge.size(), badge) == 0;
    return Message(MessageSystem, hasBadge ? s.markup.substr(badge.size()) : s.markup);
}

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

void LeanRoom::FillHistory() {
    if (!chat) return;
    chat->Clear();
    pair->SetChatRect(&room_layout::ChatRect); // Clear leaves the rows the announcements took; this restores 20
    for (int i = 0; i < HistoryCapacity; ++i) {
        const ChatMessage m = SampleMessage(i);
        chat->AddMessage(&m);
    }
    pair->SetActive(TargetBoth, 1);
}

void LeanRoom::TopUpAnnouncements() {
    if (!chat) return;
    for (int i = 0; chat->GetAnnouncementCount() < 2 && i < 2; ++i) {
        const std::string text = AnnouncementText() + (i % 2 ? " 2" : " 1");
        const ChatMessage m = Message(MessageAnnouncement, text);
        chat->AddMessage(&m);
    }
}
