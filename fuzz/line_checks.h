// Checks of a parsed CRichLine that every target applies to the lines it can reach: every run's bytes are the line's
// bytes at the run's offset, rows never go back, the row count follows the last run, wrapping keeps to the width, and
// the layout matches the rows.
#pragma once

#include <string>
#include <vector>

#include "richtext/rich_line.h"
#include "support/link_target_text.h"

// One run as plain values, for comparing lines.
struct RunSnapshot {
    std::string text;
    std::string linkTarget;
    int offset, colour, row, column, image, widthChars, kind;
    struct {
        int left, top, right, bottom; // RECT's fields, which are long on Windows
    } box;
    bool operator==(const RunSnapshot& o) const;
};

struct LineSnapshot {
    std::vector<RunSnapshot> runs;
    int rowCount, pixelHeight, pixelWidth, wrapWidth;
    bool operator==(const LineSnapshot& o) const;
};

LineSnapshot Snapshot(const CRichLine& line);
// Describes the first difference, for the failure message.
std::string Difference(const LineSnapshot& a, const LineSnapshot& b);

// The structural invariants above. flags is what the line was last parsed with, or -1 if unknown.
void CheckLine(const CRichLine& line, int flags);
