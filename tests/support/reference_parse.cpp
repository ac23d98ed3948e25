/*
 * Parses a markup line into runs a byte at a time and checks a CRichLine against the result.
 * ReferenceParse guards its input, then hands the text to a Reader: with flags 0 the text goes
 * straight to Append, otherwise Scan looks for markup. Scan gathers the state of the run being
 * read in a Pending and flushes it through Emit, and Append places the runs and wraps them. Pixel
 * boxes are computed afterwards from the finished rows and columns. CompareWithReference then
 * walks both run lists in step and reports the first difference.
 */
#include "reference_parse.h"

#include <cstring>

#include "common/text_cut.h"
#include "richtext/markup_number.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is lowered, so word must already be lower case, and the caller must make sure that n
// bytes are there.
bool EqualsNoCase(const char* text, const char* word, int n) {
    for (int i = 0; i < n; ++i)
        if (Lower(text[i]) != word[i]) return false;
    return true;
}

bool IsAddressByte(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminator of its list, so a zero byte has to be ruled out separately.
    // Bytes of 0x80 and up are not in the list, so an address ends at the first double-byte
    // character.
    return std::strchr("/.:&?=-_%$", c) != nullptr && c != 0;
}

bool HasWebPrefix(const char* text, int length) {
    return (length >= 7 && EqualsNoCase(text, "http://", 7)) || (length >= 8 && EqualsNoCase(text, "https://", 8));
}

// The run being gathered: offset is where its bytes start in the text, and the other fields are
// copied into each run made from it.
struct Pending {
    std::string text;
    int offset = 0;
    int colour = DefaultColour;
    std::string linkTarget;
    int startsRow = 0;
    int image = 0;
    int widthChars = 0;
    int kind = KindText;
    // Leaves widthChars alone, so text after an image still carries that image's cell count.
    // Placement ignores it for text runs, but CompareWithReference checks the field.
    void Reset() {
        text.clear();
        offset = 0;
        colour = DefaultColour;
        linkTarget.clear();
        startsRow = 0;
        image = 0;
        kind = KindText;
    }
};

// Borrows the text, which must outlive the reader, and collects the finished runs in order. The
// position of a new run depends on the last one in runs, so runs must be appended in text order.
struct Reader {
    const char* s;
    int length;
    int width;
    std::vector<ReferenceRun> runs;

    // Appends pending's bytes as runs, each placed after the previous run and split at the row's end.
    void Append(Pending& pending, const char* bytes, int total) {
        int pos = 0;
        for (;;) {
            ReferenceRun run;
            run.offset = pending.offset;
            run.colour = pending.colour;
            run.linkTarget = pending.linkTarget;
            run.startsRow = pending.startsRow;
            run.image = pending.image;
            run.widthChars = pending.widthChars;
            run.kind = pending.kind;
            // The first run sits at row 0 even when startsRow is set, and the flag is not cleared
            // here, so a later run from the same pending still opens a row.
            if (runs.empty()) {
                run.row = 0;
                run.column = 0;
            } else if (run.startsRow) {
                run.row = runs.back().row + 1;
                run.column = 0;
                // Cleared in pending but kept in run, so only this run is marked as opening the
                // row.
                pending.startsRow = 0;
            } else {
                const ReferenceRun& prev = runs.back();
                // An image has no text, so its declared cells count instead. With width 10, a
                // 7-byte run at column 3 fills the row (3 + 7 >= 10) and the next run wraps to
                // column 0 with startsRow still 0.
                const int used = prev.kind == KindImage ? prev.widthChars : static_cast<int>(prev.text.size());
                if (prev.column + used >= width) {
                    run.row = prev.row + 1;
                    run.column = 0;
                } else {
                    run.row = prev.row;
                    run.column = prev.column + used;
                }
            }
            // An image needs more than two cells left in the row: at width 40 it stays at column
            // 37 but moves down from column 38. Only its start is tested, so a wide image may
            // reach past the wrap width.
            if (run.kind == KindImage && run.column + 2 >= width) {
                run.row += 1;
                run.column = 0;
            }
            const int rest = total - pos;
            const int room = width - run.column;
            int n = rest;
            if (room < rest) {
                // With width 10 and column 8, five single-byte letters have room for two; the
                // other three go to the next row and their offset grows by 2.
                n = CutToCharBoundary(bytes + pos, rest, room);
                // At column 0 a further row would offer no more room, so one whole character is
                // taken even if it is wider than the row. Without this the loop would never
                // advance.
                if (n == 0 && run.column == 0) n = CharLengthAt(bytes + pos, rest);
            }
            if (n >= rest) {
                run.text.assign(bytes + pos, static_cast<size_t>(rest));
                runs.push_back(run);
                return;
            }
            // When no character fits in the rest of a row, n is 0 and an empty run is left at that
            // column before the text goes on in the next row.
            run.text.assign(bytes + pos, static_cast<size_t>(n > 0 ? n : 0));
            runs.push_back(run);
            pos += n;
            pending.offset += n;
            pending.startsRow = 1;
        }
    }

    void Emit(Pending& pending, int end) {
        // Nothing gathered means no run. The offset is not moved past the emitted bytes, so Scan
        // sets it after each call.
        if (pending.offset >= end) return;
        Append(pending, s + pending.offset, end - pending.offset);
    }

    void Scan(int flags, Pending& pending) {
        int i = 0;
        while (i < length) {
            // Double-byte characters are skipped whole, because the second byte can have the value
            // of an ASCII letter such as 'h' or 'w' and must not be taken for markup.
            if (CharLengthAt(s + i, length - i) == 2) {
                i += 2;
                continue;
            }
            const char c = s[i];
            // A newline only marks the next run, so repeated ones do not add up: "a\n\nb" puts b
            // in row 1, not row 2. Colour and link state carry on across it.
            if (c == '\n') {
                Emit(pending, i);
                i += 1;
                pending.offset = i;
                pending.startsRow = 1;
                continue;
            }
            // The first letter must be lower case, while the rest may be in either case. Inside a
            // link tag addresses are not looked for, so the tag's own target holds for the whole
            // text.
            if ((c == 'h' || c == 'w') && pending.kind != KindLink &&
                ((i + 3 < length && EqualsNoCase(s + i, "http", 4)) ||
                 (i + 2 < length && EqualsNoCase(s + i, "www", 3)))) {
                Emit(pending, i);
                int k = 0;
                while (i + k < length && IsAddressByte(static_cast<unsigned char>(s[i + k])))
                    ++k;
                pending.Reset();
                pending.kind = KindLink;
                pending.colour = LinkColour;
                pending.offset = i;
                // Without ParseLinks the address makes no run, but its bytes are still skipped
                // below. Either way the text after it starts from default state, so an earlier
                // colour tag no longer applies.
                if (flags & ParseLinks) {
                    pending.linkTarget = (HasWebPrefix(s + i, k) ? "" : "http://") + std::string(s + i, size_t(k));
                    Append(pending, s + i, k);
                }
                pending.Reset();
                i += k;
                pending.offset = i;
                continue;
            }
            if (c == '<' && i + 3 < length && s[i + 1] == '/' && s[i + 2] == 'e' && s[i + 3] == '>') {
                // Only the piece that ends at the closing tag gets LinkColour. Pieces emitted
                // earlier, for instance at a newline inside the link, keep the colour pending had
                // then.
                if (pending.offset < i) {
                    pending.colour = LinkColour;
                    Emit(pending, i);
                }
                pending.Reset();
                i += 4;
                pending.offset = i;
                continue;
            }
            if (c != '/') {
                i += 1;
                continue;
            }
            // An image takes eight bytes: "/img", two digits for the number and two for the cells,
            // so "/img0306" is image 3, six cells wide. No flag bit is tested here, so images are
            // read under every nonzero flags value.
            if (i + 3 < length && EqualsNoCase(s + i + 1, "img", 3) && i + 7 < length) {
                int number = -1;
                if (!ReadDecimal(s + i + 4, 2, &number)) number = -1;
                int cells = 4;
                if (!ReadDecimal(s + i + 6, 2, &cells)) cells = 4;
                Emit(pending, i);
                pending.Reset();
                pending.offset = i;
                pending.kind = KindImage;
                pending.image = number;
                pending.widthChars = cells;
                // Zero bytes still make one run. Emit would return without making it, so Append is
                // called directly.
                Append(pending, "", 0);
                i += 8;
                pending.Reset();
                pending.offset = i;
                continue;
            }
            if (!(i + 1 < length && s[i + 1] == '<')) {
                i += 1;
                continue;
            }
            // The tag is eleven bytes, "/<c=RRGGBB>". Without ParseColours it is not matched and
            // stays in the text; with bad digits it is removed and the current colour stays.
            if (i + 10 < length && (flags & ParseColours) && s[i + 2] == 'c' && s[i + 3] == '=' && s[i + 10] == '>') {
                Emit(pending, i);
                unsigned colour = 0;
                if (ReadHex(s + i + 4, 6, &colour)) pending.colour = static_cast<int>(colour & 0xFFFFFFu);
                pending.colour &= 0xFFFFFF;
                i += 11;
                pending.offset = i;
                continue;
            }
            if (i + 7 < length && s[i + 2] == 'e' && s[i + 3] == '0' && s[i + 6] == '1') {
                Emit(pending, i);
                pending.kind = KindLink;
                int k = 0;
                for (;;) {
                    const int at = i + k + 7;
                    // A '<' ends the target only from its third byte on; '>' or the end of the
                    // text ends it anywhere.
                    if (at >= length || s[at] == '>' || (k >= 2 && s[at] == '<')) break;
                    ++k;
                }
                const bool closed = i + k + 7 < length && s[i + k + 7] == '>';
                if (flags & ParseLinks) {
                    if (closed) {
                        pending.linkTarget =
                            (HasWebPrefix(s + i + 7, k) ? "" : "http://") + std::string(s + i + 7, size_t(k));
                    } else if (!HasWebPrefix(pending.linkTarget.data(), static_cast<int>(pending.linkTarget.size()))) {
                        pending.linkTarget = "http://" + pending.linkTarget;
                    }
                } else {
                    // The tag itself is dropped and the text inside it is read as plain text.
                    pending.Reset();
                }
                // Skips the seven bytes before the target, the target and the byte that ended it.
                // If the text ran out, i ends one past length, and the last Emit then finds
                // nothing to add.
                i += k + 8;
                pending.offset = i;
                continue;
            }
            i += 1;
        }
        Emit(pending, i < length ? i : length);
    }
};

std::string Describe(int index, const char* field, long long got, long long want) {
    return "run " + std::to_string(index) + " " + field + ": " + std::to_string(got) + " instead of " +
           std::to_string(want);
}

} // namespace

ReferenceLine ReferenceParse(const char* text, int length, int flags, int width) {
    ReferenceLine line;
    // Rejected input gives a line without runs and with all metrics zero.
    if (!text || length <= 0 || width <= 0 || width > CRichLine::MaxWrapWidth) return line;
    Reader reader{text, length, width, {}};
    Pending pending;
    if (flags == 0)
        reader.Append(pending, text, length);
    else
        reader.Scan(flags, pending);
    std::vector<ReferenceRun>& runs = reader.runs;
    // Text that is only markup, such as a single newline, makes no runs, and front() and back()
    // below need at least one.
    if (runs.empty()) return line;
    // The pixel layout: cells of 6 pixels, rows of 20, one row down whenever the row number changes.
    int rowTop = 0;
    int maxRight = 0;
    for (size_t k = 0; k < runs.size(); ++k) {
        RECT& box = runs[k].box;
        if (k == 0) {
            box.left = 0;
            box.top = 0;
        } else {
            box.left = runs[k].column * 6;
            if (runs[k].row != runs[k - 1].row) rowTop += 20;
            box.top = rowTop;
        }
        if (runs[k].kind == KindImage) {
            // Right and bottom are taken before left and top are shifted, so the shift changes the
            // box's size. Four cells at column 5 of the top row give left 32, top -3, right 54 and
            // bottom 20.
            box.right = box.left + runs[k].widthChars * 6;
            box.bottom = box.top + 20;
            box.left += 2;
            box.top -= 3;
        } else {
            box.right = box.left + static_cast<int>(runs[k].text.size()) * 6;
            box.bottom = box.top + 20;
        }
        if (k == 0 || box.right > maxRight) maxRight = box.right;
    }
    line.runs = runs;
    line.rowCount = runs.back().row + 1;
    // Measured from the first box, so an image at the start counts with its shift: a lone
    // four-cell image is 23 pixels high and 22 wide.
    line.pixelHeight = runs.back().box.bottom - runs.front().box.top;
    line.pixelWidth = maxRight - runs.front().box.left;
    return line;
}

std::string CompareWithReference(const CRichLine& line, const ReferenceLine& expected) {
    int index = 0;
    const RichSegment* run = line.FirstSegment();
    for (const ReferenceRun& want : expected.runs) {
        if (!run) return "run " + std::to_string(index) + " missing";
        const std::string text(run->text.GetString(), static_cast<size_t>(run->text.GetLength()));
        const std::string target(run->linkTarget.GetString(), static_cast<size_t>(run->linkTarget.GetLength()));
        if (text != want.text)
            return "run " + std::to_string(index) + " text '" + text + "' instead of '" + want.text + "'";
        if (target != want.linkTarget)
            return "run " + std::to_string(index) + " target '" + target + "' instead of '" + want.linkTarget + "'";
        if (run->kind != want.kind) return Describe(index, "kind", run->kind, want.kind);
        if (run->offset != want.offset) return Describe(index, "offset", run->offset, want.offset);
        if (run->colour != want.colour) return Describe(index, "colour", run->colour, want.colour);
        if (run->row != want.row) return Describe(index, "row", run->row, want.row);
        if (run->column != want.column) return Describe(index, "column", run->column, want.column);
        if (run->startsRow != want.startsRow) return Describe(index, "startsRow", run->startsRow, want.startsRow);
        if (run->image != want.image) return Describe(index, "image", run->image, want.image);
        if (run->widthChars != want.widthChars) return Describe(index, "widthChars", run->widthChars, want.widthChars);
        if (std::memcmp(&run->box, &want.box, sizeof(RECT)) != 0)
            return "run " + std::to_string(index) + " box (" + std::to_string(run->box.left) + "," +
                   std::to_string(run->box.top) + "," + std::to_string(run->box.right) + "," +
                   std::to_string(run->box.bottom) + ") instead of (" + std::to_string(want.box.left) + "," +
                   std::to_string(want.box.top) + "," + std::to_string(want.box.right) + "," +
                   std::to_string(want.box.bottom) + ")";
        // Reading the list forwards would not show a wrong back pointer, so each one is checked
        // against its neighbour.
        if (run->prev && run->prev->next != run) return "run " + std::to_string(index) + " badly linked";
        run = run->next;
        ++index;
    }
    if (run) return "run " + std::to_string(index) + " more than expected";
    // Index -1 in a message means the whole line rather than a run.
    if (line.GetRowCount() != expected.rowCount) return Describe(-1, "rowCount", line.GetRowCount(), expected.rowCount);
    if (!expected.runs.empty()) {
        if (line.GetPixelHeight() != expected.pixelHeight)
            return Describe(-1, "pixelHeight", line.GetPixelHeight(), expected.pixelHeight);
        if (line.GetPixelWidth() != expected.pixelWidth)
            return Describe(-1, "pixelWidth", line.GetPixelWidth(), expected.pixelWidth);
    }
    return std::string();
}
