// Registration of the line benchmarks (Line/compare, Growth/parse).
#pragma once

enum : int { GrowthLengthCount = 5 };
extern const int GrowthLengths[GrowthLengthCount]; // line lengths of the parse growth table, in bytes

class CRichLine;

void RegisterLineBenchmarks();
// How many runs a parsed line holds.
int CountRuns(const CRichLine& line);
