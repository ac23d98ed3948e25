// The reference reading of a line's markup, written from the rules as they read, with no call into the
// component: the character-safe cut, the constructs read byte by byte, each run placed into its row and
// column as it arrives and split where it does not fit, and the pixel boxes of the layout. The tests
// and the fuzz targets compare CRichLine::Parse with it (compare_with_reference.h), so a rule of the
// markup changes here and in no other reading.
#pragma once

#include <string>
#include <vector>

namespace ref {

enum : int {
    Default = 0xFFFFFF, // colours
    Link = 0xCFE7F1,
    TextRun = 1, // kinds
    LinkRun = 3,
    ImageRun = 4
};

// CutToCharBoundary: the byte length kept of text for a budget of n bytes.
int Cut(const std::string& text, int n);

// One run as the parser appends it (a piece of it where it was split at a row's end).
struct Placed {
    int kind = TextRun;
    int colour = Default;
    std::string text;   // empty for a picture
    std::string target; // of a link run; empty otherwise
    int image = 0;      // picture number
    int width = 0;      // picture width in cells (a later run keeps it; only a picture's is compared)
    int offset = 0;     // where the run's bytes begin in the line's text
    bool startsRow = false;
    int row = 0, column = 0;
    int left = 0, top = 0, right = 0, bottom = 0; // pixel box, relative to the line's origin
};

struct Reading {
    std::vector<Placed> runs;
    int rowCount = 0; // these three only when there are runs
    int pixelHeight = 0;
    int pixelWidth = 0;
};

// The runs of text (no zero byte) parsed with flags and wrapped at width cells (1..300).
Reading ReadMarkup(const std::string& text, int flags, int width);

} // namespace ref
