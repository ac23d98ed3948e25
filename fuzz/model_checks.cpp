/*
 * Compares what the component holds and draws with what the reference model works out from the
 * same text, flags and panel state. Lines are checked against a fresh reading of their text, while
 * a paint is modelled from the runs the panel already holds. PaintOracle::Before has to run ahead
 * of the paint and After behind it, because a paint ages the announcements and drops some. Both
 * oracles remember lines by address together with RunsGeneration, so a line is looked at again
 * once its runs are rebuilt.
 */
#include "model_checks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "support/compare_with_reference.h"

namespace {

std::string TextOf(const CRichLine& line) {
    return std::string(line.GetText().GetString(), static_cast<size_t>(line.GetText().GetLength()));
}

// An empty result means agreement. It reports and does not fail, so that LineOracle can try a
// second set of flags before anything stops the run.
std::string DifferenceFromReading(const CRichLine& line, int flags) {
    return CompareWithReference(line, ref::ReadMarkup(TextOf(line), flags, line.GetWrapWidth()));
}

} // namespace

void CheckAgainstReading(const CRichLine& line, int flags, const char* what, int index) {
    const std::string difference = DifferenceFromReading(line, flags);
    FUZZ_CHECK(difference.empty(), "%s %d (flags %d, width %d, '%.80s'): %s", what, index, flags, line.GetWrapWidth(),
               TextOf(line).c_str(), difference.c_str());
}

// Copies the runs as they are, without reading the text again, so the paint model starts from the
// panel's own layout.
ref::Line LineOf(const CRichLine& line) {
    ref::Line out;
    out.rowCount = line.GetRowCount();
    for (const RichRun& r : line.Runs())
        out.runs.push_back(ref::Run{r.kind, std::string(r.text.GetString(), static_cast<size_t>(r.text.GetLength())),
                                    r.box.left, r.box.top, r.box.right, r.box.bottom, r.image});
    return out;
}

void LineOracle::Check(const CChatPanel& constPanel, const std::vector<int>& historyFlags, bool expectRuns) {
    CChatPanel& panel = const_cast<CChatPanel&>(constPanel); // the getters are not const
    auto check = [&](const CRichLine& line, const char* what, int index, int flags, int otherFlags) {
        // The address alone is not enough, since a history slot can be reused for another text;
        // the generation tells the two parses apart.
        auto seen = checked_.find(&line);
        if (seen != checked_.end() && seen->second == line.RunsGeneration()) return;
        checked_[&line] = line.RunsGeneration();
        if (line.RunCount() == 0) {
            // No runs: the line was parsed at a width of 0 or past 300, or its reading shows nothing
            // (at any width; the line's own is as good as another).
            const std::string text = TextOf(line);
            // With two possible sets of flags, one empty reading is enough to excuse the line.
            // Without expectRuns a line with no runs is accepted as it stands.
            if (expectRuns)
                FUZZ_CHECK(ref::ReadMarkup(text, flags, line.GetWrapWidth()).runs.empty() ||
                               (otherFlags >= 0 && ref::ReadMarkup(text, otherFlags, line.GetWrapWidth()).runs.empty()),
                           "%s %d shows nothing of '%.80s'", what, index, text.c_str());
            return;
        }
        // The alternative is tried first and quietly, so a failure is reported for flags, never
        // for otherFlags. A value of -1 means the flags are certain.
        if (otherFlags >= 0 && DifferenceFromReading(line, otherFlags).empty()) return;
        CheckAgainstReading(line, flags, what, index);
    };
    for (int i = 0; i < panel.GetHistoryCount(); ++i) {
        const bool known = static_cast<size_t>(i) < historyFlags.size();
        check(panel.HistoryLine(i), "history line", i, known ? historyFlags[static_cast<size_t>(i)] : 7,
              known ? -1 : 5);
    }
    for (int i = 0; i < panel.GetAnnouncementCount(); ++i)
        check(panel.AnnouncementLine(i), "announcement", i, ParseMarkup | ParseColours, -1);
}

// The pointer stays valid while other lines are added, because std::map does not move its entries.
// input_ relies on this from Before until After.
const ref::Line* PaintOracle::Cached(const CRichLine& line) {
    auto& entry = lines_[&line];
    // A new entry starts at generation 0 without runs, so the number alone could match a line that
    // was never copied. Comparing emptiness also catches runs that came or went under the same
    // number.
    if (entry.first != line.RunsGeneration() || entry.second.runs.empty() != (line.RunCount() == 0)) {
        entry.first = line.RunsGeneration();
        entry.second = LineOf(line);
    }
    return &entry.second;
}

// Call it before paint i: a timer of 1 runs out in that very paint. In a burst of 9, paints 0 and
// 8 are always chosen, the others only when a timer is down to 1.
bool DrawingCheckedInBurst(CChatPanel* panel, int i, int paints) {
    if (i == 0 || i + 1 == paints) return true;
    for (int k = 0; panel && k < panel->GetAnnouncementCount(); ++k)
        if (panel->AnnouncementTimer(k) <= 1) return true;
    return false;
}

// Records the state that the paint is about to change. The active state and the timers are taken
// even when drawing is false, as After needs them for each paint.
void PaintOracle::Before(const CChatPanel& constPanel, bool drawing) {
    CChatPanel& panel = const_cast<CChatPanel&>(constPanel);
    active_ = panel.IsActive() != 0;
    announcementsBefore_ = panel.GetAnnouncementCount();
    timersBefore_.clear();
    for (int i = 0; i < panel.GetAnnouncementCount(); ++i)
        timersBefore_.push_back(panel.AnnouncementTimer(i));
    drawing_ = drawing;
    // input_ and inRange_ then keep the values of an earlier paint; After returns on drawing_
    // before it reads them.
    if (!drawing) return;
    RECT r;
    panel.GetRect(&r);
    // Starts afresh, or the lines of the previous paint would stay in the lists.
    input_ = ref::PaintInput{};
    input_.left = r.left, input_.top = r.top, input_.right = r.right, input_.bottom = r.bottom;
    input_.screenWidth = screenWidth_;
    input_.screenHeight = screenHeight_;
    // Taken before the paint, so announcements that leave during it are still given to the model.
    for (int i = 0; i < panel.GetAnnouncementCount(); ++i)
        input_.announcements.push_back(Cached(panel.AnnouncementLine(i)));
    for (int i = 0; i < panel.GetHistoryCount(); ++i)
        input_.history.push_back(Cached(panel.HistoryLine(i)));
    // Far from the ends of int, where the component saturates its pen and the model would not.
    const long long bound = 1LL << 28;
    inRange_ = r.left > -bound && r.left < bound && r.top > -bound && r.top < bound && r.right > -bound &&
               r.right < bound && r.bottom > -bound && r.bottom < bound;
}

// The host must hold this paint alone, so NewFrame has to come before the paint, and text
// recording must be on when the drawing is checked.
void PaintOracle::After(const CChatPanel& constPanel, const FuzzHost& host) {
    CChatPanel& panel = const_cast<CChatPanel&>(constPanel);
    if (!active_) {
        FUZZ_CHECK(host.textsDrawn == 0 && host.zones.empty(), "an inactive panel drew %d texts, %zu zones",
                   host.textsDrawn, host.zones.size());
        // Time stands still for an inactive panel, so no announcement may leave.
        FUZZ_CHECK(panel.GetAnnouncementCount() == announcementsBefore_, "an inactive panel's announcements left");
        return;
    }
    // Every paint of an active panel takes one paint from each announcement; those with one left leave.
    std::vector<int> timers;
    // Order is kept: timers of 3, 1 and 2 become 2 and 1, and the middle announcement is gone.
    for (int t : timersBefore_)
        if (t > 1) timers.push_back(t - 1);
    FUZZ_CHECK(panel.GetAnnouncementCount() == static_cast<int>(timers.size()),
               "%d announcements after the paint, the model %zu (of %d)", panel.GetAnnouncementCount(), timers.size(),
               announcementsBefore_);
    for (size_t i = 0; i < timers.size(); ++i)
        FUZZ_CHECK(panel.AnnouncementTimer(static_cast<int>(i)) == timers[i],
                   "announcement %zu has %d paints, the model %d", i, panel.AnnouncementTimer(static_cast<int>(i)),
                   timers[i]);
    // Placed after the timer checks, so those also hold for paints whose drawing is not compared.
    if (!drawing_ || !inRange_) return;
    // Unlike the rest of input_, the scroll position and the visible rows are read after the
    // paint.
    input_.firstRow = panel.FirstRow();
    input_.visibleRows = panel.VisibleRows();
    const ref::PaintOutput expected = ref::Paint(input_);
    // Finds the first text that differs. If the panel drew 3 texts and the model has the same 3
    // and one more, at stops at 3 and the message shows a dash for the panel's side.
    size_t at = 0;
    while (at < expected.texts.size() && at < host.texts.size() && expected.texts[at] == host.texts[at])
        ++at;
    FUZZ_CHECK(at == expected.texts.size() && at == host.texts.size(),
               "paint drew %zu texts, the model %zu; text %zu is '%.40s', the model's '%.40s' (first row %d, %d "
               "rows, %zu lines, %zu announcements)",
               host.texts.size(), expected.texts.size(), at, at < host.texts.size() ? host.texts[at].c_str() : "-",
               at < expected.texts.size() ? expected.texts[at].c_str() : "-", input_.firstRow, input_.visibleRows,
               input_.history.size(), input_.announcements.size());
    // Only the number of zones is compared here, not their payloads.
    FUZZ_CHECK(static_cast<int>(host.zones.size()) == expected.links, "paint registered %zu zones, the model %d links",
               host.zones.size(), expected.links);
    // Flattened to x1, y, x2 for each underline, the layout of the model's list. That is why the
    // message divides by 3 and takes index 1 as the first y.
    std::vector<long long> underlines;
    for (const FuzzHost::Underline& u : host.underlines)
        underlines.insert(underlines.end(), {u.x1, u.y, u.x2});
    FUZZ_CHECK(underlines == expected.underlines,
               "paint drew %zu underlines, the model %zu; the first at y %lld, the "
               "model's at %lld",
               host.underlines.size(), expected.underlines.size() / 3, underlines.size() > 1 ? underlines[1] : -1,
               expected.underlines.size() > 1 ? expected.underlines[1] : -1);
    // Plainly: a view at the bottom of the history shows the newest line's last row, when that line
    // fits the panel's width and nothing left the announcements in this paint.
    const bool atBottom = static_cast<long long>(input_.firstRow) + input_.visibleRows >= panel.TotalRows();
    // With 20 rows in all and 8 visible, a first row of 12 or more counts as the bottom.
    if (atBottom && input_.visibleRows >= 1 && !input_.history.empty() &&
        panel.GetAnnouncementCount() == announcementsBefore_ &&
        panel.HistoryLine(panel.GetHistoryCount() - 1).GetPixelWidth() <= input_.right - input_.left) {
        // Searches the whole frame, so it asks whether the text was drawn at all; the comparison
        // above has already settled the order.
        for (const std::string& text : expected.newestLineLastRowAll)
            FUZZ_CHECK(std::find(host.texts.begin(), host.texts.end(), text) != host.texts.end(),
                       "the view is at the bottom but the newest line's '%.40s' was not drawn (first row %d, %d rows, "
                       "%d in all, panel %lld..%lld, %zu announcements, newest line of %d rows, %zu lines)",
                       text.c_str(), input_.firstRow, input_.visibleRows, panel.TotalRows(), input_.top, input_.bottom,
                       input_.announcements.size(), input_.history.back()->rowCount, input_.history.size());
    }
}
