// CChatPanel: the chat panel behind IChatPanel.
//
// The class is split over several sources by concern:
//   chat_panel.cpp     construction, Init and Release (badge images), the small accessors, Clear
//   chat_directory.cpp the user directory, the panel id and link opening
//   chat_packets.cpp   raw packet intake: classification and what each packet kind shows
//   chat_messages.cpp  message kinds (AddMessage) and link tag removal
//   chat_stores.cpp    the history and announcement stores
//   chat_scroll.cpp    the scroll model: rectangles, thumb, row steps, first line shown
//   chat_paint.cpp     one frame: announcement bands, aging, the history below them, decided then made
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/destructor_slot.h"
#include "common/frame_calls.h"
#include "common/host_call_guard.h"
#include "richtext/draw_context.h"
#include "richtext/rich_line.h"
#include "roompanels/chat_panel.h"

// One user directory entry: what chat lines need of a PlayerInfo.
struct ChatUser {
    int32_t id;
    int32_t flags;  // PlayerAdmin: administrator badge; PlayerVip: VIP badge
    uint8_t status; // PlayerStatusChatMuted keeps the user's chat from the listener
    char name[23];  // at most 22 bytes and the terminator
};

class CChatPanel final : public IChatPanel, public HostCallGuard<CChatPanel> {
public:
    enum : int {
        HistoryCapacity = 128,
        AnnouncementSlots = 16,
        BadgeCount = 5,
        RowHeight = 20,
        CellWidth = 6,
        AnnouncementLifetime = 1200, // paints of the active panel
        TextBudget = 254,            // CutToCharBoundary budget of every stored text
        UserChatBudget = 128,        // keeps at most 127 bytes of a user's chat text
        NameKeep = 22,               // bytes of a user's name in the directory
    };

    CChatPanel();
    CChatPanel(const CChatPanel&) = delete;
    CChatPanel& operator=(const CChatPanel&) = delete;
    ~CChatPanel();
    ROOMPANELS_IMPLEMENT_DESTRUCTOR_SLOT(CChatPanel)

    // IChatPanel, in its order.
    int Init(IHostRenderer* renderer, IHotZoneSink* hotZones) override;
    void Release() override;
    void UpdateUser(const PlayerInfo* info) override;
    void RemoveUser(int id) override;
    void SetPanelId(int id) override;
    int GetHistoryCount() override;
    int GetAnnouncementCount() override;
    void SetAnnouncementCapacity(int count) override;
    void AddMessage(const ChatMessage* message) override;
    void SetBanner(int flag, const char* text) override;
    void SetTrackRect(const RECT* rect) override;
    void SetThumbPos(int y) override;
    float GetReserved() override;
    void OpenLink(int ownerId, intptr_t payload) override;
    void Paint(void* target) override;
    void SetActive(int on) override;
    int IsActive() override;
    void ScrollUp() override;
    void ScrollDown() override;
    void SetRect(const RECT* rect) override;
    void GetRect(RECT* out) override;
    void GetAuxRect(RECT* out) override;
    void SetReserved(int value) override;
    void HandlePacket(int length, const void* packet) override;
    void SetListener(IChatListener* listener) override;
    void SetSelfId(int id) override;
    void Clear() override;

    // Internal operations (public for the tests of this folder).
    const ChatUser* FindUser(int id) const;
    void AddHistoryLine(const CString& text, int links);
    void AddAnnouncement(const CString& text);
    // The same for the length bytes at text, which are copied into the slot's own block.
    void AddHistoryLine(const char* text, int length, int links);
    void AddAnnouncement(const char* text, int length);
    void ExpireOldestAnnouncement();
    void ScrollToBottom();
    void UpdateFirstRowFromThumb();
    void LocateFirstMessage();
    // visibleRows from the panel's rows and the stored announcements' rows. With followBottom, a view that
    // showed the bottom of the history keeps showing it; any other view keeps its first row as far as
    // the new number of rows allows.
    void UpdateVisibleRows(bool followBottom);

    // Holds, for an operation that changes the announcements more than once (an announcement that
    // pushes out the oldest, a paint in which several leave), the view as it stood when the operation
    // began, so that the steps in between decide nothing of their own. The view is settled once, when
    // the anchor ends: at the bottom if it was there, else at its first row as far as the rows allow.
    // Both operations make no host call, so nothing scrolls meanwhile; an anchor opened inside another
    // leaves the settling to the outer one.
    class ViewAnchor {
    public:
        explicit ViewAnchor(CChatPanel& panel);
        ~ViewAnchor();
        ViewAnchor(const ViewAnchor&) = delete;
        ViewAnchor& operator=(const ViewAnchor&) = delete;

    private:
        CChatPanel& panel_;
        const bool outer_;    // no anchor was open: this one settles the view
        const bool atBottom_; // the view showed the bottom of the history
        const int firstRow_;  // the view's first row
    };

    // Read-only views of the state, for tests.
    const CRichLine& HistoryLine(int i) const { return history[i]; }
    const CRichLine& AnnouncementLine(int i) const { return announcements[i]; }
    int AnnouncementTimer(int i) const { return announcementTimers[i]; }
    int VisibleRows() const { return visibleRows; }
    int TotalRows() const { return totalRows; }
    int FirstMessage() const { return firstMessage; }
    // History lines the last frame recorded.
    int DrawnLineCount() const { return drawnEnd - drawnFirst; }
    int FirstRow() const { return firstRow; }
    int RowOffset() const { return rowOffset; }
    int CharsPerLine() const { return charsPerLine; }
    int ThumbPos() const { return thumbPos; }
    int PanelId() const { return panelId; }
    int UserCount() const { return static_cast<int>(users.size()); }
    const DrawContext& DrawingContext() const { return drawContext; }

private:
    // Each stops when a listener call released the panel (scope is the packet's host call).
    // Texts come as bytes and a length inside the packet (not terminated there).
    void HandleUserChat(int senderId, const char* rawText, int rawLength, const HostCallScope& scope);
    void HandleSystemMessage(const char* text, int length, const HostCallScope& scope);
    void HandleBroadcast(int senderId, const char* text, int length, const char* name, int nameLength);
    void HandleNotice(const char* text, int length, const HostCallScope& scope);
    // AddMessage for a message of kind with flags and the given text (at most 256 bytes are read): its
    // badge and text composed once into the stored line's text.
    void AddMessageText(int kind, int flags, const char* text, int length);
    // The five badge fields, in load order: the order of their image numbers 0..4.
    struct BadgeFieldList {
        IHostImage** at[BadgeCount];
        IHostImage** operator[](int i) const { return at[i]; }
    };
    BadgeFieldList BadgeFields() {
        return {{&gameVipImage, &KEMUserImage, &highAdminImage, &systemImage, &globalAdminImage}};
    }
    // Takes the five badges out of the panel and its context, then hands each back (NoteRelease first).
    void HandBackImages();
    bool FindLinkTarget(intptr_t payload, LinkTarget& out) const;
    // The history lines [first, end) were recorded by this frame.
    void NoteDrawnLines(int first, int end);

    CRichLine history[HistoryCapacity];
    // rowsBefore[i]: the rows of history[0..i-1], for i up to historyCount (rowsBefore[0] is always 0),
    // kept as lines are added so that scrolling finds a row's line by binary search.
    int rowsBefore[HistoryCapacity + 1] = {};
    CRichLine announcements[AnnouncementSlots];
    int active = 0;
    RECT panelRect = {0, 0, 0, 0};
    RECT auxRect = {0, 0, 0, 0};
    RECT trackRect = {0, 0, 0, 0};
    int announcementCapacity = 0;
    int historyCount = 0;
    int announcementCount = 0;
    int visibleRows = 0;
    int totalRows = 0;
    int firstMessage = 0;
    // The history lines [drawnFirst, drawnEnd) were recorded by the last frame: they hold the texts made
    // for drawing, which a line leaving the view lets go of.
    int drawnFirst = 0;
    int drawnEnd = 0;
    int firstRow = 0;
    int rowOffset = 0;
    int charsPerLine = 0;
    int panelId = 0;
    int announcementTimers[AnnouncementSlots] = {};
    int thumbPos = 0;
    std::vector<ChatUser> users; // in the order they were first announced
    // Beside users: each user's place in it by id, for lookups in constant time on average. Ids in users
    // are unique. When memory for the index runs out it is dropped and lookups walk users.
    std::unordered_map<int, int> userPlaces;
    bool userPlacesValid = true;
    int UserPlace(int id) const;
    void RebuildUserPlaces();
    IChatListener* listener = nullptr;
    IHostRenderer* renderer = nullptr;
    int selfId = 0;
    IHostImage* KEMUserImage = nullptr;
    IHostImage* gameVipImage = nullptr;
    IHostImage* highAdminImage = nullptr;
    IHostImage* globalAdminImage = nullptr;
    IHostImage* systemImage = nullptr;
    bool viewAnchored = false; // a ViewAnchor is open: row changes leave the view to it
    // What this panel's lines draw through: its own renderer, sink, owner id (the panel id) and the
    // badges as images 0..4 while Init's badges are held.
    DrawContext drawContext;
    // One frame's host calls (chat_paint.cpp): decided whole by RecordFrame, then made by Paint. The
    // room is reserved once and kept, so frames allocate nothing.
    FrameCalls frameCalls;
    enum : int { ReservedFrameCalls = 256 };
    // Ages the announcements, settles the view and records the frame's calls; calls nothing.
    void RecordFrame();
};
