#include "room_layout.h"

#include <cstring>
#include <string>

#include "bench_texts.h"

namespace room_layout {

const RECT ChatRect = {10, 30, 250, 430};
const RECT ListRect = {270, 30, 470, 430};
const RECT TrackRect = {250, 30, 266, 430};

PlayerInfo Player(int index) {
    PlayerInfo p;
    std::memset(&p, 0, sizeof p);
    p.id = FirstPlayerId + index;
    const std::string name = PlayerName(index);
    std::memcpy(p.name, name.c_str(), name.size() + 1); // at most 20 bytes, inside the 26-byte field
    p.flags = (index % 5 == 0 ? PlayerVip : 0) | (index % 17 == 0 ? PlayerAdmin : 0);
    p.score = -1000 + (index * 37) % 4000;
    p.extraNumber = index * 3;
    return p;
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
    return chat && list;
}

} // namespace room_layout
