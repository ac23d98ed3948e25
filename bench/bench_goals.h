// The summary's text in one place, for every benchmark harness: printf-style lines and the goal lines,
//   goal NAME VALUE <= TARGET met        (or >=, NOT-MET)
// one per goal, split on blanks by scripts. A goal whose figure was not measured (NaN: its benchmark
// was filtered out or failed) prints no line at all.
#pragma once

#include <string>

// Appends one printf-formatted piece to out.
void AddLine(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

class GoalSheet {
public:
    void AtMost(const std::string& name, double value, double target) { Add(name, value, true, target); }
    void AtLeast(const std::string& name, double value, double target) { Add(name, value, false, target); }
    // The goal lines so far, in the order they were added.
    const std::string& Lines() const { return lines_; }
    int Unmet() const { return unmet_; }
    void Clear() { lines_.clear(), unmet_ = 0; }

private:
    void Add(const std::string& name, double value, bool atMost, double target);
    std::string lines_;
    int unmet_ = 0;
};

// The growth exponent of a cost from (x0, y0) to (x1, y1): 1 is linear (NaN when a cost is missing).
double Exponent(double x0, double y0, double x1, double y1);

// summary with "met" and "NOT-MET" of its goal lines in colour, for a terminal (the file never gets them).
std::string ColourGoals(const std::string& summary);
// Whether standard output is a terminal: colour codes only then.
bool OutputIsTerminal();
