// What roompanels-markup warns about in a line of markup: constructs that the panel reads differently
// from what their writer most likely meant (a link tag that swallows the rest of the line, a colour
// that is not hexadecimal, an image number no badge has, a tag that eats the text after it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace markup {

struct Warning {
    int character; // where the construct starts: the line's characters counted from 1
    std::string message;
};

// The badge images a session registers: numbers 0 to BadgeCount - 1.
constexpr int BadgeCount = 5;

// The warnings for the GBK line gbk parsed with flags, in the order of the line. The line is scanned
// the way the parser scans it (the same constructs in the same order, double-byte characters stepped
// over whole), so each warning names a construct the parser really reads there.
std::vector<Warning> FindWarnings(const std::string& gbk, int flags);

// The first character of the valid UTF-8 text that GBK cannot hold, and its place (counted from 1);
// false when GBK holds them all.
bool FindCharacterWithoutGbk(const std::string& utf8, uint32_t* codepoint, int* character);

} // namespace markup
