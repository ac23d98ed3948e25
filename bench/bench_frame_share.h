// The component's share of a real frame: a full room (a 128-line chat panel with two announcements and
// a 200-player list) painted on the counting host, against the same room's whole frame in a software
// renderer (bench_framebuffer.h): the window cleared, then both panels drawn into it.
#pragma once

// The game client's window (800 x 600), whose frame the room's panels are painted into at their rectangles.
enum : int { FrameWidth = 800, FrameHeight = 600 };

void RegisterFrameShareBenchmarks();
