// RankTable: score thresholds and the rank title of each, read once from "rank.ini".
//
// File format, line by line (LF or CR LF):
//   header   five bytes of key, '=', then the entry count (1..30), read from the seventh byte on
//   entries  exactly count lines "title=threshold"; the title is everything before the first '='
//            (1..21 bytes, not trimmed), the threshold a signed decimal number
// Lines after the last counted entry are not read. Any fault leaves the table unloaded.
#pragma once

#include "roompanels/cstring.h"

enum : int {
    RankTitleMax = 30,      // entries a table holds
    RankTitleMaxBytes = 21, // bytes of one title
};

struct RankTable {
    // Titles are kept as shared strings so that a lookup during painting copies without allocating.
    CString titles[RankTitleMax];
    int thresholds[RankTitleMax] = {};
    int count = 0;
    // Set only when a whole file was read without fault; lookups use the table only while set.
    bool loaded = false;
};

// Fills table from the file at path. The outcome is kept in table.loaded.
void LoadRankTable(const char* path, RankTable& table);

// When the table is loaded: the title of the entry with the greatest threshold at most score (the first
// of equals), or of the lowest threshold when none is at most score, into out; returns 1. Otherwise
// returns 0 and leaves out as it was.
int LookupRankTitle(const RankTable& table, int score, CString& out);
