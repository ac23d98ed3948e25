#include "lean_room.h"

#include <cstring>
#include <string>

#include "bench_texts.h"

namespace {

const RECT ChatRect = {10, 30, 250, 430};
const RECT ListRect = {270, 30, 470, 430};
const RECT TrackRect = {250, 30, 266, 430};
enum : int { ChatPanelId = 7, ListId = 9, ZoneBase = 500 };

ChatMessage Message(int kind, const std::string& text) {
    ChatMessage m;
    std::memset(&m, 0, sizeof m);
    m.marker = 1;
    m.kind = kind;
    const size_t keep = text.size() < sizeof m.text - 1 ? text.size() : sizeof m.text - 1;
    std::memcpy(m.text, text.data(), keep);
    return m;
}

PlayerInfo Player(int index) {
    PlayerInfo p;
    std::memset(&p, 0, sizeof p);
    p.id = LeanRoom::FirstPlayerId + index;
    const std::string name = PlayerName(index);
    std::memcpy(p.name, name.c_str(), name.size() + 1); // at most 20 bytes, inside the field
    p.flags = (index % 5 == 0 ? PlayerVip : 0) | (index % 17 == 0 ? PlayerAdmin : 0);
    p.score = -1000 + (index * 37) % 4000;
    p.extraNumber = index * 3;
    return p;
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
    pair->Init(&host, &host);
    chat = pair->GetChatPanel();
    list = pair->GetPlayerList();
    pair->SetChatPanelId(ChatPanelId);
    pair->SetListIdentity(ListId, ZoneBase);
    pair->SetChatRect(&ChatRect);
    pair->SetListRect(&ListRect);
    pair->SetSelfId(FirstPlayerId);
    pair->SetAllowBothActive(1);
    for (int i = 0; i < Players; ++i) {
        const PlayerInfo p = Player(i);
        pair->UpdateUser(&p);
    }
    if (chat) {
        chat->SetListener(&host.listener);
        chat->SetTrackRect(&TrackRect);
    }
    if (list) {
        list->SetColumn(ColumnVipBadge, 272, 32, 1);
        list->SetColumn(ColumnName, 290, 32, 1);
        list->SetColumn(ColumnExtraNumber, 370, 32, 1);
        list->SetColumn(ColumnScore, 400, 32, 1);
        list->SetColumn(ColumnRankTitle, 430, 32, 1);
        const PointerEvent select = {PointerSelect, 0, ZoneBase + 3}; // a highlighted row in every frame
        list->HandlePointer(&select);
    }
    pair->SetActive(TargetBoth, 1);
}

LeanRoom::~LeanRoom() {
    if (!pair) return;
    pair->Release();
    DestroyPanelPair(pair);
}

void LeanRoom::FillHistory() {
    if (!chat) return;
    chat->Clear();
    pair->SetChatRect(&ChatRect); // Clear leaves the rows the announcements took; this restores 20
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
