/*
 * Turns a parsed line into plain values that can be compared, and checks the structure of a single
 * line without a second one to compare it with. Snapshot copies the runs and totals, the
 * comparison operators decide whether two copies agree, and Difference puts an unequal pair into
 * words. CheckLine walks the runs once, testing each against the line's text and the run before
 * it, then tests the line's totals against what the walk added up.
 */
#include "line_checks.h"

#include <cstdio>
#include <cstring>

#include "fuzz_host.h"

// The unnamed box struct has no comparison of its own, so its edges are compared one by one. A
// field added to RunSnapshot must be added here and in Snapshot, or a difference in it goes
// unnoticed.
bool RunSnapshot::operator==(const RunSnapshot& o) const {
    return text == o.text && linkTarget == o.linkTarget && offset == o.offset && colour == o.colour && row == o.row &&
           column == o.column && image == o.image && widthChars == o.widthChars && kind == o.kind &&
           box.left == o.box.left && box.top == o.box.top && box.right == o.box.right && box.bottom == o.box.bottom;
}

bool LineSnapshot::operator==(const LineSnapshot& o) const {
    // Clearing the runs leaves the pixel width as it was, so it means something only while there are runs.
    return runs == o.runs && rowCount == o.rowCount && pixelHeight == o.pixelHeight &&
           (runs.empty() || pixelWidth == o.pixelWidth) && wrapWidth == o.wrapWidth;
}

// The strings are copied, so a snapshot keeps its values when the line is parsed again. A run's
// linkId is left out: two lines whose links differ only in their ids compare equal.
LineSnapshot Snapshot(const CRichLine& line) {
    LineSnapshot s;
    for (const RichRun& r : line.Runs()) {
        RunSnapshot run;
        run.text.assign(r.text.GetString(), static_cast<size_t>(r.text.GetLength()));
        run.linkTarget = TargetText(r.linkTarget);
        run.offset = r.offset;
        run.colour = r.colour;
        run.row = r.row;
        run.column = r.column;
        run.image = r.image;
        run.widthChars = r.widthChars;
        run.kind = r.kind;
        // The casts are needed where RECT holds longs, as brace initialisation does not allow
        // narrowing to int.
        run.box = {static_cast<int>(r.box.left), static_cast<int>(r.box.top), static_cast<int>(r.box.right),
                   static_cast<int>(r.box.bottom)};
        s.runs.push_back(run);
        // Stops a list that loops back on itself before the vector uses up the memory.
        FUZZ_CHECK(s.runs.size() <= 100000, "run list does not end");
    }
    s.rowCount = line.GetRowCount();
    s.pixelHeight = line.GetPixelHeight();
    s.pixelWidth = line.GetPixelWidth();
    s.wrapWidth = line.GetWrapWidth();
    return s;
}

// Meant for a pair already found unequal: an equal pair still gets the text with the totals, not
// an empty string.
std::string Difference(const LineSnapshot& a, const LineSnapshot& b) {
    char buffer[512];
    if (a.runs.size() != b.runs.size()) {
        std::snprintf(buffer, sizeof buffer, "%zu runs against %zu", a.runs.size(), b.runs.size());
        return buffer;
    }
    // The counts are equal here, so i is a valid index into both lists.
    for (size_t i = 0; i < a.runs.size(); ++i) {
        const RunSnapshot& x = a.runs[i];
        const RunSnapshot& y = b.runs[i];
        if (!(x == y)) {
            // linkTarget, image and widthChars are not printed and each text is cut at 40 bytes,
            // so two sides that read the same differ in one of those or further into the text.
            std::snprintf(buffer, sizeof buffer,
                          "run %zu: '%.40s' off %d kind %d row %d col %d colour %x box (%d,%d,%d,%d) "
                          "against '%.40s' off %d kind %d row %d col %d colour %x box (%d,%d,%d,%d)",
                          i, x.text.c_str(), x.offset, x.kind, x.row, x.column, x.colour, x.box.left, x.box.top,
                          x.box.right, x.box.bottom, y.text.c_str(), y.offset, y.kind, y.row, y.column, y.colour,
                          y.box.left, y.box.top, y.box.right, y.box.bottom);
            return buffer;
        }
    }
    // All runs agree, so the difference is in these totals. Without runs, a differing pixel width
    // is not the cause, since the comparison ignores it then.
    std::snprintf(buffer, sizeof buffer, "rows %d/%d height %d/%d width %d/%d wrap %d/%d", a.rowCount, b.rowCount,
                  a.pixelHeight, b.pixelHeight, a.pixelWidth, b.pixelWidth, a.wrapWidth, b.wrapWidth);
    return buffer;
}

// The runs must come from the text the line holds now: after SetText without a parse that
// rebuilds, the byte comparison would fail. A negative flags turns off the checks on links,
// colours and whole text that depend on the parse flags.
void CheckLine(const CRichLine& line, int flags) {
    const CString& text = line.GetText();
    const int length = text.GetLength();
    // The totals at the end read first and prev, which hold a run only if the loop was entered.
    if (line.RunCount() == 0) {
        FUZZ_CHECK(line.GetRowCount() == 0, "no runs but %d rows", line.GetRowCount());
        return;
    }
    const int width = line.GetWrapWidth();
    FUZZ_CHECK(width >= 1 && width <= 300, "a line with runs has wrap width %d", width);

    RichRun first, prev;
    int runs = 0;
    int nextOffset = 0;
    int rowChanges = 0;
    bool negativeImage = false;
    long long maxRight = 0;
    std::string joined;
    for (const RichRun& r : line.Runs()) {
        ++runs;
        if (runs == 1) {
            // Starting from this run and not from 0 matters for negative widths: a lone image of
            // -5 cells has left 2 and right -30, so the pixel width is -32, where a start at 0
            // would give -2.
            first = r;
            maxRight = r.box.right;
        }
        // Bounds the walk by the text, so 10 bytes may give at most 24 runs; a looping list fails
        // here too.
        FUZZ_CHECK(runs <= 2 * length + 4, "%d runs from %d bytes", runs, length);
        FUZZ_CHECK(r.kind == KindText || r.kind == KindLink || r.kind == KindImage, "run %d: kind %d", runs, r.kind);
        FUZZ_CHECK((static_cast<unsigned>(r.colour) & 0xFF000000u) == 0, "run %d: colour %x", runs, r.colour);
        const int n = r.text.GetLength();

        // The run's bytes are the line's bytes at its offset, and runs follow the text in order.
        FUZZ_CHECK(r.offset >= 0 && r.offset <= length && n <= length - r.offset,
                   "run %d: offset %d length %d outside the line's %d bytes", runs, r.offset, n, length);
        // Must follow the range check, since it reads n bytes from the offset. That check
        // subtracts because offset + n could overflow.
        FUZZ_CHECK(std::memcmp(text.GetString() + r.offset, r.text.GetString(), static_cast<size_t>(n)) == 0,
                   "run %d: bytes differ from the line's text at offset %d", runs, r.offset);
        // Gaps are allowed, as markup takes up bytes that no run holds: after 5 bytes at offset 0,
        // the next run may start at 5 or later.
        FUZZ_CHECK(r.offset >= nextOffset, "run %d: offset %d goes back before %d", runs, r.offset, nextOffset);
        nextOffset = r.offset + n;
        joined += std::string(r.text.GetString(), static_cast<size_t>(n));

        if (r.kind == KindImage) {
            FUZZ_CHECK(n == 0, "image run with %d bytes of text", n);
            FUZZ_CHECK(r.linkTarget.IsEmpty(), "image run with a link target");
        } else if (r.kind == KindLink) {
            const std::string target = TargetText(r.linkTarget);
            FUZZ_CHECK(IsWebTarget(target.c_str()), "link run with target '%.60s'", target.c_str());
            FUZZ_CHECK(flags < 0 || (flags & ParseLinks), "link run although flags %d have no links", flags);
        } else {
            FUZZ_CHECK(r.linkTarget.IsEmpty(), "text run with a link target '%.60s'", TargetText(r.linkTarget).c_str());
        }
        if (flags >= 0 && !(flags & ParseColours)) {
            FUZZ_CHECK(static_cast<unsigned>(r.colour) == DefaultColour ||
                           static_cast<unsigned>(r.colour) == LinkColour,
                       "colour %x without the colour flag", r.colour);
        }

        // Rows never go back; only a picture may skip a row (narrow widths).
        if (runs > 1) {
            const int step = r.row - prev.row;
            FUZZ_CHECK(step == 0 || step == 1 || (step == 2 && r.kind == KindImage), "run %d: row %d after row %d",
                       runs, r.row, prev.row);
        } else {
            // A picture that does not fit a narrow row moves down one row even as the first run.
            FUZZ_CHECK((r.row == 0 || (r.row == 1 && r.kind == KindImage)) && r.column == 0,
                       "first run at row %d column %d", r.row, r.column);
        }
        // An image tag may give a negative width ("/img00-5"); the runs after it start further left.
        FUZZ_CHECK(r.column >= 0 || negativeImage, "run %d: column %d", runs, r.column);
        // Set after the column check, so the exemption starts with the next run and lasts for the
        // rest of the line.
        if (r.kind == KindImage && r.widthChars < 0) negativeImage = true;
        // Columns count bytes: at width 80, 5 bytes at column 75 just fit and 6 do not. Pictures
        // are not held to the width here.
        if (r.kind != KindImage) {
            // A run fits its row, or it is the one whole character put on a fresh row that is too narrow.
            FUZZ_CHECK(r.column + n <= width || (r.column == 0 && n <= 2), "run %d: column %d + %d bytes past width %d",
                       runs, r.column, n, width);
        }

        // Layout: boxes follow the cells and rows.
        const long long cellsWide = r.kind == KindImage ? r.widthChars : n;
        // Widened before subtracting, so that extreme edges cannot overflow.
        const long long boxWidth = static_cast<long long>(r.box.right) - r.box.left;
        const long long boxHeight = static_cast<long long>(r.box.bottom) - r.box.top;
        // Four cells make a picture 22 wide and 23 high, while four bytes of text make a box of 24
        // by 20.
        if (r.kind == KindImage) {
            FUZZ_CHECK(boxHeight == 23 && boxWidth == cellsWide * 6 - 2, "image run %d: box %lldx%lld", runs, boxWidth,
                       boxHeight);
        } else {
            FUZZ_CHECK(boxHeight == 20 && boxWidth == cellsWide * 6, "text run %d: box %lldx%lld", runs, boxWidth,
                       boxHeight);
        }
        // Counts changes of row, not row numbers, so a skipped row adds no height: a picture going
        // from row 0 to row 2 has its top at 20 - 3 = 17.
        if (runs > 1 && r.row != prev.row) ++rowChanges;
        // A picture starts 2 further right and 3 higher than text would, yet ends at the same
        // right edge and bottom as text of its cells.
        const long long left = (runs > 1 ? static_cast<long long>(r.column) * 6 : 0) + (r.kind == KindImage ? 2 : 0);
        const long long top = 20LL * rowChanges - (r.kind == KindImage ? 3 : 0);
        FUZZ_CHECK(r.box.left == left && r.box.top == top, "run %d: box at (%lld,%lld), expected (%lld,%lld)", runs,
                   static_cast<long long>(r.box.left), static_cast<long long>(r.box.top), left, top);
        if (r.box.right > maxRight) maxRight = r.box.right;
        prev = r;
    }
    FUZZ_CHECK(runs == line.RunCount(), "%d runs walked of %d", runs, line.RunCount());
    // Skipped rows do count here, unlike in the pixel height: a lone picture moved to row 1 gives
    // 2 rows but a height of 23.
    FUZZ_CHECK(line.GetRowCount() == prev.row + 1, "row count %d, last run on row %d", line.GetRowCount(), prev.row);
    const long long height = static_cast<long long>(prev.box.bottom) - first.box.top;
    FUZZ_CHECK(line.GetPixelHeight() == height, "pixel height %d, expected %lld", line.GetPixelHeight(), height);
    FUZZ_CHECK(line.GetPixelWidth() == maxRight - first.box.left, "pixel width %d, expected %lld", line.GetPixelWidth(),
               maxRight - first.box.left);
    // Without flags no byte is taken as markup, so the runs joined in order must give back the
    // whole text.
    if (flags == 0) {
        FUZZ_CHECK(joined == std::string(text.GetString(), static_cast<size_t>(length)),
                   "flags 0: the runs do not hold the whole text");
    }
}
