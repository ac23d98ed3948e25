// Benchmarks of the paths that grow with the room or the history: a scrolled-up chat frame, list
// frames at the bottom of large lists, user chat with many users known, filling rooms and removing
// every player of a list in a random order.
#pragma once

enum : int { RoomSizeCount = 3, RemovalSizeCount = 4 };
extern const int RoomSizes[RoomSizeCount];       // players of the list and room fill tables
extern const int RemovalSizes[RemovalSizeCount]; // players of the list removal table

void RegisterScaleBenchmarks();
