// A parsed line against the reference reading of its text (reference_markup.h).
#pragma once

#include <string>

#include "richtext/rich_line.h"
#include "support/reference_markup.h"

// An empty string when line holds exactly the reading's runs (text, link target, kind, offset, colour,
// row, column, row-break flag, image, width, box, each linked back to the one before) and its row count
// and pixel size, else what differs first.
std::string CompareWithReference(const CRichLine& line, const ref::Reading& expected);
