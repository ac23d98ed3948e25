#include "scenario.h"

#include "gbk_text.h"
#include "host.h"

namespace {

// Longest line read; longer ones are refused.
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

bool Same(const char* a, const char* b) { return strcmp(a, b) == 0; }

bool ParseLong(const char* word, long low, long high, int* out) {
    if (!*word) return false;
    char* stop = nullptr;
    errno = 0;
    const long value = strtol(word, &stop, 10);
    if (errno != 0 || *stop != '\0' || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

bool ParseSeconds(const char* word, double* out) {
    if (!*word) return false;
    char* stop = nullptr;
    const double value = strtod(word, &stop);
    if (*stop != '\0' || !(value >= 0) || value > 86400) return false;
    *out = value;
    return true;
}

struct Parser {
    const char* source;
    int line;
    char* error;
    int errorCapacity;

    bool Fail(const char* format, const char* detail = "") {
        char message[256];
        FormatText(message, sizeof message, format, detail);
        FormatText(error, errorCapacity, "%s:%d: %s", source, line, message);
        return false;
    }
    bool Id(LineReader& r, int* id, const char* what) {
        char word[32];
        r.Word(word, sizeof word);
        if (!ParseLong(word, 1, 2147483647L, id)) return Fail("expected %s (a positive id)", what);
        return true;
    }
    bool Number(LineReader& r, int* value, const char* what) {
        char word[32];
        r.Word(word, sizeof word);
        if (!ParseLong(word, -2147483647L - 1, 2147483647L, value)) return Fail("expected %s (a whole number)", what);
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
        const int got = Utf8ToGbk(plain, n, gbk, MaxLine);
        if (got >= 0 && got <= budget) memcpy(out, gbk, static_cast<size_t>(got) + 1); // out holds budget + 1
        free(plain);
        if (got < 0) return Fail("%s has a character that GBK cannot hold", what);
        if (got > budget) return Fail("%s is too long in GBK", what);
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

} // namespace

bool ParseScenario(const char* content, int length, const char* sourceName, Scenario* out, char* error,
                   int errorCapacity) {
    Parser parser = {sourceName, 0, error, errorCapacity};
    double previous = 0;
    int capacity = 0;
    for (int start = 0; start < length;) {
        int stop = start;
        while (stop < length && content[stop] != '\n')
            ++stop;
        const int next = stop + 1;
        if (stop > start && content[stop - 1] == '\r') --stop;
        ++parser.line;
        if (stop - start >= MaxLine) return parser.Fail("the line is longer than 4095 bytes");
        LineReader reader = {content + start, content + stop};
        start = next;
        if (reader.AtEnd() || *reader.p == '#') continue;
        char time[32];
        reader.Word(time, sizeof time);
        const bool relative = time[0] == '+';
        double seconds = 0;
        if (!ParseSeconds(relative ? time + 1 : time, &seconds))
            return parser.Fail("expected a time in seconds ('12.5' or '+0.5'), got '%s'", time);
        const double atMs = (relative ? previous : 0) + seconds * 1000.0;
        if (atMs < previous) return parser.Fail("times never go back: this event is earlier than the one before");
        if (out->count == capacity) {
            const int grown = capacity ? capacity * 2 : 64;
            void* more = realloc(out->events, sizeof(ScenarioEvent) * static_cast<size_t>(grown));
            if (!more) return parser.Fail("out of memory");
            out->events = static_cast<ScenarioEvent*>(more);
            capacity = grown;
        }
        ScenarioEvent* e = &out->events[out->count];
        memset(e, 0, sizeof *e);
        e->line = parser.line;
        e->atMs = atMs;
        e->steps = 1;
        e->chatPanel = true;
        e->up = true;
        if (!parser.Event(reader, e)) return false;
        if (!reader.AtEnd()) return parser.Fail("unexpected words at the end of the line");
        previous = atMs;
        ++out->count;
    }
    return true;
}

bool LoadScenario(const char* path, Scenario* out, char* error, int errorCapacity) {
    FILE* file = fopen(path, "rb");
    if (!file) {
        FormatText(error, errorCapacity, "cannot read the scenario %s", path);
        return false;
    }
    char* content = nullptr;
    int length = 0;
    for (int capacity = 0;;) {
        if (length == capacity) {
            capacity = capacity ? capacity * 2 : 16384;
            char* more = static_cast<char*>(realloc(content, static_cast<size_t>(capacity)));
            if (!more) break;
            content = more;
        }
        const size_t got = fread(content + length, 1, static_cast<size_t>(capacity - length), file);
        if (got == 0) break;
        length += static_cast<int>(got);
    }
    fclose(file);
    const bool ok = ParseScenario(content, length, path, out, error, errorCapacity);
    free(content);
    return ok;
}

void FreeScenario(Scenario* scenario) {
    free(scenario->events);
    scenario->events = nullptr;
    scenario->count = scenario->next = 0;
}
