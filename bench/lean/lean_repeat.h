// Pieces of the harness's work repeated a given number of times, for counting their instructions
// (scripts/instructions.sh runs each N and 2N times under callgrind and takes the difference).
#pragma once

#include "roompanels/roompanels.h"

// WORK: stream (stored lines of the stream), chat-frame, history-frame (the chat panel without announcements) or
// list-frame (frames of the rooms the timings paint). False for an unknown work or a count out of range.
bool RepeatWork(CreateOldMjVAROFunc factory, const char* work, long count);
