// The scripted room session's reader, shared by both hosts (header-only, without the C++ library).
// The file is plain text (UTF-8), one event per line, played in real time:
//
//   # a comment; blank lines are skipped
//   <time> <command> <arguments...>
//
// <time> is in seconds from the start ("12.5"), or "+0.5" for that long after the previous event;
// times never go back. Commands (NAME and TEXT run to the end of the line; "\n" in a TEXT is a line
// break, "\\" a backslash; FLAGS is "-" or a comma list of vip, admin, muted):
//
//   self ID                              the local user's id
//   join ID SEAT SCORE FLAGS NAME        a player enters (UpdateUser); SEAT is the list's second number
//   update ID SEAT SCORE FLAGS NAME      the same record again, changed
//   leave ID                             RemoveUser
//   chat ID TEXT                         a user's chat packet from ID
//   broadcast ID SENDERNAME TEXT         a broadcast packet (SENDERNAME one word, at most 20 GBK bytes)
//   system TEXT                          a system message packet
//   notice TEXT                          a notice packet
//   history TEXT | announce TEXT         AddText as a history line | as an announcement
//   click list ROW | click X Y           a click on a list row's zone, or at a point
//   doubleclick list ROW | doubleclick X Y
//   wheel chat|list up|down [STEPS]      mouse wheel over a panel
//   thumb Y                              drags the chat scroll bar's thumb to y (window pixels)
//   key F1|F2|F3|F5|PageUp|PageDown      a key press (see the hosts' help line)
//   type TEXT                            puts TEXT into the text field
//   enter                                sends the text field
//
// Texts become GBK when the file is read, through the host's own conversion; a line that does not
// parse is refused with "name:line: what is wrong".
//
// Include it after the component's header and the host's system headers.
#pragma once

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "common/format_text.h"
#include "common/scenario_event.h"
#include "common/utf8_sequence.h"

// The host's UTF-8 to GBK conversion: length bytes of utf8 into out (capacity bytes, terminated).
// Returns the GBK length, or -1 if a character has no GBK form or the text does not fit.
using Utf8ToGbkFunction = int (*)(const char* utf8, int length, char* out, int capacity);

namespace scenario_parser {

// Longest line read (it bounds the conversion buffers); longer ones, other than comments, are refused.
constexpr int MaxLine = 4096;

// One line, split into blank-separated words and a rest.
struct LineReader {
    const char* p;
    const char* end;

    void SkipBlanks() {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
    }
    bool AtEnd() {
        SkipBlanks();
        return p >= end;
    }
    // The next word into out (capacity bytes, terminated; longer words are cut and fail to match).
    int Word(char* out, int capacity) {
        SkipBlanks();
        int n = 0;
        while (p < end && *p != ' ' && *p != '\t') {
            if (n < capacity - 1) out[n++] = *p;
            ++p;
        }
        out[n] = '\0';
        return n;
    }
    // Everything left, without the blanks in front.
    int Rest(const char** text) {
        SkipBlanks();
        *text = p;
        const int n = static_cast<int>(end - p);
        p = end;
        return n;
    }
};

inline bool Same(const char* a, const char* b) { return strcmp(a, b) == 0; }

inline bool ParseLong(const char* word, long low, long high, int* out) {
    if (!*word) return false;
    char* stop = nullptr;
    errno = 0;
    const long value = strtol(word, &stop, 10);
    if (errno != 0 || *stop != '\0' || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

inline bool ParseSeconds(const char* word, double* out) {
    if (!*word) return false;
    char* stop = nullptr;
    const double value = strtod(word, &stop);
    if (*stop != '\0' || !(value >= 0) || value > 86400) return false;
    *out = value;
    return true;
}

struct Parser {
    const char* source;
    Utf8ToGbkFunction toGbk;
    int line;
    char* error;
    int errorCapacity;

    __attribute__((format(printf, 2, 3))) bool Fail(const char* format, ...) {
        char message[512];
        va_list args;
        va_start(args, format);
        FormatTextV(message, sizeof message, format, args);
        va_end(args);
        FormatText(error, errorCapacity, "%s:%d: %s", source, line, message);
        return false;
    }
    bool Id(LineReader& r, int* id, const char* what) {
        char word[32];
        r.Word(word, sizeof word);
        if (!ParseLong(word, 1, 2147483647L, id)) return Fail("expected %s (a positive id), got '%s'", what, word);
        return true;
    }
    bool Number(LineReader& r, int* value, const char* what) {
        char word[32];
        r.Word(word, sizeof word);
        if (!ParseLong(word, -2147483647L - 1, 2147483647L, value))
            return Fail("expected %s (a whole number), got '%s'", what, word);
        return true;
    }
    // UTF-8 to GBK within budget bytes; "\n" becomes a line break and "\\" a backslash when unescape.
    bool Gbk(const char* utf8, int length, int budget, bool unescape, const char* what, char* out, int* outLength) {
        // Two line-sized buffers on the heap: frames over a page would need a runtime's stack probe.
        char* plain = static_cast<char*>(malloc(2 * MaxLine));
        if (!plain) return Fail("out of memory");
        char* gbk = plain + MaxLine;
        int n = 0;
        for (int i = 0; i < length && n < MaxLine; ++i) {
            if (unescape && utf8[i] == '\\' && i + 1 < length && (utf8[i + 1] == 'n' || utf8[i + 1] == '\\')) {
                plain[n++] = utf8[i + 1] == 'n' ? '\n' : '\\';
                ++i;
            } else {
                plain[n++] = utf8[i];
            }
        }
        const int got = toGbk(plain, n, gbk, MaxLine);
        if (got >= 0 && got <= budget) memcpy(out, gbk, static_cast<size_t>(got) + 1); // out holds budget + 1
        free(plain);
        if (got < 0) return Fail("%s has a character that GBK cannot hold", what);
        if (got > budget) return Fail("%s is too long: %d bytes in GBK, at most %d fit", what, got, budget);
        if (outLength) *outLength = got;
        return true;
    }
    bool Text(LineReader& r, ScenarioEvent* e) {
        const char* rest = nullptr;
        const int n = r.Rest(&rest);
        if (n == 0) return Fail("the text is missing");
        return Gbk(rest, n, ScenarioTextBytes, true, "the text", e->text, &e->textLength);
    }
    bool Flags(LineReader& r, ScenarioEvent* e) {
        char word[64];
        if (!r.Word(word, sizeof word)) return Fail("expected the flags ('-' or vip,admin,muted)");
        if (Same(word, "-")) return true;
        for (char* item = word; item && *item;) {
            char* comma = strchr(item, ',');
            if (comma) *comma = '\0';
            if (Same(item, "vip"))
                e->flags |= PlayerVip;
            else if (Same(item, "admin"))
                e->flags |= PlayerAdmin;
            else if (Same(item, "muted"))
                e->status = PlayerStatusChatMuted;
            else
                return Fail("unknown flag '%s' (use vip, admin, muted or -)", item);
            item = comma ? comma + 1 : nullptr;
        }
        return true;
    }
    bool Point(LineReader& r, ScenarioEvent* e) {
        char first[32];
        r.Word(first, sizeof first);
        if (Same(first, "list")) {
            e->listRow = true;
            return Number(r, &e->row, "a list row") && (e->row >= 0 || Fail("a list row is 0 or more"));
        }
        if (!ParseLong(first, 0, 100000, &e->x)) return Fail("expected 'list ROW' or 'X Y', got '%s'", first);
        return Number(r, &e->y, "a y coordinate");
    }
    bool Event(LineReader& r, ScenarioEvent* e) {
        char command[32];
        r.Word(command, sizeof command);
        if (Same(command, "self")) {
            e->command = Command::Self;
            return Id(r, &e->id, "the local user's id");
        }
        if (Same(command, "join") || Same(command, "update")) {
            e->command = Same(command, "join") ? Command::Join : Command::Update;
            if (!Id(r, &e->id, "the player's id") || !Number(r, &e->seat, "the seat") ||
                !Number(r, &e->score, "the score") || !Flags(r, e))
                return false;
            const char* name = nullptr;
            const int n = r.Rest(&name);
            if (n == 0) return Fail("the player's name is missing");
            return Gbk(name, n, ScenarioNameBytes, false, "the name", e->name, nullptr);
        }
        if (Same(command, "leave")) {
            e->command = Command::Leave;
            return Id(r, &e->id, "the player's id");
        }
        if (Same(command, "chat")) {
            e->command = Command::Chat;
            return Id(r, &e->id, "the sender's id") && Text(r, e);
        }
        if (Same(command, "broadcast")) {
            e->command = Command::Broadcast;
            if (!Id(r, &e->id, "the sender's id")) return false;
            char name[128];
            const int n = r.Word(name, sizeof name);
            if (n == 0) return Fail("the sender's name is missing");
            return Gbk(name, n, ScenarioSenderNameBytes, false, "the sender's name", e->name, nullptr) && Text(r, e);
        }
        if (Same(command, "system") || Same(command, "notice") || Same(command, "history") ||
            Same(command, "announce")) {
            e->command = Same(command, "system")    ? Command::System
                         : Same(command, "notice")  ? Command::Notice
                         : Same(command, "history") ? Command::History
                                                    : Command::Announce;
            return Text(r, e);
        }
        if (Same(command, "click") || Same(command, "doubleclick")) {
            e->command = Same(command, "click") ? Command::Click : Command::DoubleClick;
            return Point(r, e);
        }
        if (Same(command, "wheel")) {
            e->command = Command::Wheel;
            char panel[16], direction[16];
            r.Word(panel, sizeof panel);
            if (!Same(panel, "chat") && !Same(panel, "list"))
                return Fail("wheel over 'chat' or 'list', got '%s'", panel);
            e->chatPanel = Same(panel, "chat");
            r.Word(direction, sizeof direction);
            if (!Same(direction, "up") && !Same(direction, "down"))
                return Fail("wheel 'up' or 'down', got '%s'", direction);
            e->up = Same(direction, "up");
            char steps[32];
            if (!r.AtEnd() && (r.Word(steps, sizeof steps), !ParseLong(steps, 1, 1000, &e->steps)))
                return Fail("steps are 1 to 1000");
            return true;
        }
        if (Same(command, "thumb")) {
            e->command = Command::Thumb;
            return Number(r, &e->y, "the thumb's y");
        }
        if (Same(command, "key")) {
            e->command = Command::Key;
            r.Word(e->key, sizeof e->key);
            static const char* const keys[] = {"F1", "F2", "F3", "F5", "PageUp", "PageDown"};
            for (const char* k : keys)
                if (Same(e->key, k)) return true;
            return Fail("unknown key '%s' (F1, F2, F3, F5, PageUp, PageDown)", e->key);
        }
        if (Same(command, "type")) {
            e->command = Command::Type;
            const char* rest = nullptr;
            const int n = r.Rest(&rest);
            return Gbk(rest, n, ScenarioTypedBytes, false, "the typed text", e->text, &e->textLength);
        }
        if (Same(command, "enter")) {
            e->command = Command::Enter;
            return true;
        }
        if (!*command) return Fail("a time must be followed by a command");
        return Fail("unknown command '%s'", command);
    }
};

// One line's event into e (cleared here); false with the parser's error set.
inline bool ParseLine(Parser& parser, LineReader& reader, double* previous, ScenarioEvent* e) {
    char time[32];
    reader.Word(time, sizeof time);
    const bool relative = time[0] == '+';
    double seconds = 0;
    if (!ParseSeconds(relative ? time + 1 : time, &seconds))
        return parser.Fail("expected a time in seconds ('12.5' or '+0.5'), got '%s'", time);
    const double atMs = (relative ? *previous : 0) + seconds * 1000.0;
    if (atMs < *previous) return parser.Fail("times never go back: time %s is before the previous event", time);
    memset(e, 0, sizeof *e);
    e->line = parser.line;
    e->atMs = atMs;
    e->steps = 1;
    e->chatPanel = true;
    e->up = true;
    if (!parser.Event(reader, e)) return false;
    if (!reader.AtEnd()) {
        const char* rest = nullptr;
        const int n = reader.Rest(&rest);
        return parser.Fail("unexpected words at the end of the line: '%.*s'", n, rest);
    }
    *previous = atMs;
    return true;
}

} // namespace scenario_parser

// Parses content (length bytes), turning texts into GBK with toGbk. On failure returns false with error
// set ("sourceName:line: ..."); the events that parsed before the bad line are kept in out.
inline bool ParseScenario(const char* content, int length, const char* sourceName, Utf8ToGbkFunction toGbk,
                          Scenario* out, char* error, int errorCapacity) {
    using namespace scenario_parser;
    Parser parser = {sourceName, toGbk, 0, error, errorCapacity};
    double previous = 0;
    int capacity = out->count;
    for (int start = 0; start < length;) {
        int stop = start;
        while (stop < length && content[stop] != '\n')
            ++stop;
        const int next = stop + 1;
        if (stop > start && content[stop - 1] == '\r') --stop;
        ++parser.line;
        if (!IsValidUtf8(content + start, static_cast<size_t>(stop - start)))
            return parser.Fail("the line is not valid UTF-8");
        const char* lineStart = content + start;
        LineReader reader = {lineStart, content + stop};
        start = next;
        if (reader.AtEnd() || *reader.p == '#') continue;
        if (reader.end - lineStart >= MaxLine) return parser.Fail("the line is longer than %d bytes", MaxLine - 1);
        if (out->count == capacity) {
            const int grown = capacity ? capacity * 2 : 64;
            void* more = realloc(out->events, sizeof(ScenarioEvent) * static_cast<size_t>(grown));
            if (!more) return parser.Fail("out of memory");
            out->events = static_cast<ScenarioEvent*>(more);
            capacity = grown;
        }
        if (!ParseLine(parser, reader, &previous, &out->events[out->count])) return false;
        ++out->count;
    }
    return true;
}
