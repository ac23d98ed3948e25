// A reference reading of a line's markup: the byte-by-byte parser the component used before its
// single-pass scan, kept as plain code over standard strings. Tests and fuzz targets compare every
// run, row, box and colour of CRichLine::Parse with it.
#pragma once

#include <string>
#include <vector>

#include "richtext/rich_line.h"

struct ReferenceRun {
    std::string text;
    int offset = 0;
    int colour = DefaultColour;
    std::string linkTarget;
    int row = 0;
    int column = 0;
    RECT box = {0, 0, 0, 0};
    int startsRow = 0;
    int image = 0;
    int widthChars = 0;
    int kind = KindText;
};

struct ReferenceLine {
    std::vector<ReferenceRun> runs;
    int rowCount = 0;
    int pixelHeight = 0;
    int pixelWidth = 0;
};

// The runs of text (length bytes, no zero byte) parsed with flags at width 1..300.
ReferenceLine ReferenceParse(const char* text, int length, int flags, int width);

// An empty string when line holds exactly the reference's runs and metrics, else what differs first.
std::string CompareWithReference(const CRichLine& line, const ReferenceLine& expected);
