/*
 * Works out what the chat panel should show for a given input, so that a result can be compared
 * with it. Text goes through ReadAndWrap, whose Reader holds the run being collected and the runs
 * already placed; ReadMarkup flattens those runs into tokens in which the wrapping no longer
 * shows. Packet classifies raw bytes, builds a line within Cut's limits and in most cases hands it
 * to Message, which adds a picture code and picks the store and parse flags. Paint asks Locate for
 * the first history line, then walks the lines with a running pen position. Nothing is kept
 * between calls: users, rows and layouts come from the caller.
 */
#include "reference_model.h"

#include <cstdio>
#include <cstring>

namespace ref {

namespace {

bool Lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Lowers the bytes of s but not those of word, so word must be given in lower case. A word that
// would run past the end of s does not match.
bool EqualNoCase(const std::string& s, size_t at, const char* word) {
    const size_t n = std::strlen(word);
    if (at + n > s.size()) return false;
    for (size_t k = 0; k < n; ++k)
        if (Lower(s[at + k]) != word[k]) return false;
    return true;
}

bool AddressByte(unsigned char c) {
    // The test for zero is needed because strchr also finds the terminator of its string, which
    // would make a zero byte part of an address.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("/.:&?=-_%$", c) != nullptr);
}

std::string TargetRule(const std::string& target) {
    if (EqualNoCase(target, 0, "http://") || EqualNoCase(target, 0, "https://")) return target;
    return "http://" + target;
}

// "%d" or "%x" over exactly count bytes, as a formatted scan reads them.
bool Scan(const std::string& s, size_t at, size_t count, const char* format, int* out) {
    // The zero fill terminates the copy, so count may be at most 15, and the caller must have
    // checked that at + count lies within s. The scan accepts leading white space and a sign and
    // stops at the first other byte: "4x" gives 4, "-1" gives -1, "x4" fails.
    char buffer[16] = {0};
    std::memcpy(buffer, s.data() + at, count);
    return std::sscanf(buffer, format, out) == 1;
}

} // namespace

// Keeps at most n - 1 bytes once n is within the text, because the character holding byte n - 1 is
// itself dropped. "abc" with n = 3 gives 2, while n = 4 exceeds the length and gives 3. For 'a'
// followed by a two-byte character, n = 2 and n = 3 both give 1.
int Cut(const std::string& text, int n) {
    const int length = static_cast<int>(text.size());
    if (n <= 0) return 0;
    if (n > length) return length;
    // The character that holds byte n - 1, found by walking characters from the start; a lead byte
    // pairs only with a byte before offset n.
    int start = 0;
    for (int i = 0; i < n;) {
        start = i;
        i += (Lead(static_cast<unsigned char>(text[static_cast<size_t>(i)])) && i + 1 < n &&
              text[static_cast<size_t>(i) + 1] != 0)
                 ? 2
                 : 1;
    }
    return start;
}

std::string CutText(const std::string& text, int n) { return text.substr(0, static_cast<size_t>(Cut(text, n))); }

std::string StripLinkTags(const std::string& text) {
    std::string result, rest = text;
    for (;;) {
        // The opening tag is searched for first, and a "</e" standing before it is copied along
        // with the text: "a</e>b/<e0001x>c" becomes "a</e>bc". A closing tag is looked for once no
        // opening tag is left.
        size_t p = rest.find("/<e0001");
        if (p == std::string::npos) p = rest.find("</e");
        if (p == std::string::npos) break;
        result += rest.substr(0, p);
        rest = rest.substr(p);
        const size_t close = rest.find('>');
        // An unclosed tag stays in the text: the part before it is already in result, and rest
        // still begins with the tag.
        if (close == std::string::npos) break;
        rest = rest.substr(close + 1);
    }
    return result + rest;
}

bool Token::operator==(const Token& o) const {
    if (image != o.image) return false;
    // Images compare by number and width alone; their byte, colour, kind and target play no part.
    if (image) return imageNumber == o.imageNumber && imageWidth == o.imageWidth;
    return byte == o.byte && colour == o.colour && kind == o.kind && target == o.target;
}

std::string Describe(const Token& t) {
    char buffer[160];
    if (t.image)
        std::snprintf(buffer, sizeof buffer, "image %d width %d", t.imageNumber, t.imageWidth);
    else
        std::snprintf(buffer, sizeof buffer, "byte 0x%02x colour %06x kind %d target '%.60s'", t.byte, t.colour, t.kind,
                      t.target.c_str());
    return buffer;
}

namespace {

// The parser's pending run and the runs appended so far, wrapped as they arrive.
struct Reader {
    Reader(const std::string& t, int w) : text(t), width(w) {}
    // A reference, so the string must outlive the Reader.
    const std::string& text;
    int width;
    std::vector<Placed> runs;
    // First byte of text not yet put into a run. Emit leaves it alone, so the caller moves it past
    // the construct just read; otherwise the same bytes would be emitted twice.
    size_t offset = 0;
    int colour = Default;
    int kind = 1;
    std::string target;
    // A row break waiting for the next run. It is set by a line feed or a split and cleared when a
    // run takes it.
    bool startsRow = false;

    // Drops a waiting row break too. With links on and room in the row, the address in "a\nwww.x"
    // therefore follows "a" on the same row.
    void Reset() { offset = 0, colour = Default, kind = 1, target.clear(), startsRow = false; }
    // AppendSegment: places a run after the previous one and splits it where it does not fit.
    void Append(Placed run, bool runStartsRow) {
        const bool first = runs.empty();
        if (first) {
            run.row = 0, run.column = 0; // its row break is ignored and stays pending
        } else {
            // One byte of text takes one cell, so a two-byte character takes two; a picture takes
            // the width written in its code. The reference must not be used after a push_back,
            // which may move the runs.
            const Placed& prev = runs.back();
            const long long prevEnd =
                prev.column + (prev.kind == 4 ? prev.width : static_cast<long long>(prev.text.size()));
            if (runStartsRow) {
                run.row = prev.row + 1, run.column = 0;
                startsRow = false;
            } else if (prevEnd >= width) {
                run.row = prev.row + 1, run.column = 0;
            } else {
                run.row = prev.row, run.column = prevEnd;
            }
        }
        // A picture needs more than two cells left in the row: at width 10 it stays at column 7
        // but moves down from column 8. At width 1 or 2 it moves down even from column 0.
        if (run.kind == 4 && run.column + 2 >= width) run.row += 1, run.column = 0;
        const long long room = width - run.column;
        if (room >= static_cast<long long>(run.text.size())) {
            runs.push_back(run);
            return;
        }
        // Cut returns fewer bytes than the room: with 5 cells left, "abcdefgh" splits into "abcd"
        // and "efgh". With one cell left after other text it returns 0, so an empty run stays on
        // this row and the whole text goes to the next.
        int n = Cut(run.text, static_cast<int>(room));
        // A fresh row where no whole character fits takes one all the same, so that wrapping ends.
        if (n == 0 && run.column == 0)
            n = Lead(static_cast<unsigned char>(run.text[0])) && run.text.size() > 1 && run.text[1] != 0 ? 2 : 1;
        // Reached at width 1 when the text is a single two-byte character: it is kept whole,
        // though wider than the row, and no empty remainder follows.
        if (static_cast<size_t>(n) >= run.text.size()) {
            runs.push_back(run);
            return;
        }
        Placed rest = run;
        run.text = run.text.substr(0, static_cast<size_t>(n));
        rest.text = rest.text.substr(static_cast<size_t>(n));
        runs.push_back(run);
        startsRow = true;
        // The remainder goes through the same placement and may split again. As runs is no longer
        // empty, the call takes the row break and clears startsRow. The recursion ends because a
        // fresh row takes at least one byte.
        Append(rest, true);
    }
    void AppendPending(size_t from, size_t to, int runColour) {
        Placed run{kind, runColour, text.substr(from, to - from), kind == 3 ? target : std::string(), 0, 0, 0, 0};
        Append(run, startsRow);
    }
    void Emit(size_t i) {
        if (offset < i) AppendPending(offset, i, colour);
    }
};

} // namespace

// With flags 0 the text becomes one run, wrapped but not interpreted, line feeds included. Any
// other value turns reading on: bit 2 makes links, bit 4 enables colour codes, and pictures and
// line feeds are read regardless.
std::vector<Placed> ReadAndWrap(const std::string& text, int flags, int width) {
    Reader p(text, width);
    const size_t length = text.size();
    if (length == 0) return p.runs;
    if (flags == 0) {
        p.AppendPending(0, length, Default);
        return p.runs;
    }
    size_t i = 0;
    while (i < length) {
        // A double-byte character (a lead byte and the byte after it) is text as a whole: no construct
        // starts at its second byte.
        if (Lead(static_cast<unsigned char>(text[i])) && i + 1 < length && text[i + 1] != 0) {
            i += 2;
            continue;
        }
        const char c = text[i];
        if (c == '\n') {
            p.Emit(i);
            i += 1;
            p.offset = i;
            p.startsRow = true;
            continue;
        }
        // The first letter must be lower case, the others may be either: "hTTP" starts an address,
        // "Http" does not. Inside an open link tag the address is left as part of that link's
        // text.
        if ((c == 'h' || c == 'w') && (EqualNoCase(text, i, "http") || EqualNoCase(text, i, "www")) && p.kind != 3) {
            p.Emit(i);
            size_t k = 0;
            while (i + k < length && AddressByte(static_cast<unsigned char>(text[i + k])))
                ++k;
            p.Reset();
            // Without bit 2 nothing is appended, yet i still moves past the address, so its bytes
            // do not appear in the runs.
            if (flags & 2) {
                p.kind = 3, p.target = TargetRule(text.substr(i, k));
                p.AppendPending(i, i + k, Link);
            }
            p.Reset();
            i += k;
            p.offset = i;
            continue;
        }
        if (c == '<' && i + 3 < length && text.compare(i, 4, "</e>") == 0) {
            // The text before a closing tag takes the link colour even when no link is open; its
            // kind and target stay what they were.
            if (p.offset < i) p.AppendPending(p.offset, i, Link);
            p.Reset();
            i += 4;
            p.offset = i;
            continue;
        }
        if (c == '/') {
            // The form is "/img", two bytes of picture number and two of width: "/img0209" is
            // picture 2, 9 cells wide. The length test makes sure that all eight bytes exist
            // before Scan copies them.
            if (i + 3 < length && EqualNoCase(text, i + 1, "img") && i + 7 < length) {
                int number = -1, cells = 4;
                if (!Scan(text, i + 4, 2, "%d", &number)) number = -1;
                if (!Scan(text, i + 6, 2, "%d", &cells)) cells = 4;
                p.Emit(i);
                // A picture ends the current colour and any open link, so a colour meant for the
                // text after it has to be written behind the picture code.
                p.Reset();
                p.Append(Placed{4, Default, std::string(), std::string(), number, cells, 0, 0}, false);
                i += 8;
                p.Reset();
                p.offset = i;
                continue;
            }
            if (i + 1 < length && text[i + 1] == '<') {
                // Eleven bytes, such as "/<c=00ff00>". Without bit 4 the code falls through and is
                // shown as text. If the digits do not scan, the code is consumed and the colour
                // stays as it was.
                if (i + 10 < length && (flags & 4) && text[i + 2] == 'c' && text[i + 3] == '=' && text[i + 10] == '>') {
                    p.Emit(i);
                    int colour = 0;
                    if (Scan(text, i + 4, 6, "%x", &colour)) p.colour = colour & 0xFFFFFF;
                    i += 11;
                    p.offset = i;
                    continue;
                }
                if (i + 7 < length && text[i + 2] == 'e' && text[i + 3] == '0' && text[i + 6] == '1') {
                    p.Emit(i);
                    p.kind = 3;
                    size_t k = 0;
                    while (!(i + k + 7 >= length || text[i + k + 7] == '>' || (k >= 2 && text[i + k + 7] == '<')))
                        ++k;
                    if (flags & 2) {
                        // The target is taken when '>' ends it. If a '<' or the end of the text
                        // comes first, the target held before is kept and goes through TargetRule.
                        if (i + k + 7 < length && text[i + k + 7] == '>') p.target = text.substr(i + 7, k);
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
    p.Emit(i < length ? i : length); // a link opening at the end consumes one byte past it
    return p.runs;
}

std::vector<Token> ReadMarkup(const std::string& text, int flags) {
    std::vector<Token> out;
    // The width of 300 has no effect on the tokens: a split run passes its attributes to both
    // halves, and an empty run adds no token.
    for (const Placed& r : ReadAndWrap(text, flags, 300)) {
        if (r.kind == 4) {
            out.push_back(Token{true, 0, 0, 4, std::string(), r.image, r.width});
            continue;
        }
        for (char c : r.text)
            out.push_back(Token{false, static_cast<unsigned char>(c), r.colour, r.kind, r.target, 0, 0});
    }
    return out;
}

User UserFromRecord(const void* record) {
    const unsigned char* b = static_cast<const unsigned char*>(record);
    User u;
    // Copied with memcpy because the record need not be aligned. Bytes 0 to 41 must be readable:
    // id at 0, name from 6, flags at 32, status at 41.
    std::memcpy(&u.id, b, 4);
    std::memcpy(&u.flags, b + 32, 4);
    u.status = b[41];
    size_t n = 0;
    while (n < 26 && b[6 + n] != 0)
        ++n;
    // The name is cut by bytes here, not by characters, so it may end in half of a two-byte
    // character.
    if (n > 22) n = 22;
    u.name.assign(reinterpret_cast<const char*>(b + 6), n);
    return u;
}

Outcome Message(int kind, int flags, const std::string& text) {
    Outcome o;
    std::string line;
    switch (kind) {
    case 0:
        line = text, o.store = History, o.parseFlags = 5;
        break;
    case 1:
        // Bit 0x40 of flags chooses the picture; the other kinds ignore flags. Parse flags 5 lack
        // the link bit, so ReadAndWrap leaves addresses out of such lines, whereas 7 turns them
        // into links.
        line = ((flags & 0x40) ? "/img0209" : "/img0104") + text, o.store = Announcement, o.parseFlags = 5;
        break;
    case 2:
        line = "/img0410" + text, o.store = Announcement, o.parseFlags = 5;
        break;
    case 3:
        line = "/img0310" + text, o.store = History, o.parseFlags = 7;
        break;
    case 4:
        line = "/img0209" + text, o.store = History, o.parseFlags = 5;
        break;
    default:
        return o;
    }
    // The picture code counts towards the budget, so what is cut comes off the end of the text.
    o.line = CutText(line, Budget);
    return o;
}

Outcome Packet(const uint8_t* b, int length, const std::vector<User>& users, int selfId, bool listener) {
    Outcome none;
    // At least 12 bytes, so that the first text byte at offset 11 exists. A text without a zero
    // byte ends with the packet.
    if (length < 12 || !b) return none;
    int32_t sender;
    std::memcpy(&sender, b, 4);
    size_t end = 11;
    while (end < static_cast<size_t>(length) && b[end] != 0)
        ++end;
    const std::string raw(reinterpret_cast<const char*>(b + 11), end - 11);
    const uint8_t chat = b[5];
    int kind;
    // The order decides: byte 6 equal to 1 wins over the chat bits, and 0x40 wins over 0x01. Chat
    // 0x50 gives kind 1, 0x41 gives nothing, and 0x01 gives kind 2 or 0 depending on bit 0 of byte
    // 7. These kinds are not Message's: 1 here becomes Message's 3, and 2 becomes its 2 or 1.
    if (b[6] == 1)
        kind = 3;
    else if ((chat & 0x40) && (chat & 0x10))
        kind = 1;
    else if (chat & 0x40)
        return none;
    else if ((chat & 0x01) && (b[7] & 0x01))
        kind = 2;
    else if (chat & 0x01)
        kind = 0;
    else
        return none;
    const std::string text = CutText(kind == 2 && sender == 80000726 ? ":" + raw : raw, Budget);
    const User* user = nullptr;
    for (const User& u : users) // an entry of id 0 is stored but never found: 0 names no user
        if (u.id == sender && sender != 0) {
            user = &u;
            break;
        }

    switch (kind) {
    case 0: {
        // User chat from a sender not in the directory is dropped altogether; the other kinds do
        // without an entry.
        if (!user) return none;
        // At most 127 bytes, never ending inside a double-byte character.
        const std::string chatText = CutText(raw, ChatBudget + 1);
        const std::string namePart = user->name + "\xa3\xba"; // the name and a full-width colon
        // The colour code comes after the picture because reading a picture resets the colour. If
        // both bits are set, 0x40 wins over 0x80.
        std::string prefix = "/<c=ffffff>";
        if (user->flags & 0x40)
            prefix = "/img0209 /<c=ffffff>";
        else if (user->flags & 0x80)
            prefix = "/img0004/<c=ffffff>";
        // With a name of at most 22 bytes the line has at most 20 + 22 + 2 + 1 + 127 = 172 bytes,
        // so Message's cut does not shorten it.
        Outcome o = Message(0, 0, prefix + namePart + " " + chatText);
        o.id = sender;
        // Status 6 holds back the chat callback but not the shown one, and the line is stored in
        // either case.
        o.userChat = listener && user->status != 6;
        o.userChatText = StripLinkTags(chatText);
        o.shown = listener;
        return o;
    }
    case 1: {
        Outcome o = Message(3, 0, CutText("/<c=00ffff> : " + text, Budget));
        o.notice = listener;
        // "/<c=00ffff>【系统消息】: " in GBK
        o.noticeText = CutText("/<c=00ffff>\xa1\xbe\xcf\xb5\xcd\xb3\xcf\xfb\xcf\xa2\xa1\xbf: " + text, Budget);
        return o;
    }
    case 2: {
        // The name starts after the text's terminator: at most 20 bytes, inside the packet.
        std::string name;
        // If the text had no terminator, end equals length, the loop does not run and the name is
        // empty.
        for (size_t k = end + 1; k < static_cast<size_t>(length) && k < end + 1 + 20 && b[k] != 0; ++k)
            name.push_back(static_cast<char>(b[k]));
        int flags = 0;
        // The entry's flags count for the local user's own message alone; for other senders they
        // stay 0, which selects "/img0104" in Message.
        if (sender == selfId && user) flags = user->flags;
        return Message(sender == 80000726 ? 2 : 1, flags, CutText("/<c=00ff00>[" + name + "]: " + text, Budget));
    }
    default: {
        Outcome o;
        o.store = History;
        o.parseFlags = 7;
        o.line = text;
        o.notice = listener;
        o.noticeText = text;
        return o;
    }
    }
}

// For rows {2, 3, 1} and firstRow 3 the sums run 0, 2, 5: 5 is the first past 3, so the line
// before it is taken, firstMessage = 1, with b = 2 and rowOffset = 1. firstRow must not be
// negative, as the step back needs a line before.
void Locate(const std::vector<int>& rows, int firstRow, int visibleRows, int& firstMessage, int& rowOffset) {
    const int count = static_cast<int>(rows.size());
    if (count == 0) {
        firstMessage = 0, rowOffset = 0;
        return;
    }
    long long s = 0, b = 0;
    int first = -1, i = 0;
    for (; i < count; ++i) {
        if (first < 0 && s == firstRow) first = i, b = s;
        if (first < 0 && s > firstRow) first = i - 1, b = s - rows[static_cast<size_t>(i - 1)];
        if (s >= static_cast<long long>(firstRow) + visibleRows) break;
        s += rows[static_cast<size_t>(i)];
    }
    if (first < 0) {
        if (i == 0)
            first = 0, b = 0;
        else
            first = i - 1, b = s - rows[static_cast<size_t>(i - 1)];
    }
    firstMessage = first;
    rowOffset = static_cast<int>(firstRow - b);
}

namespace {

bool Inside(long long cl, long long ct, long long cr, long long cb, long long l, long long t, long long r,
            long long b) {
    // Edges are inclusive, and a box partly outside is rejected whole, not trimmed.
    if (l > cr || r < cl || b < ct || t > cb) return false;
    return l >= cl && r <= cr && t >= ct && b <= cb;
}

// Draws a line at (x, y) in the clip: adds what is drawn, returns the next pen y.
long long DrawLine(const Line& line, long long x, long long y, long long cl, long long ct, long long cr, long long cb,
                   PaintOutput& out, std::vector<std::string>* lineTexts) {
    for (const Run& r : line.runs) {
        if (!Inside(cl, ct, cr, cb, x + r.left, y + r.top, x + r.right, y + r.bottom)) continue;
        if (r.kind == 4) {
            out.images.push_back(r.image);
        } else if (!r.text.empty()) {
            out.texts.push_back(r.text);
            if (lineTexts) lineTexts->push_back(r.text);
            if (r.kind == 3) {
                // Underlined 6 pixels above the box's bottom, across the box.
                ++out.links;
                out.underlines.insert(out.underlines.end(), {x + r.left, y + r.bottom - 6, x + r.right});
            }
        }
    }
    // The pen moves by the last run's bottom even if the clip left that run out, so hidden rows
    // still take their height.
    return line.runs.empty() ? y : y + line.runs.back().bottom;
}

} // namespace

PaintOutput Paint(const PaintInput& in) {
    PaintOutput out;
    long long y = in.top;
    for (const Line* line : in.announcements)
        y = DrawLine(*line, in.left, y, 0, 0, in.screenWidth, in.screenHeight, out, nullptr);
    // Height of the announcements; the history starts below them, and its clip moves down by the
    // same amount.
    const long long h = y - in.top;
    // Announcements that ran out in this paint have left by the time the history is drawn: the rows
    // and the first line are those after the paint, which the caller passes.
    std::vector<int> rows;
    for (const Line* line : in.history)
        rows.push_back(line->rowCount);
    int firstMessage = 0, rowOffset = 0;
    Locate(rows, in.firstRow, in.visibleRows, firstMessage, rowOffset);
    // A row is 20 pixels high, so rows above the view shift the pen up and their runs fall outside
    // the clip. The clip starts 10 pixels early, half a row, which does not let in a run a whole
    // row higher.
    y -= static_cast<long long>(rowOffset) * 20;
    const int count = static_cast<int>(in.history.size());
    // At most visibleRows lines are drawn; a line without rows (an empty text) takes no room.
    for (int i = 0, shown = 0; i < count - firstMessage && shown < in.visibleRows; ++i) {
        if (in.history[static_cast<size_t>(firstMessage + i)]->rowCount > 0) ++shown;
        const bool newest = firstMessage + i == count - 1;
        y = DrawLine(*in.history[static_cast<size_t>(firstMessage + i)], in.left, y, in.left, in.top + h - 10, in.right,
                     in.bottom, out, newest ? &out.newestLineTexts : nullptr);
    }
    if (count > 0) {
        const Line& newest = *in.history.back();
        // Gathered without regard to the clip, so these can be held against newestLineTexts to see
        // whether the last row was drawn. For a line of one row the matching top is 0.
        for (const Run& r : newest.runs)
            if (r.kind != 4 && !r.text.empty() && r.top == 20LL * (newest.rowCount - 1))
                out.newestLineLastRowAll.push_back(r.text);
    }
    return out;
}

// Snaps the thumb to a row position, then derives the row from the snapped place. For a track from
// 100 to 228, 74 rows, 10 visible and y = 133: p = 128 / 64 = 2, q = 16.5, n stays 16 since a half
// is not rounded up, thumbPos = 132 and firstRow = 64 * 0.25 = 16.
void Thumb(int top, int bottom, int totalRows, int visibleRows, int y, int& thumbPos, int& firstRow) {
    // Rounds to float at chosen steps. The results are truncated later, so leaving out one of
    // these roundings can change the row or the pixel.
    auto single = [](double x) { return static_cast<double>(static_cast<float>(x)); };
    if (y < top) y = top;
    if (y > bottom) y = bottom;
    thumbPos = y;
    const double h = static_cast<double>(bottom) - top;
    const double r = static_cast<double>(totalRows) - visibleRows;
    // Nothing to scroll, or a track without length: the row is 0 and the divisions below are
    // avoided, while thumbPos keeps the clamped y.
    if (r <= 0 || h == 0) {
        firstRow = 0;
        return;
    }
    const double p = single(h / r);
    const double q = (static_cast<double>(thumbPos) - top) / p;
    long long n = static_cast<long long>(q);
    if (single(q) - static_cast<double>(n) > 0.5) ++n;
    const double snapped = single(static_cast<double>(n) * p);
    long long pos = static_cast<long long>(snapped);
    if (snapped - static_cast<double>(pos) > 0.5) ++pos;
    thumbPos = static_cast<int>(pos + top);
    const double f = single(single(static_cast<double>(thumbPos) - top) / h);
    const long long row = static_cast<long long>(r * f);
    firstRow = row < 0 ? 0 : static_cast<int>(row);
}

} // namespace ref
