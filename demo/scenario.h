// The scripted room session: a plain text file (UTF-8), one event per line, played in real time.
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
//   key F1|F2|F3|F5|PageUp|PageDown      a key press (see the demo's help line)
//   type TEXT                            puts TEXT into the text field
//   enter                                sends the text field
//
// Texts become GBK when the file is read; a line that does not parse is an error naming its line.
#pragma once

#include <string>
#include <vector>

namespace demo {

enum class Command {
    Self,
    Join,
    Update,
    Leave,
    Chat,
    Broadcast,
    System,
    Notice,
    History,
    Announce,
    Click,
    DoubleClick,
    Wheel,
    Thumb,
    Key,
    Type,
    Enter,
};

struct ScenarioEvent {
    int line = 0;
    double atMs = 0;
    Command command = Command::Self;
    int id = 0;
    int seat = 0;
    int score = 0;
    int flags = 0;    // PlayerFlag bits
    int status = 0;   // 6 when muted
    std::string name; // GBK: player name or broadcast sender name
    std::string text; // GBK: chat or markup text
    std::string utf8; // type: the field's text as typed
    bool listRow = false;
    int row = 0;
    int x = 0, y = 0;
    bool chatPanel = true; // wheel: over the chat panel (else the list)
    bool up = true;
    int steps = 1;
    std::string key;
};

// Parses a whole scenario. sourceName is used in messages ("scenario.txt:12: ..."). On failure returns
// false and sets error; events then holds what parsed before the bad line.
bool ParseScenario(const std::string& content, const std::string& sourceName, std::vector<ScenarioEvent>* events,
                   std::string* error);

bool LoadScenario(const std::string& path, std::vector<ScenarioEvent>* events, std::string* error);

// Plays events in order against a clock in milliseconds.
class ScenarioPlayer {
public:
    explicit ScenarioPlayer(std::vector<ScenarioEvent> events) : events_(std::move(events)) {}
    // The next event due at or before nowMs, or null.
    const ScenarioEvent* Next(double nowMs) {
        if (next_ < events_.size() && events_[next_].atMs <= nowMs) return &events_[next_++];
        return nullptr;
    }
    bool Done() const { return next_ >= events_.size(); }
    double EndMs() const { return events_.empty() ? 0 : events_.back().atMs; }

private:
    std::vector<ScenarioEvent> events_;
    size_t next_ = 0;
};

} // namespace demo
