#include "chat_checks.h"

#include "fuzz_host.h"
#include "line_checks.h"

long long AnnouncementRows(const CChatPanel& panel) {
    long long rows = 0;
    for (int i = 0; i < const_cast<CChatPanel&>(panel).GetAnnouncementCount(); ++i)
        rows += panel.AnnouncementLine(i).GetRowCount();
    return rows;
}

void ChatChecker::Resync(const CChatPanel& panel) {
    rowsWithoutAnnouncements_ = panel.VisibleRows() + AnnouncementRows(panel);
    synced_ = true;
}

void ChatChecker::Check(const CChatPanel& constPanel) const {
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

    if (synced_) {
        const long long expected = rowsWithoutAnnouncements_ - AnnouncementRows(panel);
        FUZZ_CHECK(panel.VisibleRows() == expected, "visibleRows %d, expected %lld (%lld rows less %lld)",
                   panel.VisibleRows(), expected, rowsWithoutAnnouncements_, AnnouncementRows(panel));
    }
}
