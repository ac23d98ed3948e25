// The benchmark room's layout, shared by the Google Benchmark rooms (bench_room.h) and the lean
// harness (lean/lean_room.h), so that both measure the same room: a chat panel of 40 cells by 20 rows
// with its scroll track, a player list of 20 rows with every column, the room's players, one list row
// selected (a highlight in every frame). Only the public interface is used.
#pragma once

#include <vector>

#include "roompanels/roompanels.h"

namespace room_layout {

enum : int { FirstPlayerId = 1000, ChatPanelId = 7, ListId = 9, ZoneBase = 500 };

// Below the screen's top edge, so that badges (drawn 3 pixels above their row) lie inside the screen.
extern const RECT ChatRect;
extern const RECT ListRect;
extern const RECT TrackRect;

// The player with this index as the rooms add them (id FirstPlayerId + index; every fifth a VIP).
PlayerInfo Player(int index);

// Adds the players numbered 0 .. players - 1 to list (UpdatePlayer of each).
void AddPlayers(IPlayerList* list, int players);
// The ids of the players numbered 0 .. players - 1 in the removal benchmarks' random order (the same
// order every run, in every harness).
std::vector<int> RemovalOrder(int players);

// A new message: zeros, marker 1, kind, text cut to the field.
ChatMessage Message(int kind, const char* text);
// The history's i-th line: the sample lines (bench_texts.h) in turn; lines with links go in as system
// messages, which bring their own badge.
ChatMessage HistoryMessage(int i);
// Announcement i: the announcement text, numbered 1 or 2 in turn.
ChatMessage AnnouncementMessage(int i);

// Initialises pair on renderer and sink, lays the panels out, adds players players and activates
// both panels; listener hears the chat panel. False when the pair has no panels.
bool SetUp(IPanelPair* pair, IHostRenderer* renderer, IHotZoneSink* sink, IChatListener* listener, int players);

// Empties chat (pair's chat panel), restores its 20 rows and adds the first lines history lines; leaves both
// panels active.
void FillHistory(IPanelPair* pair, IChatPanel* chat, int lines);
// Adds announcements until chat holds count of them (capacity 2).
void TopUpAnnouncements(IChatPanel* chat, int count);

} // namespace room_layout
