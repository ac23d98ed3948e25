/*
 * Walks the parsed runs and the expected runs in step and returns a message at the first
 * difference, or an empty string when none is found. Within a run, text and link target come
 * before the numeric fields and the box. The line's totals are compared only once both run lists
 * have ended together.
 */
#include "compare_with_reference.h"

#include "link_target_text.h"

namespace {

// Index -1 stands for the line as a whole: "run -1 rowCount: 2 instead of 1" is about the line's
// total, not about a run.
std::string Describe(int index, const char* field, long long got, long long want) {
    return "run " + std::to_string(index) + " " + field + ": " + std::to_string(got) + " instead of " +
           std::to_string(want);
}

std::string Box(long long left, long long top, long long right, long long bottom) {
    return "(" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom) + ")";
}

} // namespace

std::string CompareWithReference(const CRichLine& line, const ref::Reading& expected) {
    int index = 0;
    const RunRange runs = line.Runs();
    RunRange::Iterator run = runs.begin();
    for (const ref::Placed& want : expected.runs) {
        if (run == runs.end()) return "run " + std::to_string(index) + " missing";
        // Built from pointer and length, so a zero byte inside the text takes part in the
        // comparison instead of cutting the string short.
        const std::string text(run->text.GetString(), static_cast<size_t>(run->text.GetLength()));
        const std::string target = TargetText(run->linkTarget);
        if (text != want.text)
            return "run " + std::to_string(index) + " text '" + text + "' instead of '" + want.text + "'";
        if (target != want.target)
            return "run " + std::to_string(index) + " target '" + target + "' instead of '" + want.target + "'";
        if (run->kind != want.kind) return Describe(index, "kind", run->kind, want.kind);
        if (run->offset != want.offset) return Describe(index, "offset", run->offset, want.offset);
        if (run->colour != want.colour) return Describe(index, "colour", run->colour, want.colour);
        if (run->row != want.row) return Describe(index, "row", run->row, want.row);
        if (run->column != want.column) return Describe(index, "column", run->column, want.column);
        // Compared as a number, so a startsRow other than 0 or 1 counts as a difference even where
        // a row start is expected.
        if (run->startsRow != (want.startsRow ? 1 : 0))
            return Describe(index, "startsRow", run->startsRow, want.startsRow ? 1 : 0);
        if (run->image != want.image) return Describe(index, "image", run->image, want.image);
        // For other kinds widthChars is not compared at all.
        if (run->kind == KindImage && run->widthChars != want.width)
            return Describe(index, "widthChars", run->widthChars, want.width);
        const RECT& b = run->box;
        if (b.left != want.left || b.top != want.top || b.right != want.right || b.bottom != want.bottom)
            return "run " + std::to_string(index) + " box " + Box(b.left, b.top, b.right, b.bottom) + " instead of " +
                   Box(want.left, want.top, want.right, want.bottom);
        ++run;
        ++index;
    }
    // Here index equals the number of expected runs, which is the position of the first surplus
    // one.
    if (run != runs.end()) return "run " + std::to_string(index) + " more than expected";
    if (line.GetRowCount() != expected.rowCount) return Describe(-1, "rowCount", line.GetRowCount(), expected.rowCount);
    // A reading without runs has its row count compared, but not its pixel size.
    if (!expected.runs.empty()) {
        if (line.GetPixelHeight() != expected.pixelHeight)
            return Describe(-1, "pixelHeight", line.GetPixelHeight(), expected.pixelHeight);
        if (line.GetPixelWidth() != expected.pixelWidth)
            return Describe(-1, "pixelWidth", line.GetPixelWidth(), expected.pixelWidth);
    }
    return std::string();
}
