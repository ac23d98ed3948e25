// Draws one parsed line into a PNG file with the demo's renderer, the badges from a data folder
// registered as images 0 to 4 (as the chat panel registers them).
#pragma once

#include <string>

#include "richtext/rich_line.h"

namespace markup {

struct PngRequest {
    std::string path;
    std::string fontPath;
    std::string dataDir; // ends in '/'
    int width = 40;      // wrap width in cells, drawn as a guide
};

bool RenderPng(CRichLine& line, const PngRequest& request, std::string* error);

} // namespace markup
