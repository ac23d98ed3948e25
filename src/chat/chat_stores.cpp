// The history store (128 lines, emptied at once when full) and the announcement store (up to 16
// timed lines, oldest first), with what they do to the row counts.
#include "chat/chat_panel.h"
#include "common/text_cut.h"

namespace {

// Gives a store slot its new text, cut to the text budget, and runs. The old runs go first, so a slot
// reused for an empty text (or parsed at a width the parser refuses) shows nothing of its earlier line.
// The text is copied into the slot's own block (or one the block recycler holds), so storing a line
// makes no block once the recycler has one of its size.
void FillLine(CRichLine& line, const char* text, int length, int flags, int width) {
    line.ClearSegments();
    line.SetText(text, CutToCharBoundary(text, length, CChatPanel::TextBudget));
    if (!line.GetText().IsEmpty()) line.Parse(flags, width);
}

} // namespace

void CChatPanel::SetAnnouncementCapacity(int count) { announcementCapacity = count; }

void CChatPanel::AddHistoryLine(const CString& text, int links) {
    AddHistoryLine(text.GetString(), text.GetLength(), links);
}

void CChatPanel::AddAnnouncement(const CString& text) { AddAnnouncement(text.GetString(), text.GetLength()); }

void CChatPanel::AddHistoryLine(const char* text, int length, int links) {
    if (historyCount >= HistoryCapacity) {
        // Start over: the old lines are no longer in use and are overwritten one by one.
        totalRows = 0;
        historyCount = 0;
    }
    CRichLine& line = history[historyCount];
    FillLine(line, text, length, links ? (ParseMarkup | ParseLinks | ParseColours) : (ParseMarkup | ParseColours),
             charsPerLine);
    totalRows += line.GetRowCount();
    ++historyCount;
    rowsBefore[historyCount] = totalRows;
    ScrollToBottom();
}

void CChatPanel::AddAnnouncement(const char* text, int length) {
    // The oldest may leave first: the rows it gives back for a moment must neither bring a view the
    // user scrolled up to the bottom nor pull it up. One decision for the whole step (ViewAnchor).
    const ViewAnchor anchor(*this);
    // The capacity counts as 1..16 here, whatever was set, so the store never overflows.
    int capacity = announcementCapacity;
    if (capacity < 1) capacity = 1;
    if (capacity > AnnouncementSlots) capacity = AnnouncementSlots;
    // Once, even when a lowered capacity leaves more lines than it allows.
    if (announcementCount >= capacity) ExpireOldestAnnouncement();
    if (announcementCount >= AnnouncementSlots) return;

    CRichLine& line = announcements[announcementCount];
    FillLine(line, text, length, ParseMarkup | ParseColours, charsPerLine);
    announcementTimers[announcementCount] = AnnouncementLifetime;
    ++announcementCount;
    UpdateVisibleRows(true);
}

void CChatPanel::ExpireOldestAnnouncement() {
    const int n = announcementCount;
    if (n <= 0) return;
    // Each later line moves one place to the front with its remaining paints. The lines are exchanged
    // rather than copied and parsed again: a moved line keeps exactly its runs and rows, and the paint
    // in which an announcement leaves allocates nothing. The leaving line ends in the last used slot.
    for (int i = 0; i + 1 < n; ++i) {
        announcements[i].SwapWith(announcements[i + 1]);
        announcementTimers[i] = announcementTimers[i + 1];
    }
    announcements[n - 1].ClearSegments();
    announcementTimers[n - 1] = 0;
    announcementCount = n - 1;
    UpdateVisibleRows(true);
}
