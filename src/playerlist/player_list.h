// CPlayerList: the player list behind IPlayerList.
//
// One 20-pixel row per stored player, up to five columns placed by the host, a selection kept as a
// visible row index, one hot zone per drawn row. Files: player_list.cpp (lifecycle, records, settings),
// player_list_paint.cpp (painting and the cached row texts), player_list_input.cpp (pointer input,
// scrolling, row lookup), player_records.cpp (the stored records and their index), rank_table.cpp (the
// rank titles).
#pragma once

#include "common/destructor_slot.h"
#include "common/frame_calls.h"
#include "common/host_call_guard.h"
#include "playerlist/player_records.h"
#include "playerlist/rank_table.h"
#include "roompanels/player_list.h"

class CPlayerList final : public IPlayerList, public HostCallGuard<CPlayerList> {
public:
    CPlayerList();
    CPlayerList(const CPlayerList&) = delete;
    CPlayerList& operator=(const CPlayerList&) = delete;
    ~CPlayerList();
    ROOMPANELS_IMPLEMENT_DESTRUCTOR_SLOT(CPlayerList)

    int Init(IHostRenderer* renderer, IHotZoneSink* hotZones) override;
    void Release() override;
    void SetListIdentity(int listId, int zoneBase) override;
    void SetRect(const RECT* rect) override;
    void SetSelfId(int id) override;
    void UpdatePlayer(const PlayerInfo* info) override;
    void RemovePlayer(int id) override;
    void Paint(void* target) override;
    void HandlePointer(const PointerEvent* event) override;
    void ScrollUp() override;
    void ScrollDown() override;
    void SetActive(int on) override;
    int IsActive() override;
    int GetPlayerIdAt(int row) override;
    void SetColumn(int key, int x, int y, int enable) override;
    void Clear() override;
    void SetSwapHandler(ISwapHandler* handler) override;

    // Reads the rank titles from another file than the one Init reads (tests, tools).
    void LoadRankTitles(const char* path);

    enum : int { ColumnCount = 5, RowHeight = 20, BandHeight = 18, NameBudget = 12 };
    // Host calls of one row at most (badge, four texts, zone), and the rows a rectangle reserves room
    // for up front (taller frames grow the room in their first paint).
    enum : int { RowCalls = 6, ReservedRows = 128 };

private:
    struct ColumnPos {
        int x = 0;
        int y = 0;
    };

    using Entry = PlayerEntry;

    // Remakes an entry's texts when its record no longer matches them.
    static void RefreshTexts(Entry& entry);
    // Brings an entry's texts and rank title up to date with its record and the table, and marks it
    // checked; a row's paint calls it only when checkEpoch moved on since the entry was last checked.
    void CheckTexts(Entry& entry) const;
    // Marks an entry to be checked again by its next row's paint.
    void MarkUnchecked(Entry& entry) const { entry.checkedEpoch = checkEpoch - 1; }
    // Records the calls of the row that shows entry into frame, in the order they are made.
    void RecordRow(Entry& entry, int row);
    // Takes the badge out of its slot, then hands it back (NoteRelease first).
    void HandBackBadge();
    // Release's work: the badge goes back and the records go.
    void HandBackAll();

    int firstRow = 0;
    int visibleRows = 0;
    int selectedRow = -1;
    int listId = 0;
    int zoneBase = 0;
    int active = 0;
    int selfId = 0;
    RECT rect = {0, 0, 0, 0};
    // In the order first added; rows count the shown ones (id not 0), as a swap handler may hide one.
    PlayerRecords records;
    // Grows before and after every swap handler call and at every load of the rank table. Records change
    // only through UpdatePlayer (which remakes the texts, and marks the entry unchecked when the score
    // and so the title may change) and the handler, so a row's paint checks an entry's texts and title
    // only when this moved on since the entry was last checked: one compare per row.
    unsigned checkEpoch = 0;
    IHotZoneSink* hotZones = nullptr;
    IHostRenderer* renderer = nullptr;
    RankTable rankTable;
    IHostImage* vipBadge = nullptr;
    int columnFlags = 0;
    ColumnPos columnPos[ColumnCount];
    ISwapHandler* swapHandler = nullptr;
    // The frame being painted: decided whole from the state above, then replayed to the host.
    FrameCalls frame;
};
