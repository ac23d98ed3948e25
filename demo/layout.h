// Where the demo puts things in its 1024 x 640 window. `roompanels-demo --layout` prints these
// values as JSON, so that tests find the panels without copying the numbers.
#pragma once

#include "roompanels/roompanels.h"

namespace demo {
namespace layout {

constexpr int WindowWidth = 1024;
constexpr int WindowHeight = 640;

// The chat panel: 100 cells of 6 pixels, 25 rows of 20.
constexpr RECT Chat = {16, 40, 616, 540};
// The host's scroll bar for the chat history; the thumb's y travels from top to bottom of the track.
constexpr RECT Track = {624, 40, 638, 540};
constexpr int ThumbHeight = 28;

// The player list: 12 rows of 20 pixels below a header line.
constexpr RECT List = {656, 64, 1008, 304};
constexpr int ListRowHeight = 20;
constexpr int ListHeaderY = 42;
// Column positions for the top row (drawing coordinates, not offsets).
constexpr int ColumnVipX = 660;
constexpr int ColumnNameX = 688;
constexpr int ColumnSeatX = 774;
constexpr int ColumnScoreX = 810;
constexpr int ColumnRankX = 864;
constexpr int ColumnY = 64;
// An information box under the list.
constexpr RECT Info = {656, 320, 1008, 540};

// The status line and the text field along the bottom.
constexpr int StatusY = 552;
constexpr RECT Field = {16, 600, 1008, 624};

// Identities handed to the component.
constexpr int ChatPanelId = 7001;
constexpr int ListId = 7002;
constexpr int ListZoneBase = 100;

// Hands the panels their identities and rectangles, shows both, and sets the list's five columns.
inline void PlacePanels(IPanelPair* pair, IPlayerList* list) {
    pair->SetChatPanelId(ChatPanelId);
    pair->SetListIdentity(ListId, ListZoneBase);
    pair->SetChatRect(&Chat);
    pair->SetListRect(&List);
    pair->SetAllowBothActive(1);
    pair->SetActive(TargetBoth, 1);
    // Badges are 18 pixels high: one pixel down to sit in the 20-pixel row.
    list->SetColumn(ColumnVipBadge, ColumnVipX, ColumnY + 1, 1);
    list->SetColumn(ColumnName, ColumnNameX, ColumnY, 1);
    list->SetColumn(ColumnExtraNumber, ColumnSeatX, ColumnY, 1);
    list->SetColumn(ColumnScore, ColumnScoreX, ColumnY, 1);
    list->SetColumn(ColumnRankTitle, ColumnRankX, ColumnY, 1);
}

} // namespace layout
} // namespace demo
