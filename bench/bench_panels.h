// Registration of the panel benchmarks (Store, Packet, Frame, Scroll, Growth/scroll), all through the
// public interfaces of one room (bench_room.h).
#pragma once

enum : int { GrowthHistoryCount = 4 };
extern const int GrowthHistories[GrowthHistoryCount]; // history sizes of the scroll growth table, in lines

void RegisterPanelBenchmarks();
