// Invariants of a chat panel that the packet and session targets check after every step: counts
// within their stores, row totals and the scroll position consistent with the stored lines, every
// stored line within the text budget and well formed, and visibleRows equal to the rows the
// announcements left over.
#pragma once

#include "chat/chat_panel.h"

class ChatChecker {
public:
    // After SetRect or Clear, which set visibleRows afresh: the rows it stands for from now on.
    void Resync(const CChatPanel& panel);
    void Check(const CChatPanel& panel) const;

private:
    long long rowsWithoutAnnouncements_ = 0;
    bool synced_ = false;
};

// Rows of the stored announcements.
long long AnnouncementRows(const CChatPanel& panel);
