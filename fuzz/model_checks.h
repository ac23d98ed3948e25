// Comparisons of the component with the reference model: a parsed line's runs against the reference
// reading of its text, every line a chat panel holds (each parse checked once), and a paint's drawn
// texts and link zones against what the model draws from the panel's lines.
#pragma once

#include <map>
#include <vector>

#include "chat/chat_panel.h"
#include "fuzz_host.h"
#include "platform/platform.h"
#include "reference_model.h"

// The line's runs, rows, boxes and sizes are exactly the reference reading of its text with flags at
// its wrap width.
void CheckAgainstReading(const CRichLine& line, int flags, const char* what, int index);
ref::Line LineOf(const CRichLine& line);

// Checks each parse of a panel's lines once (by the runs' generation).
class LineOracle {
public:
    // historyFlags: the flags each history line was parsed with, or empty when the caller does not
    // know them (then 5 or 7 are both accepted). Announcements are always parsed with 5. With
    // expectRuns, a line whose reading shows something must have runs (the panel's width was 1..300
    // cells when every line was added).
    void Check(const CChatPanel& panel, const std::vector<int>& historyFlags, bool expectRuns);

private:
    std::map<const CRichLine*, unsigned long long> checked_;
};

// Whether paint i of a burst of paints of panel (null: none) has its drawing checked: the first, the
// last, and each one that may end an announcement's time. Checking every one made a few bursts take
// seconds; what every paint does to the announcements is checked all the same.
bool DrawingCheckedInBurst(CChatPanel* panel, int i, int paints);

// Around one Paint of a panel: Before takes the lines, After compares what the host recorded (texts
// and zones of this frame) with the model's paint. One oracle serves every paint of a target's panels.

class PaintOracle {
public:
    // drawing false: After checks only what the paint did to the announcements, not what it drew
    // (the model's drawing is most of a paint's checking cost).
    void Before(const CChatPanel& panel, bool drawing = true);
    void After(const CChatPanel& panel, const FuzzHost& host);

private:
    const ref::Line* Cached(const CRichLine& line);
    std::map<const CRichLine*, std::pair<unsigned long long, ref::Line>> lines_;
    // The screen does not change during an input; asked once, as the system call is slow under Wine.
    int screenWidth_ = platform::ScreenWidth();
    int screenHeight_ = platform::ScreenHeight();
    ref::PaintInput input_;
    bool active_ = false;
    bool inRange_ = false;
    bool drawing_ = false;
    int announcementsBefore_ = 0;
    std::vector<int> timersBefore_;
};
