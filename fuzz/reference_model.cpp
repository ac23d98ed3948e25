/*
 * Works out, from its arguments alone and with no state kept between calls, what a chat panel
 * should store, show and draw. A received packet goes through Packet, which classifies it, builds
 * coloured text and hands most kinds to Message for the icon, the store and the parse flags. Paint
 * draws announcements first, then asks Locate which history message holds the first visible row
 * and draws downwards from there. Thumb turns a scroll bar position into a first row, the value
 * Locate and Paint start from.
 */
#include "reference_model.h"

#include <cstdio>
#include <cstring>

namespace ref {

std::string CutText(const std::string& text, int n) { return text.substr(0, static_cast<size_t>(Cut(text, n))); }

// Looks for an opening tag anywhere ahead before it looks for a closing one, so a closing tag that
// precedes a later opening tag is copied: "/<e00011>A</e>/<e00012>B</e>" becomes "A</e>B".
std::string StripLinkTags(const std::string& text) {
    std::string result, rest = text;
    for (;;) {
        size_t p = rest.find("/<e0001");
        if (p == std::string::npos) p = rest.find("</e");
        if (p == std::string::npos) break;
        result += rest.substr(0, p);
        rest = rest.substr(p);
        const size_t close = rest.find('>');
        // A tag without '>' ends the search with rest starting at the tag, so the return keeps it
        // and all that follows.
        if (close == std::string::npos) break;
        rest = rest.substr(close + 1);
    }
    return result + rest;
}

// The record needs 42 readable bytes, since the status is at offset 41. Fields are copied by
// offset, so the record needs no alignment.
User UserFromRecord(const void* record) {
    const unsigned char* b = static_cast<const unsigned char*>(record);
    User u;
    std::memcpy(&u.id, b, 4);
    std::memcpy(&u.flags, b + 32, 4);
    u.status = b[41];
    size_t n = 0;
    // The scan stops at 26 bytes because the flags begin at offset 32; an unterminated name thus
    // never runs into them. The limit of 22 is then a plain byte cut.
    while (n < 26 && b[6 + n] != 0)
        ++n;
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
    // The icon is counted in Budget: its 8 bytes come off the longest text that fits.
    o.line = CutText(line, Budget);
    return o;
}

// The kinds chosen here are not those of Message: 1 becomes Message's 3, 2 becomes its 1 or 2, and
// 3 bypasses it. The minimum length of 12 guarantees one byte at offset 11, where the text starts.
Outcome Packet(const uint8_t* b, int length, const std::vector<User>& users, int selfId, bool listener) {
    Outcome none;
    if (length < 12 || !b) return none;
    int32_t sender;
    std::memcpy(&sender, b, 4);
    size_t end = 11;
    while (end < static_cast<size_t>(length) && b[end] != 0)
        ++end;
    const std::string raw(reinterpret_cast<const char*>(b + 11), end - 11);
    const uint8_t chat = b[5];
    int kind;
    // The order decides: b[6] overrides the chat bits, and 0x40 is settled before 0x01. A chat
    // byte of 0x41 gives nothing, as 0x10 is missing, while 0x51 gives kind 1.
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
        if (!user) return none;
        // At most 127 bytes, never ending inside a double-byte character.
        const std::string chatText = CutText(raw, ChatBudget + 1);
        const std::string namePart = user->name + "\xa3\xba"; // the name and a full-width colon
        // 0x40 is tested before 0x80, so a user with both gets the 0x40 icon.
        std::string prefix = "/<c=ffffff>";
        if (user->flags & 0x40)
            prefix = "/img0209 /<c=ffffff>";
        else if (user->flags & 0x80)
            prefix = "/img0004/<c=ffffff>";
        Outcome o = Message(0, 0, prefix + namePart + " " + chatText);
        o.id = sender;
        o.userChat = listener && user->status != 6;
        o.userChatText = StripLinkTags(chatText);
        o.shown = listener;
        return o;
    }
    case 1: {
        // Cut once here and again in Message after the icon is added, so the stored line can hold
        // less of the text than the notice, which is cut separately.
        Outcome o = Message(3, 0, CutText("/<c=00ffff> : " + text, Budget));
        o.notice = listener;
        // "/<c=00ffff>【系统消息】: " in GBK
        o.noticeText = CutText("/<c=00ffff>\xa1\xbe\xcf\xb5\xcd\xb3\xcf\xfb\xcf\xa2\xa1\xbf: " + text, Budget);
        return o;
    }
    case 2: {
        // The name starts after the text's terminator: at most 20 bytes, inside the packet.
        std::string name;
        // Without a terminator end equals length, so the loop does not run and the name stays
        // empty.
        for (size_t k = end + 1; k < static_cast<size_t>(length) && k < end + 1 + 20 && b[k] != 0; ++k)
            name.push_back(static_cast<char>(b[k]));
        int flags = 0;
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

// Finds the message containing firstRow and how many of its rows lie above it. For rows {2, 3, 1},
// firstRow 3 and visibleRows 2, s reaches 5 at i 2, so the answer steps back to message 1, which
// began at row 2: offset 1. firstRow must not be negative, as stepping back needs a preceding
// message.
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
    // No later message started at or after firstRow, so the last one is taken, even when firstRow
    // is past the end: rows {2, 3} with firstRow 9 give message 1, offset 7.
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

// A box counts only when wholly within the clip, shared edges included; a partly visible run is
// left out, not trimmed.
bool Inside(long long cl, long long ct, long long cr, long long cb, long long l, long long t, long long r,
            long long b) {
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
    // The pen moves by the last run's bottom even if every run was clipped, so hidden lines still
    // take their room.
    return line.runs.empty() ? y : y + line.runs.back().bottom;
}

} // namespace

PaintOutput Paint(const PaintInput& in) {
    PaintOutput out;
    long long y = in.top;
    for (const Line* line : in.announcements)
        y = DrawLine(*line, in.left, y, 0, 0, in.screenWidth, in.screenHeight, out, nullptr);
    const long long h = y - in.top;
    // Announcements that ran out in this paint have left by the time the history is drawn: the rows
    // and the first line are those after the paint, which the caller passes.
    std::vector<int> rows;
    for (const Line* line : in.history)
        rows.push_back(line->rowCount);
    int firstMessage = 0, rowOffset = 0;
    Locate(rows, in.firstRow, in.visibleRows, firstMessage, rowOffset);
    // Raises the pen by 20 pixels a row so that firstRow lands just below the announcements. The
    // rows above it start over 10 pixels too high for the history clip and are dropped.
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
        // Collected without regard to the clip or scroll position; with three rows, the last one
        // has top 40.
        for (const Run& r : newest.runs)
            if (r.kind != 4 && !r.text.empty() && r.top == 20LL * (newest.rowCount - 1))
                out.newestLineLastRowAll.push_back(r.text);
    }
    return out;
}

// Snaps the thumb to the nearest row's pixel, then derives the row from that pixel. With top 0,
// bottom 100, 30 rows, 10 visible and y 52, a row is 5 pixels, 10.4 rounds to 10, the thumb goes
// to 50 and firstRow is 10. Rounding to float at set steps affects results near a boundary.
void Thumb(int top, int bottom, int totalRows, int visibleRows, int y, int& thumbPos, int& firstRow) {
    auto single = [](double x) { return static_cast<double>(static_cast<float>(x)); };
    if (y < top) y = top;
    if (y > bottom) y = bottom;
    thumbPos = y;
    const double h = static_cast<double>(bottom) - top;
    const double r = static_cast<double>(totalRows) - visibleRows;
    // Also keeps the divisions below from a zero divisor; the thumb stays at the clamped y.
    if (r <= 0 || h == 0) {
        firstRow = 0;
        return;
    }
    const double p = single(h / r);
    const double q = (static_cast<double>(thumbPos) - top) / p;
    long long n = static_cast<long long>(q);
    // An exact half rounds down: 0.5 stays row 0.
    if (single(q) - static_cast<double>(n) > 0.5) ++n;
    const double snapped = single(static_cast<double>(n) * p);
    long long pos = static_cast<long long>(snapped);
    if (snapped - static_cast<double>(pos) > 0.5) ++pos;
    thumbPos = static_cast<int>(pos + top);
    // Truncation can give a row below n: with h 100 and r 30, y 4 gives n 1 and pixel 3, but 30 *
    // 0.03 is 0.9, so firstRow is 0.
    const double f = single(single(static_cast<double>(thumbPos) - top) / h);
    const long long row = static_cast<long long>(r * f);
    firstRow = row < 0 ? 0 : static_cast<int>(row);
}

} // namespace ref
