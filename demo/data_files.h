// The data files the component looks for in the host executable's directory. The component itself
// says nothing when one is missing (Init still returns 1), so hosts check the paths themselves.
#pragma once

#include <cstdio>
#include <string>

namespace demo {

struct DataFile {
    const char* name;   // relative to the executable's directory, exactly as the component appends it
    const char* effect; // what is lost without it
    bool badge;         // one of the five badge images (the markup tool needs those only)
};

// In the order the component loads them.
extern const DataFile DataFiles[6];

// Prints "<program>: warning: <path> is missing: <effect>" to out for each missing file (badges only,
// when badgesOnly) and returns how many are missing. directory ends in '/'.
int WarnMissingDataFiles(FILE* out, const char* program, const std::string& directory, bool badgesOnly);

} // namespace demo
