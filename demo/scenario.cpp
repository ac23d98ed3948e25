#include "scenario.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "render/gbk_text.h"

namespace demo {
namespace {

// Field budgets of the records the scenario is turned into.
constexpr size_t NameBytes = 25;       // PlayerInfo::name is 26 bytes with its terminator
constexpr size_t SenderNameBytes = 20; // the packet's sender name field is 21 bytes
constexpr size_t TextBytes = 1000;     // generous; the component cuts texts to its own budgets

class LineReader {
public:
    explicit LineReader(const std::string& line) : line_(line) {}
    // The next blank-separated word, or empty at the end.
    std::string Word() {
        SkipBlanks();
        const size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t')
            ++pos_;
        return line_.substr(start, pos_ - start);
    }
    // Everything left, without the blanks in front.
    std::string Rest() {
        SkipBlanks();
        std::string rest = line_.substr(pos_);
        pos_ = line_.size();
        return rest;
    }
    bool AtEnd() {
        SkipBlanks();
        return pos_ >= line_.size();
    }

private:
    void SkipBlanks() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t'))
            ++pos_;
    }
    const std::string& line_;
    size_t pos_ = 0;
};

bool ParseInt(const std::string& word, long low, long high, int* out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

bool ParseSeconds(const std::string& word, double* out) {
    if (word.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (*end != '\0' || !(value >= 0) || value > 86400) return false;
    *out = value;
    return true;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct Parser {
    std::string source;
    int line = 0;
    std::string error;

    bool Fail(const std::string& message) {
        error = source + ":" + std::to_string(line) + ": " + message;
        return false;
    }
    bool Id(LineReader& r, int* id, const char* what) {
        const std::string w = r.Word();
        if (!ParseInt(w, 1, 2147483647L, id))
            return Fail(std::string("expected ") + what + " (a positive id), got '" + w + "'");
        return true;
    }
    bool Number(LineReader& r, int* value, const char* what) {
        const std::string w = r.Word();
        if (!ParseInt(w, -2147483647L - 1, 2147483647L, value))
            return Fail(std::string("expected ") + what + " (a whole number), got '" + w + "'");
        return true;
    }
    bool Gbk(const std::string& utf8, size_t budget, const char* what, std::string* out) {
        if (!Utf8ToGbk(utf8, out)) return Fail(std::string(what) + " has a character that GBK cannot hold");
        if (out->size() > budget)
            return Fail(std::string(what) + " is " + std::to_string(out->size()) + " bytes in GBK, at most " +
                        std::to_string(budget) + " fit");
        return true;
    }
    bool Text(LineReader& r, ScenarioEvent* e) {
        const std::string rest = r.Rest();
        if (rest.empty()) return Fail("the text is missing");
        return Gbk(Unescape(rest), TextBytes, "the text", &e->text);
    }
    bool Flags(LineReader& r, ScenarioEvent* e) {
        const std::string w = r.Word();
        if (w.empty()) return Fail("expected the flags ('-' or vip,admin,muted)");
        if (w == "-") return true;
        std::stringstream list(w);
        std::string item;
        while (std::getline(list, item, ',')) {
            if (item == "vip")
                e->flags |= PlayerVipBit;
            else if (item == "admin")
                e->flags |= PlayerAdminBit;
            else if (item == "muted")
                e->status = MutedStatus;
            else
                return Fail("unknown flag '" + item + "' (use vip, admin, muted or -)");
        }
        return true;
    }
    bool Point(LineReader& r, ScenarioEvent* e) {
        const std::string first = r.Word();
        if (first == "list") {
            e->listRow = true;
            return Number(r, &e->row, "a list row") && (e->row >= 0 || Fail("a list row is 0 or more"));
        }
        if (!ParseInt(first, 0, 100000, &e->x)) return Fail("expected 'list ROW' or 'X Y', got '" + first + "'");
        return Number(r, &e->y, "a y coordinate");
    }

    static constexpr int PlayerVipBit = 0x80;
    static constexpr int PlayerAdminBit = 0x40;
    static constexpr int MutedStatus = 6;

    bool Event(LineReader& r, ScenarioEvent* e) {
        const std::string command = r.Word();
        if (command == "self") {
            e->command = Command::Self;
            return Id(r, &e->id, "the local user's id");
        }
        if (command == "join" || command == "update") {
            e->command = command == "join" ? Command::Join : Command::Update;
            if (!Id(r, &e->id, "the player's id") || !Number(r, &e->seat, "the seat") ||
                !Number(r, &e->score, "the score") || !Flags(r, e))
                return false;
            const std::string name = r.Rest();
            if (name.empty()) return Fail("the player's name is missing");
            return Gbk(name, NameBytes, "the name", &e->name);
        }
        if (command == "leave") {
            e->command = Command::Leave;
            return Id(r, &e->id, "the player's id");
        }
        if (command == "chat") {
            e->command = Command::Chat;
            return Id(r, &e->id, "the sender's id") && Text(r, e);
        }
        if (command == "broadcast") {
            e->command = Command::Broadcast;
            if (!Id(r, &e->id, "the sender's id")) return false;
            const std::string name = r.Word();
            if (name.empty()) return Fail("the sender's name is missing");
            return Gbk(name, SenderNameBytes, "the sender's name", &e->name) && Text(r, e);
        }
        if (command == "system" || command == "notice" || command == "history" || command == "announce") {
            e->command = command == "system"    ? Command::System
                         : command == "notice"  ? Command::Notice
                         : command == "history" ? Command::History
                                                : Command::Announce;
            return Text(r, e);
        }
        if (command == "click" || command == "doubleclick") {
            e->command = command == "click" ? Command::Click : Command::DoubleClick;
            return Point(r, e);
        }
        if (command == "wheel") {
            e->command = Command::Wheel;
            const std::string panel = r.Word();
            if (panel != "chat" && panel != "list") return Fail("wheel over 'chat' or 'list', got '" + panel + "'");
            e->chatPanel = panel == "chat";
            const std::string direction = r.Word();
            if (direction != "up" && direction != "down") return Fail("wheel 'up' or 'down', got '" + direction + "'");
            e->up = direction == "up";
            if (!r.AtEnd() && !ParseInt(r.Word(), 1, 1000, &e->steps)) return Fail("steps are 1 to 1000");
            return true;
        }
        if (command == "thumb") {
            e->command = Command::Thumb;
            return Number(r, &e->y, "the thumb's y");
        }
        if (command == "key") {
            e->command = Command::Key;
            e->key = r.Word();
            static const char* const keys[] = {"F1", "F2", "F3", "F5", "PageUp", "PageDown"};
            for (const char* k : keys)
                if (e->key == k) return true;
            return Fail("unknown key '" + e->key + "' (F1, F2, F3, F5, PageUp, PageDown)");
        }
        if (command == "type") {
            e->command = Command::Type;
            e->utf8 = r.Rest();
            std::string gbk;
            return Gbk(e->utf8, 127, "the typed text", &gbk);
        }
        if (command == "enter") {
            e->command = Command::Enter;
            return true;
        }
        if (command.empty()) return Fail("a time must be followed by a command");
        return Fail("unknown command '" + command + "'");
    }
};

} // namespace

bool ParseScenario(const std::string& content, const std::string& sourceName, std::vector<ScenarioEvent>* events,
                   std::string* error) {
    Parser parser;
    parser.source = sourceName;
    std::stringstream stream(content);
    std::string line;
    double previous = 0;
    while (std::getline(stream, line)) {
        ++parser.line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!IsValidUtf8(line)) {
            parser.Fail("the line is not valid UTF-8");
            *error = parser.error;
            return false;
        }
        LineReader reader(line);
        if (reader.AtEnd()) continue;
        std::string time = reader.Word();
        if (time[0] == '#') continue;
        ScenarioEvent event;
        event.line = parser.line;
        double seconds = 0;
        const bool relative = time[0] == '+';
        if (!ParseSeconds(relative ? time.substr(1) : time, &seconds)) {
            parser.Fail("expected a time in seconds ('12.5' or '+0.5'), got '" + time + "'");
            *error = parser.error;
            return false;
        }
        event.atMs = (relative ? previous : 0) + seconds * 1000.0;
        if (event.atMs < previous) {
            parser.Fail("time " + time + " is before the previous event");
            *error = parser.error;
            return false;
        }
        bool ok = parser.Event(reader, &event);
        if (ok && !reader.AtEnd()) ok = parser.Fail("unexpected text at the end: '" + reader.Rest() + "'");
        if (!ok) {
            *error = parser.error;
            return false;
        }
        previous = event.atMs;
        events->push_back(std::move(event));
    }
    return true;
}

bool LoadScenario(const std::string& path, std::vector<ScenarioEvent>* events, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot read the scenario " + path;
        return false;
    }
    std::stringstream content;
    content << file.rdbuf();
    return ParseScenario(content.str(), path, events, error);
}

} // namespace demo
