// The scripted room session (its grammar is in common/scenario_parser.h, the file is the Linux demo's
// demo/scenario.txt): the host reads the file with the C runtime and turns its texts into GBK with
// code page 936.
#pragma once

#include "host.h"

#include "common/scenario_event.h"

// Reads and parses the scenario at path. On failure returns false with error set ("path:line: ...");
// the events that parsed before the bad line are kept.
bool LoadScenario(const char* path, Scenario* out, char* error, int errorCapacity);
