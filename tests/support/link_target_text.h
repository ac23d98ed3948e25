// A link run's target as one string, for tests and fuzz checks that compare it with an expected text.
#pragma once

#include <string>

#include "richtext/rich_line.h"

inline std::string TargetText(const LinkTarget& target) {
    std::string out(static_cast<size_t>(target.GetLength()) + 1, '\0');
    target.CopyTo(&out[0], static_cast<int>(out.size()));
    out.pop_back();
    return out;
}
