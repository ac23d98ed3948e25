// The lean harness's summary, in the Google Benchmark program's format: sections of figures, then one
// "goal NAME VALUE OP TARGET met|NOT-MET" line per goal.
#pragma once

#include <string>

#include "lean_figures.h"

// build: what was measured (the library's platform and how it was loaded).
std::string LeanSummary(const LeanFigures& figures, const std::string& build);
