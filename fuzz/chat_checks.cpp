#include "chat_checks.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "line_checks.h"

namespace {

long long PanelRows(const CChatPanel& constPanel) {
    RECT rect;
    const_cast<CChatPanel&>(constPanel).GetRect(&rect);
    // The height is an int: a rectangle taller than INT_MAX pixels counts as INT_MAX.
    long long height = static_cast<long long>(rect.bottom) - rect.top;
    if (height > INT32_MAX) height = INT32_MAX;
    if (height < INT32_MIN) height = INT32_MIN;
    return height / CChatPanel::RowHeight;
}

long long LastFirstRow(long long totalRows, long long visibleRows) {
    return totalRows - visibleRows < 0 ? 0 : totalRows - visibleRows;
}

// The lines in use: history lines, then stored announcements.
template <typename F> void ForLinesInUse(const CChatPanel& constPanel, F f) {
    CChatPanel& panel = const_cast<CChatPanel&>(constPanel); // the getters are not const
    for (int i = 0; i < panel.GetHistoryCount(); ++i)
        f(panel.HistoryLine(i));
    for (int i = 0; i < panel.GetAnnouncementCount(); ++i)
        f(panel.AnnouncementLine(i));
}

} // namespace

long long AnnouncementRows(const CChatPanel& panel) {
    long long rows = 0;
    for (int i = 0; i < const_cast<CChatPanel&>(panel).GetAnnouncementCount(); ++i)
        rows += panel.AnnouncementLine(i).GetRowCount();
    return rows;
}

ChatChecker::View ChatChecker::Take(const CChatPanel& constPanel) {
    CChatPanel& panel = const_cast<CChatPanel&>(constPanel);
    const int count = panel.GetHistoryCount();
    return View{count, panel.TotalRows(), panel.FirstRow(), panel.VisibleRows(),
                count > 0 ? panel.HistoryLine(count - 1).RunsGeneration() : 0};
}

void ChatChecker::Resync(const CChatPanel& panel) {
    last_ = Take(panel);
    synced_ = true;
}

void ChatChecker::Check(const CChatPanel& constPanel) {
    CChatPanel& panel = const_cast<CChatPanel&>(constPanel); // the getters are not const
    const int history = panel.GetHistoryCount();
    const int announcements = panel.GetAnnouncementCount();
    FUZZ_CHECK(history >= 0 && history <= CChatPanel::HistoryCapacity, "history count %d", history);
    FUZZ_CHECK(announcements >= 0 && announcements <= CChatPanel::AnnouncementSlots, "announcement count %d",
               announcements);

    long long totalRows = 0;
    for (int i = 0; i < history; ++i) {
        const CRichLine& line = panel.HistoryLine(i);
        FUZZ_CHECK(line.GetText().GetLength() < CChatPanel::TextBudget, "history line %d holds %d bytes", i,
                   line.GetText().GetLength());
        CheckLine(line, -1);
        totalRows += line.GetRowCount();
    }
    FUZZ_CHECK(panel.TotalRows() == totalRows, "totalRows %d, lines hold %lld", panel.TotalRows(), totalRows);
    for (int i = 0; i < announcements; ++i) {
        const CRichLine& line = panel.AnnouncementLine(i);
        FUZZ_CHECK(line.GetText().GetLength() < CChatPanel::TextBudget, "announcement %d holds %d bytes", i,
                   line.GetText().GetLength());
        // Announcements are parsed without links, and keep that when they move up.
        CheckLine(line, ParseMarkup | ParseColours);
        const int timer = panel.AnnouncementTimer(i);
        FUZZ_CHECK(timer >= 1 && timer <= CChatPanel::AnnouncementLifetime, "announcement %d timer %d", i, timer);
        if (i > 0)
            FUZZ_CHECK(timer >= panel.AnnouncementTimer(i - 1), "announcement %d has fewer paints than an older one",
                       i);
    }
    for (int i = announcements; i < CChatPanel::AnnouncementSlots; ++i)
        FUZZ_CHECK(panel.AnnouncementTimer(i) == 0, "unused announcement slot %d has timer %d", i,
                   panel.AnnouncementTimer(i));

    FUZZ_CHECK(panel.FirstRow() >= 0, "firstRow %d", panel.FirstRow());
    FUZZ_CHECK(panel.RowOffset() >= 0, "rowOffset %d", panel.RowOffset());
    FUZZ_CHECK(panel.FirstMessage() >= 0 && (panel.FirstMessage() < history || panel.FirstMessage() == 0),
               "firstMessage %d of %d lines", panel.FirstMessage(), history);
    if (history == 0) FUZZ_CHECK(panel.RowOffset() == 0, "rowOffset %d without history", panel.RowOffset());

    // The history has the panel's rows less the announcements' rows, never fewer than none, whatever
    // order rectangles, Clear, additions and departures came in; the view lies within them.
    const long long rows = PanelRows(panel) - AnnouncementRows(panel);
    const long long expected = rows < 0 ? 0 : rows;
    FUZZ_CHECK(panel.VisibleRows() == expected, "visibleRows %d, expected %lld (%lld rows less %lld)",
               panel.VisibleRows(), expected, PanelRows(panel), AnnouncementRows(panel));
    const long long lastFirst = LastFirstRow(panel.TotalRows(), panel.VisibleRows());
    FUZZ_CHECK(panel.FirstRow() <= lastFirst, "firstRow %d past the last first row %lld", panel.FirstRow(), lastFirst);

    // A step that changed no history line (announcements arriving or leaving, paints, clicks, ...):
    // a view that showed the newest row still does; any other keeps its first row as far as it can.
    const View now = Take(panel);
    if (synced_ && now.historyCount == last_.historyCount && now.totalRows == last_.totalRows &&
        now.newest == last_.newest) {
        const long long bottom = LastFirstRow(now.totalRows, now.visibleRows);
        const bool wasAtBottom = static_cast<long long>(last_.firstRow) + last_.visibleRows >= last_.totalRows;
        if (wasAtBottom)
            FUZZ_CHECK(now.firstRow == bottom, "a view at the bottom moved off it: firstRow %d, bottom %lld",
                       now.firstRow, bottom);
        else
            FUZZ_CHECK(now.firstRow == (last_.firstRow < bottom ? last_.firstRow : bottom),
                       "a scrolled-up view moved: firstRow %d, was %d, bottom %lld", now.firstRow, last_.firstRow,
                       bottom);
    }
    last_ = now;
    synced_ = true;
}

void LinkLedger::Record(const CChatPanel& panel, const std::vector<FuzzZone>& zones) {
    if (zones.empty()) return;
    // The frame's payloads, each with the first line in use that holds a drawable link run of it, from
    // one walk over the runs (asking every line for every zone made a frame cost lines times zones
    // times runs); the component's own lookup then confirms the link on that line.
    std::vector<std::pair<intptr_t, const CRichLine*>> holders;
    for (const FuzzZone& z : zones)
        holders.emplace_back(z.payload, nullptr);
    std::sort(holders.begin(), holders.end());
    const auto holderOf = [&holders](intptr_t payload) {
        const auto at = std::lower_bound(holders.begin(), holders.end(), payload,
                                         [](const auto& holder, intptr_t p) { return holder.first < p; });
        return at != holders.end() && at->first == payload ? at : holders.end();
    };
    ForLinesInUse(panel, [&](const CRichLine& line) {
        for (const RichRun& run : line.Runs()) {
            if (run.kind != KindLink || run.text.IsEmpty()) continue;
            const auto holder = holderOf(run.linkId);
            if (holder != holders.end() && !holder->second) holder->second = &line;
        }
    });
    for (const FuzzZone& z : zones) {
        const auto holder = holderOf(z.payload);
        const CRichLine* line = holder == holders.end() ? nullptr : holder->second;
        LinkTarget target;
        FUZZ_CHECK(line && line->FindLinkTarget(z.payload, target),
                   "a zone's payload %lld names no link of a line in use", static_cast<long long>(z.payload));
        const unsigned long long generation = line->RunsGeneration();
        auto known = generations_.find(z.payload);
        if (known == generations_.end())
            generations_.emplace(z.payload, generation);
        else
            FUZZ_CHECK(known->second == generation, "payload %lld handed out again for the runs of another parse",
                       static_cast<long long>(z.payload));
    }
}

void LinkLedger::Click(CChatPanel& panel, int ownerId, intptr_t payload) const {
    const int before = OpenedLinkCount();
    panel.OpenLink(ownerId, payload);
    const auto known = generations_.find(payload);
    if (known == generations_.end()) return;
    bool live = false;
    ForLinesInUse(panel, [&](const CRichLine& line) { live = live || line.RunsGeneration() == known->second; });
    // Every link target is a web address (the target rule), so a live link always opens.
    const int expected = ownerId == panel.PanelId() && live ? 1 : 0;
    FUZZ_CHECK(OpenedLinkCount() - before == expected, "payload %lld (%s, owner %d of panel %d) opened %d links",
               static_cast<long long>(payload), live ? "live" : "stale", ownerId, panel.PanelId(),
               OpenedLinkCount() - before);
}
