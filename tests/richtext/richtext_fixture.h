// Helpers for the rich-text tests: a line's runs as plain values that tables of cases can spell out.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "richtext/rich_line.h"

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
inline std::string Str(const LinkTarget& s) { return std::string(s.GetString(), static_cast<size_t>(s.GetLength())); }

inline std::vector<RunView> RunsOf(const CRichLine& line) {
    std::vector<RunView> runs;
    for (const RichSegment* s = line.FirstSegment(); s; s = s->next) {
        RunView r{s->kind, Str(s->text), static_cast<unsigned>(s->colour), Str(s->linkTarget), s->row, s->column};
        if (s->kind == KindImage) r.target = std::to_string(s->image) + "x" + std::to_string(s->widthChars);
        runs.push_back(r);
    }
    return runs;
}

inline std::vector<RECT> BoxesOf(const CRichLine& line) {
    std::vector<RECT> boxes;
    for (const RichSegment* s = line.FirstSegment(); s; s = s->next)
        boxes.push_back(s->box);
    return boxes;
}

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// The list's links in both directions agree, and rows never go back.
inline void ExpectListConsistent(const CRichLine& line) {
    const RichSegment* prev = nullptr;
    int count = 0;
    for (const RichSegment* s = line.FirstSegment(); s; s = s->next) {
        EXPECT_EQ(s->prev, prev);
        if (prev) {
            EXPECT_GE(s->row, prev->row);
        }
        prev = s;
        ++count;
    }
    if (prev) {
        EXPECT_EQ(line.GetRowCount(), prev->row + 1);
    } else {
        EXPECT_EQ(count, 0);
    }
}

inline void ParseLine(CRichLine& line, const std::string& text, int flags, int width) {
    line.SetText(text.c_str());
    line.Parse(flags, width);
}
