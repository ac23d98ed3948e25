// The scripted room session (its grammar is in common/scenario_parser.h): the demo reads the file and
// turns its texts into GBK with iconv.
#pragma once

#include <string>

#include "roompanels/roompanels.h"

#include "common/scenario_event.h"

namespace demo {

// Reads and parses the scenario at path. On failure returns false and sets error ("path:12: ...");
// events then holds what parsed before the bad line.
bool LoadScenario(const std::string& path, Scenario* events, std::string* error);

} // namespace demo
