/*
 * Formats the summary's goal lines, counts the unmet goals and colours the verdicts in a separate
 * copy of the text, so the plain summary stays free of escape codes.
 */
#include "bench_goals.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#define ROOMPANELS_ISATTY _isatty
#define ROOMPANELS_FILENO _fileno
#else
#include <unistd.h>
#define ROOMPANELS_ISATTY isatty
#define ROOMPANELS_FILENO fileno
#endif

// A piece longer than 511 characters is cut to fit the buffer.
void AddLine(std::string& out, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

void GoalSheet::Add(const std::string& name, double value, bool atMost, double target) {
    // Must come before the comparison: NaN compares false either way and would count as unmet.
    if (std::isnan(value)) return; // not measured in this run
    const bool met = atMost ? value <= target : value >= target;
    if (!met) ++unmet_;
    AddLine(lines_, "goal %-44s %10.3f %s %8.3f %s\n", name.c_str(), value, atMost ? "<=" : ">=", target,
            met ? "met" : "NOT-MET");
}

std::string ColourGoals(const std::string& summary) {
    std::string out;
    size_t at = 0;
    while (at < summary.size()) {
        size_t end = summary.find('\n', at);
        if (end == std::string::npos) end = summary.size();
        std::string line = summary.substr(at, end - at);
        if (line.compare(0, 5, "goal ") == 0) {
            const bool unmet = line.size() >= 7 && line.compare(line.size() - 7, 7, "NOT-MET") == 0;
            // The verdict is the last word, so colouring starts after the last blank.
            const size_t word = line.rfind(' ') + 1;
            line = line.substr(0, word) + (unmet ? "\033[31m" : "\033[32m") + line.substr(word) + "\033[0m";
        }
        out += line;
        // Adds a newline only where the input had one.
        if (end < summary.size()) out += '\n';
        at = end + 1;
    }
    return out;
}

bool OutputIsTerminal() { return ROOMPANELS_ISATTY(ROOMPANELS_FILENO(stdout)) != 0; }

// The slope on log-log axes: x from 16 to 32 with cost from 100 to 400 gives log 4 / log 2 = 2,
// quadratic growth.
double Exponent(double x0, double y0, double x1, double y1) { return std::log(y1 / y0) / std::log(x1 / x0); }
