// What roompanels-markup prints about a parsed line: a table for people, JSON for scripts.
#pragma once

#include <cstdio>

#include "richtext/rich_line.h"

namespace markup {

struct ReportInput {
    const CRichLine* line;
    int width;
    int flags;
};

void PrintTable(FILE* out, const ReportInput& input);
void PrintJson(FILE* out, const ReportInput& input);

} // namespace markup
