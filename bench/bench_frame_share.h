// The component's share of a real frame: a full room (a 128-line chat panel with two announcements and
// a 200-player list) painted on the counting host, against the same room's whole frame in a software
// renderer (bench_framebuffer.h): the window cleared, then both panels drawn into it.
#pragma once

enum : int { FrameWidth = 480, FrameHeight = 440 }; // the room's window: both panels' rectangles inside

void RegisterFrameShareBenchmarks();
