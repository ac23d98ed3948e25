// Helpers for the rich-text tests: a line's runs as plain values that tables of cases can spell out.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "richtext/rich_line.h"
#include "support/link_target_text.h"

// Holds what the tests compare of one run. The helpers below fill it by position, so the order of
// the fields must match their braces. Offset, box and link id are left out; tests that need them
// read the segments themselves.
struct RunView {
    int kind = KindText;
    std::string text;
    unsigned colour = DefaultColour;
    std::string target;
    int row = 0;
    int column = 0;

    bool operator==(const RunView& o) const {
        return kind == o.kind && text == o.text && colour == o.colour && target == o.target && row == o.row &&
               column == o.column;
    }
};

inline std::ostream& operator<<(std::ostream& out, const RunView& r) {
    // std::hex stays set on a stream, so std::dec has to follow the colour; without it row 10
    // would print as a.
    return out << "{kind " << r.kind << " '" << r.text << "' 0x" << std::hex << r.colour << std::dec << " target '"
               << r.target << "' row " << r.row << " col " << r.column << "}";
}

// Shorthands for expected runs.
inline RunView Text(const std::string& text, unsigned colour = DefaultColour, int row = 0, int column = 0) {
    return RunView{KindText, text, colour, "", row, column};
}
inline RunView Link(const std::string& text, const std::string& target, unsigned colour = LinkColour, int row = 0,
                    int column = 0) {
    return RunView{KindLink, text, colour, target, row, column};
}
// Image runs carry their number in target, as text, so one table type holds every kind.
inline RunView Image(int number, int cells, int row = 0, int column = 0) {
    return RunView{KindImage, "", DefaultColour, std::to_string(number) + "x" + std::to_string(cells), row, column};
}

inline std::string Str(const CString& s) { return std::string(s.GetString(), static_cast<size_t>(s.GetLength())); }
inline std::string Str(const TextSpan& s) { return std::string(s.GetString(), static_cast<size_t>(s.GetLength())); }
inline std::string Str(const LinkTarget& s) { return TargetText(s); }

inline std::vector<RunView> RunsOf(const CRichLine& line) {
    std::vector<RunView> runs;
    for (const RichRun& s : line.Runs()) {
        RunView r{s.kind, Str(s.text), static_cast<unsigned>(s.colour), Str(s.linkTarget), s.row, s.column};
        if (s.kind == KindImage) r.target = std::to_string(s.image) + "x" + std::to_string(s.widthChars);
        runs.push_back(r);
    }
    return runs;
}

// The run at index (0 first); a default run when there is none.
inline RichRun RunAt(const CRichLine& line, int index) {
    for (RunRange::Iterator it = line.Runs().begin(); it != line.Runs().end(); ++it)
        if (it.Index() == index) return *it;
    return RichRun();
}

inline std::vector<RECT> BoxesOf(const CRichLine& line) {
    std::vector<RECT> boxes;
    for (const RichRun& s : line.Runs())
        boxes.push_back(s.box);
    return boxes;
}

// The platform's RECT has no comparison of its own, and comparing vectors of boxes needs one.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// Rows never go back, and the row count is the last run's row and one.
inline void ExpectListConsistent(const CRichLine& line) {
    int count = 0, lastRow = -1;
    for (const RichRun& s : line.Runs()) {
        EXPECT_GE(s.row, lastRow);
        lastRow = s.row;
        ++count;
    }
    EXPECT_EQ(count, line.RunCount());
    EXPECT_EQ(line.GetRowCount(), lastRow + 1);
}

// Both calls are needed, since SetText alone leaves the earlier runs in place. A zero byte in text
// would cut it short, because only its c_str() is passed.
inline void ParseLine(CRichLine& line, const std::string& text, int flags, int width) {
    line.SetText(text.c_str());
    line.Parse(flags, width);
}
