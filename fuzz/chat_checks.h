// Invariants of a chat panel that the packet and session targets check after every step: counts
// within their stores, row totals and the scroll position consistent with the stored lines, every
// stored line within the text budget and well formed, visibleRows equal to the rows the announcements
// leave of the panel's, and a view at the bottom of the history kept there (a view scrolled up kept
// where it is) when announcements arrive or leave. And a ledger of the link zones a panel handed out,
// which checks that a payload names one link of one parse.
#pragma once

#include <map>
#include <vector>

#include "chat/chat_panel.h"
#include "fuzz_host.h"

class ChatChecker {
public:
    // After a step that may move the view by the host's doing (a scroll step, the thumb, a rectangle,
    // Clear) or on a new panel: the next Check takes the view as it is.
    void Resync(const CChatPanel& panel);
    // Checks the panel, and the view against the one the previous Check saw when the step changed no
    // history line.
    void Check(const CChatPanel& panel);

private:
    struct View {
        int historyCount, totalRows, firstRow, visibleRows;
        // The newest line's parse: a full history that starts over and fills again has the same count
        // and rows, but not the same newest line.
        unsigned long long newest;
    };
    static View Take(const CChatPanel& panel);
    View last_ = {0, 0, 0, 0, 0};
    bool synced_ = false;
};

// Rows of the stored announcements.
long long AnnouncementRows(const CChatPanel& panel);

// The link zones a chat panel handed out, each with the generation of the runs that drew it. Payloads
// are module-wide: one ledger serves every panel a target makes.
class LinkLedger {
public:
    // After a paint of panel: every zone of the frame names a link of a line in use, and no payload
    // was ever handed out for other runs.
    void Record(const CChatPanel& panel, const std::vector<FuzzZone>& zones);
    // OpenLink(ownerId, payload) on panel. For a payload the ledger knows, the link opens exactly when
    // ownerId is the panel's and the runs that drew the zone are still those of a line in use: a stale
    // payload opens nothing. Made-up payloads are only clicked (the shell capture checks the target).
    void Click(CChatPanel& panel, int ownerId, intptr_t payload) const;

private:
    std::map<intptr_t, unsigned long long> generations_;
};
