// Registration of the panel benchmarks (Store, Packet, Frame, Scroll, Growth/scroll), all through the
// public interfaces of one room (bench_room.h).
#pragma once

enum : int { GrowthHistoryCount = 4 };
extern const int GrowthHistories[GrowthHistoryCount]; // history sizes of the scroll growth table, in lines

void RegisterPanelBenchmarks();
// Which of the four history messages the store benchmark adds as the store's n-th line (FillHistory
// adds the first 128): the cycle of four moves on by one every 128 lines, so that no slot of the
// 128-line store gets back the line it held.
int ShiftedMessage(long long n);
