// docs/markup.md states its rules with tables of examples, each row a line of markup and the runs the
// parser makes of it. Every row of every such table is parsed here and compared run by run, so the page
// cannot drift from the parser. A checked table has the header
//   | markup | flags | width | runs |
// (further columns are notes). The markup is a code span in which \n stands for a line feed, \xHH for a
// byte, \\ for a backslash and \| for a '|'. The runs are separated by "; ", each one of
//   text "bytes" #RRGGBB        link "bytes" #RRGGBB TARGET        image N, W cells
// followed by any of "row R" (absent: row 0) and "box l,t,r,b" (absent: not compared); texts in quotes
// use the same escapes. "none" is a line without runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "richtext/rich_line.h"
#include "richtext_fixture.h"

namespace {

std::string DocPath() {
#if defined(_WIN32)
    return std::string("Z:") + ROOMPANELS_MARKUP_DOC; // Wine sees the build machine's root as Z:
#else
    return ROOMPANELS_MARKUP_DOC;
#endif
}

// The cells of one table row, split at every '|' that is not escaped, trimmed; the escapes stay.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
            cell += "\\|";
            ++i;
        } else if (line[i] == '|') {
            const size_t from = cell.find_first_not_of(' ');
            const size_t to = cell.find_last_not_of(' ');
            cells.push_back(from == std::string::npos ? std::string() : cell.substr(from, to - from + 1));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

// The bytes an escaped text stands for; false on an escape this page does not use.
bool Unescape(const std::string& in, std::string* out) {
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            *out += in[i];
            continue;
        }
        if (++i >= in.size()) return false;
        switch (in[i]) {
        case 'n':
            *out += '\n';
            break;
        case '\\':
        case '|':
        case '"':
            *out += in[i];
            break;
        case 'x':
            if (i + 2 >= in.size()) return false;
            *out += static_cast<char>(std::strtol(in.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
            break;
        default:
            return false;
        }
    }
    return true;
}

struct ExpectedRun {
    RunView run;
    bool hasBox = false;
    RECT box = {0, 0, 0, 0};
};

// Reads one run's description; false when it does not follow the page's notation.
bool ParseRun(const std::string& notation, ExpectedRun* out) {
    std::istringstream in(notation);
    std::string kind;
    in >> kind;
    RunView& r = out->run;
    if (kind == "text" || kind == "link") {
        r.kind = kind == "text" ? KindText : KindLink;
        in >> std::ws;
        if (in.get() != '"') return false;
        std::string quoted;
        for (int c = in.get(); c != '"'; c = in.get()) {
            if (c == EOF) return false;
            quoted += static_cast<char>(c);
            if (c == '\\') quoted += static_cast<char>(in.get());
        }
        if (!Unescape(quoted, &r.text)) return false;
        std::string colour;
        in >> colour;
        if (colour.size() != 7 || colour[0] != '#') return false;
        r.colour = static_cast<unsigned>(std::strtoul(colour.c_str() + 1, nullptr, 16));
        if (kind == "link" && !(in >> r.target)) return false;
    } else if (kind == "image") {
        int number = 0, cells = 0;
        std::string unit;
        if (!(in >> number) || in.get() != ',' || !(in >> cells >> unit) || unit != "cells") return false;
        r = Image(number, cells);
    } else {
        return false;
    }
    std::string key;
    while (in >> key) {
        if (key == "row") {
            if (!(in >> r.row)) return false;
        } else if (key == "box") {
            char c1, c2, c3;
            if (!(in >> out->box.left >> c1 >> out->box.top >> c2 >> out->box.right >> c3 >> out->box.bottom) ||
                c1 != ',' || c2 != ',' || c3 != ',')
                return false;
            out->hasBox = true;
        } else {
            return false;
        }
    }
    return true;
}

// The runs cell split at "; " outside quotes.
std::vector<std::string> RunNotations(const std::string& cell) {
    std::vector<std::string> notations;
    std::string notation;
    bool quoted = false;
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && quoted && i + 1 < cell.size()) {
            notation += cell[i];
            notation += cell[++i];
            continue;
        }
        if (cell[i] == '"') quoted = !quoted;
        if (!quoted && cell[i] == ';') {
            notations.push_back(notation);
            notation.clear();
            while (i + 1 < cell.size() && cell[i + 1] == ' ')
                ++i;
            continue;
        }
        notation += cell[i];
    }
    notations.push_back(notation);
    return notations;
}

struct DocRow {
    int lineNumber;
    std::string markup; // as written
    std::string flags, width, runs;
};

std::vector<DocRow> CheckedRows(const std::string& path) {
    std::ifstream in(path);
    std::vector<DocRow> rows;
    std::string line;
    bool inTable = false;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] != '|') {
            inTable = false;
            continue;
        }
        const std::vector<std::string> cells = Cells(line);
        if (cells.size() >= 4 && cells[0] == "markup" && cells[1] == "flags" && cells[2] == "width" &&
            cells[3] == "runs") {
            inTable = true;
            continue;
        }
        if (!inTable || line.compare(0, 4, "|---") == 0) continue;
        if (cells.size() < 4) {
            rows.push_back(DocRow{number, line, "", "", ""}); // reported as malformed below
            continue;
        }
        rows.push_back(DocRow{number, cells[0], cells[1], cells[2], cells[3]});
    }
    return rows;
}

TEST(MarkupDoc, EveryExampleRowIsWhatTheParserMakes) {
    const std::string path = DocPath();
    const std::vector<DocRow> rows = CheckedRows(path);
    ASSERT_FALSE(rows.empty()) << path << ": no table of examples found";
    for (const DocRow& row : rows) {
        SCOPED_TRACE("markup.md line " + std::to_string(row.lineNumber) + ": " + row.markup);
        std::string markup;
        const std::string& m = row.markup;
        ASSERT_TRUE(m.size() >= 2 && m.front() == '`' && m.back() == '`' &&
                    Unescape(m.substr(1, m.size() - 2), &markup))
            << "the markup cell is not a code span in the page's notation";
        char* end = nullptr;
        const long flags = std::strtol(row.flags.c_str(), &end, 10);
        ASSERT_TRUE(!row.flags.empty() && *end == '\0') << "flags: " << row.flags;
        const long width = std::strtol(row.width.c_str(), &end, 10);
        ASSERT_TRUE(!row.width.empty() && *end == '\0') << "width: " << row.width;

        std::vector<ExpectedRun> expected;
        if (row.runs != "none") {
            for (const std::string& notation : RunNotations(row.runs)) {
                ExpectedRun run;
                ASSERT_TRUE(ParseRun(notation, &run)) << "a run the page's notation does not allow: " << notation;
                expected.push_back(run);
            }
        }

        CRichLine line;
        line.SetText(markup.c_str());
        line.Parse(static_cast<int>(flags), static_cast<int>(width));
        std::vector<RunView> got = RunsOf(line);
        const std::vector<RECT> boxes = BoxesOf(line);
        // Columns are not part of the notation.
        for (RunView& r : got)
            r.column = 0;
        std::vector<RunView> want;
        for (const ExpectedRun& e : expected)
            want.push_back(e.run);
        EXPECT_EQ(got, want);
        for (size_t i = 0; i < expected.size() && i < boxes.size(); ++i)
            if (expected[i].hasBox) {
                EXPECT_EQ(boxes[i], expected[i].box) << "run " << i;
            }
    }
}

} // namespace
