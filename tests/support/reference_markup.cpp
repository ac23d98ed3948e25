#include "reference_markup.h"

#include <cstdio>
#include <cstring>

namespace ref {

namespace {

enum : int { LinksFlag = 2, ColoursFlag = 4, CellPixels = 6, RowPixels = 20 };

bool Lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The bytes of the character at text[at], within the first end bytes: a lead byte pairs with the next
// byte when there is one and it is not zero.
int CharLength(const std::string& text, int at, int end) {
    const size_t k = static_cast<size_t>(at);
    return Lead(static_cast<unsigned char>(text[k])) && at + 1 < end && text[k + 1] != 0 ? 2 : 1;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(const std::string& s, size_t at, const char* word) {
    const size_t n = std::strlen(word);
    if (at + n > s.size()) return false;
    for (size_t k = 0; k < n; ++k)
        if (Lower(s[at + k]) != word[k]) return false;
    return true;
}

bool AddressByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("/.:&?=-_%$", c) != nullptr);
}

std::string TargetRule(const std::string& target) {
    if (EqualNoCase(target, 0, "http://") || EqualNoCase(target, 0, "https://")) return target;
    return "http://" + target;
}

// "%d" over exactly count bytes, as a formatted scan reads them.
bool ReadDecimal(const std::string& s, size_t at, size_t count, int* out) {
    char buffer[16] = {0};
    std::memcpy(buffer, s.data() + at, count);
    return std::sscanf(buffer, "%d", out) == 1;
}

// "%x" over exactly count bytes.
bool ReadHex(const std::string& s, size_t at, size_t count, unsigned* out) {
    char buffer[16] = {0};
    std::memcpy(buffer, s.data() + at, count);
    return std::sscanf(buffer, "%x", out) == 1;
}

// The parser's pending run: what the next appended run gets. Its bytes are always those of the text
// from offset on. Reset leaves the picture width as it was.
struct Pending {
    int offset = 0;
    int colour = Default;
    int kind = TextRun;
    std::string target;
    int image = 0;
    int width = 0;
    bool startsRow = false;
    void Reset() { offset = 0, colour = Default, kind = TextRun, target.clear(), image = 0, startsRow = false; }
};

struct Reader {
    Reader(const std::string& t, int w) : text(t), width(w) {}
    const std::string& text;
    int width;
    Pending p;
    std::vector<Placed> runs;

    // AppendSegment of the pending run with the bytes from its offset up to end: placed after the
    // previous run, and split where it does not fit its row, each rest starting the next row.
    void Append(int end) {
        for (;;) {
            Placed run;
            run.kind = p.kind, run.colour = p.colour, run.target = p.target, run.image = p.image, run.width = p.width;
            run.offset = p.offset, run.startsRow = p.startsRow;
            run.text = text.substr(static_cast<size_t>(p.offset), static_cast<size_t>(end - p.offset));
            if (runs.empty()) {
                run.row = 0, run.column = 0; // its row break is ignored and stays pending
            } else {
                const Placed& prev = runs.back();
                const int prevEnd =
                    prev.column + (prev.kind == ImageRun ? prev.width : static_cast<int>(prev.text.size()));
                if (run.startsRow) {
                    run.row = prev.row + 1, run.column = 0;
                    p.startsRow = false;
                } else if (prevEnd >= width) {
                    run.row = prev.row + 1, run.column = 0;
                } else {
                    run.row = prev.row, run.column = prevEnd;
                }
            }
            if (run.kind == ImageRun && run.column + 2 >= width) run.row += 1, run.column = 0;
            const int length = static_cast<int>(run.text.size());
            const int room = width - run.column;
            int n = room >= length ? length : Cut(run.text, room);
            // A fresh row where no whole character fits takes one all the same, so that wrapping ends.
            if (n == 0 && run.column == 0 && length > 0) n = CharLength(run.text, 0, length);
            run.text.resize(static_cast<size_t>(n));
            runs.push_back(run);
            if (n >= length) return;
            p.offset += n;
            p.startsRow = true;
        }
    }
    void Emit(int i) {
        if (p.offset < i) Append(i);
    }
    void Scan(int flags);
    void Layout(Reading& out) const;
};

void Reader::Scan(int flags) {
    const int length = static_cast<int>(text.size());
    auto at = [&](int k) { return text[static_cast<size_t>(k)]; };
    int i = 0;
    while (i < length) {
        // A double-byte character (a lead byte and the byte after it) is text as a whole: no construct
        // starts at its second byte.
        if (CharLength(text, i, length) == 2) {
            i += 2;
            continue;
        }
        const char c = at(i);
        if (c == '\n') {
            Emit(i);
            i += 1;
            p.offset = i;
            p.startsRow = true;
            continue;
        }
        const size_t si = static_cast<size_t>(i);
        if ((c == 'h' || c == 'w') && (EqualNoCase(text, si, "http") || EqualNoCase(text, si, "www")) &&
            p.kind != LinkRun) {
            Emit(i);
            int k = 0;
            while (i + k < length && AddressByte(static_cast<unsigned char>(at(i + k))))
                ++k;
            p.Reset();
            p.kind = LinkRun, p.colour = Link, p.offset = i;
            p.target = TargetRule(text.substr(si, static_cast<size_t>(k)));
            if (flags & LinksFlag) Append(i + k); // without links the address is not shown at all
            p.Reset();
            i += k;
            p.offset = i;
            continue;
        }
        if (c == '<' && i + 3 < length && text.compare(si, 4, "</e>") == 0) {
            if (p.offset < i) {
                p.colour = Link;
                Append(i);
            }
            p.Reset();
            i += 4;
            p.offset = i;
            continue;
        }
        if (c == '/') {
            if (i + 3 < length && EqualNoCase(text, si + 1, "img") && i + 7 < length) {
                int number = -1, cells = 4;
                if (!ReadDecimal(text, si + 4, 2, &number)) number = -1; // selects no image
                if (!ReadDecimal(text, si + 6, 2, &cells)) cells = 4;
                Emit(i);
                p.Reset();
                p.offset = i, p.kind = ImageRun, p.image = number, p.width = cells;
                Append(i);
                i += 8;
                p.Reset();
                p.offset = i;
                continue;
            }
            if (i + 1 < length && at(i + 1) == '<') {
                if (i + 10 < length && (flags & ColoursFlag) && at(i + 2) == 'c' && at(i + 3) == '=' &&
                    at(i + 10) == '>') {
                    Emit(i);
                    unsigned colour = 0;
                    if (ReadHex(text, si + 4, 6, &colour)) p.colour = static_cast<int>(colour & 0xFFFFFFu);
                    i += 11;
                    p.offset = i;
                    continue;
                }
                if (i + 7 < length && at(i + 2) == 'e' && at(i + 3) == '0' && at(i + 6) == '1') {
                    Emit(i);
                    p.kind = LinkRun;
                    int k = 0;
                    while (!(i + k + 7 >= length || at(i + k + 7) == '>' || (k >= 2 && at(i + k + 7) == '<')))
                        ++k;
                    if (flags & LinksFlag) {
                        if (i + k + 7 < length && at(i + k + 7) == '>')
                            p.target = text.substr(si + 7, static_cast<size_t>(k));
                        p.target = TargetRule(p.target);
                    } else {
                        p.Reset();
                    }
                    i += k + 8;
                    p.offset = i;
                    continue;
                }
            }
        }
        i += 1;
    }
    Emit(i < length ? i : length); // a link opening at the end consumes one byte past it
}

// Layout(0, 0): boxes of 6-pixel cells and 20-pixel rows, one row down whenever the row changes; a
// picture's box starts 2 pixels right of its cell and 3 above its row.
void Reader::Layout(Reading& out) const {
    out.runs = runs;
    if (out.runs.empty()) return;
    int rowTop = 0, maxRight = 0;
    for (size_t k = 0; k < out.runs.size(); ++k) {
        Placed& r = out.runs[k];
        if (k > 0 && r.row != out.runs[k - 1].row) rowTop += RowPixels;
        r.left = k == 0 ? 0 : r.column * CellPixels;
        r.top = rowTop;
        r.bottom = r.top + RowPixels;
        if (r.kind == ImageRun) {
            r.right = r.left + r.width * CellPixels;
            r.left += 2, r.top -= 3;
        } else {
            r.right = r.left + static_cast<int>(r.text.size()) * CellPixels;
        }
        if (k == 0 || r.right > maxRight) maxRight = r.right;
    }
    out.rowCount = out.runs.back().row + 1;
    out.pixelHeight = out.runs.back().bottom - out.runs.front().top;
    out.pixelWidth = maxRight - out.runs.front().left;
}

} // namespace

int Cut(const std::string& text, int n) {
    const int length = static_cast<int>(text.size());
    if (n <= 0) return 0;
    if (n > length) return length;
    // The character that holds byte n - 1, found by walking characters from the start; a lead byte
    // pairs only with a byte before offset n.
    int start = 0;
    for (int i = 0; i < n;) {
        start = i;
        i += CharLength(text, i, n);
    }
    return start;
}

Reading ReadMarkup(const std::string& text, int flags, int width) {
    Reader reader(text, width);
    if (text.empty()) return Reading();
    if (flags == 0)
        reader.Append(static_cast<int>(text.size())); // one text run, markup and line feeds included
    else
        reader.Scan(flags);
    Reading out;
    reader.Layout(out);
    return out;
}

} // namespace ref
