// Benchmarks of the paths that grow with the room or the history: a scrolled-up chat frame, list
// frames at the bottom of large lists, user chat with many users known, and filling rooms.
#pragma once

enum : int { RoomSizeCount = 3 };
extern const int RoomSizes[RoomSizeCount]; // players of the list and room fill tables

void RegisterScaleBenchmarks();
