/*
 * Makes the contents of the benchmark room and puts them into a panel pair through its public
 * interface. Players, messages and removal order are computed from an index or a fixed seed, so
 * each run gets the same input. SetUp comes first, as it initialises the pair and places the
 * panels; FillHistory and TopUpAnnouncements then add messages to the chat panel.
 */
#include "room_layout.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "bench_texts.h"

namespace room_layout {

// The three areas share top and bottom and do not overlap: the track starts at the chat's right
// edge, 250, and ends at 266, before the list begins at 270.
const RECT ChatRect = {10, 30, 250, 430};
const RECT ListRect = {270, 30, 470, 430};
const RECT TrackRect = {250, 30, 266, 430};

PlayerInfo Player(int index) {
    PlayerInfo p;
    // Clears fields not set below and the bytes after the name, so equal indexes give equal
    // records.
    std::memset(&p, 0, sizeof p);
    p.id = FirstPlayerId + index;
    const std::string name = PlayerName(index);
    std::memcpy(p.name, name.c_str(), name.size() + 1); // at most 20 bytes, inside the 26-byte field
    // The two flags are independent: index 85 is divisible by both 5 and 17 and gets both.
    p.flags = (index % 5 == 0 ? PlayerVip : 0) | (index % 17 == 0 ? PlayerAdmin : 0);
    // Scores run from -1000 to 2999. Index 109 gives 4033, which wraps to 33 and so to -967.
    p.score = -1000 + (index * 37) % 4000;
    p.extraNumber = index * 3;
    return p;
}

void AddPlayers(IPlayerList* list, int players) {
    for (int i = 0; i < players; ++i) {
        const PlayerInfo p = Player(i);
        list->UpdatePlayer(&p);
    }
}

std::vector<int> RemovalOrder(int players) {
    std::vector<int> order;
    for (int i = 0; i < players; ++i)
        order.push_back(FirstPlayerId + i);
    // The seed fixes the order for one standard library; std::shuffle may order the same seed
    // differently in another.
    std::shuffle(order.begin(), order.end(), std::mt19937(2024u));
    return order;
}

ChatMessage Message(int kind, const char* text) {
    ChatMessage m;
    std::memset(&m, 0, sizeof m);
    m.marker = 1;
    m.kind = kind;
    const size_t n = std::strlen(text);
    const size_t keep = n < sizeof m.text - 1 ? n : sizeof m.text - 1; // the field keeps 255 bytes and a zero
    // The terminating zero comes from the memset, since keep is at most one less than the field.
    std::memcpy(m.text, text, keep);
    return m;
}

// The index wraps round the samples, so i may exceed their number but must not be negative.
// Samples with flags 7 become system messages, without a leading badge if they have one.
ChatMessage HistoryMessage(int i) {
    const LineSample& s = LineSamples()[static_cast<size_t>(i) % LineSamples().size()];
    if (s.flags != 7) return Message(MessagePlain, s.markup.c_str());
    const std::string badge = "/img0310";
    const std::string text = s.markup.compare(0, badge.size(), badge) == 0 ? s.markup.substr(badge.size()) : s.markup;
    return Message(MessageSystem, text.c_str());
}

ChatMessage AnnouncementMessage(int i) {
    const std::string text = AnnouncementText() + (i % 2 ? " 2" : " 1");
    return Message(MessageAnnouncement, text.c_str());
}

bool SetUp(IPanelPair* pair, IHostRenderer* renderer, IHotZoneSink* sink, IChatListener* listener, int players) {
    if (!pair) return false;
    pair->Init(renderer, sink);
    IChatPanel* chat = pair->GetChatPanel();
    IPlayerList* list = pair->GetPlayerList();
    pair->SetChatPanelId(ChatPanelId);
    pair->SetListIdentity(ListId, ZoneBase);
    pair->SetChatRect(&ChatRect);
    pair->SetListRect(&ListRect);
    pair->SetSelfId(FirstPlayerId);
    pair->SetAllowBothActive(1);
    for (int i = 0; i < players; ++i) {
        const PlayerInfo p = Player(i);
        pair->UpdateUser(&p);
    }
    if (chat) {
        chat->SetListener(listener);
        chat->SetTrackRect(&TrackRect);
    }
    if (list) {
        list->SetColumn(ColumnVipBadge, 272, 32, 1);
        list->SetColumn(ColumnName, 290, 32, 1);
        list->SetColumn(ColumnExtraNumber, 370, 32, 1);
        list->SetColumn(ColumnScore, 400, 32, 1);
        list->SetColumn(ColumnRankTitle, 430, 32, 1);
        const PointerEvent select = {PointerSelect, 0, ZoneBase + 3};
        list->HandlePointer(&select);
    }
    pair->SetActive(TargetBoth, 1);
    // A missing panel gives false, but the pair and the other panel have been set up by then.
    return chat && list;
}

void FillHistory(IPanelPair* pair, IChatPanel* chat, int lines) {
    if (!chat) return;
    chat->Clear();
    pair->SetChatRect(&ChatRect); // Clear leaves the rows the announcements took; this restores 20
    for (int i = 0; i < lines; ++i) {
        const ChatMessage m = HistoryMessage(i);
        chat->AddMessage(&m);
    }
    pair->SetActive(TargetBoth, 1);
}

void TopUpAnnouncements(IChatPanel* chat, int count) {
    if (!chat) return;
    // The bound on i ends the loop even if the panel's count does not rise. With count 2 and one
    // announcement held, one more is added, the text ending in 1.
    for (int i = 0; chat->GetAnnouncementCount() < count && i < count; ++i) {
        const ChatMessage m = AnnouncementMessage(i);
        chat->AddMessage(&m);
    }
}

} // namespace room_layout
