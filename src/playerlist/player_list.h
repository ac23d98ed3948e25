// CPlayerList: the player list behind IPlayerList.
//
// One 20-pixel row per stored player, up to five columns placed by the host, a selection kept as a
// visible row index, one hot zone per drawn row. Files: player_list.cpp (lifecycle, records, settings),
// player_list_paint.cpp (painting and the cached row texts), player_list_input.cpp (pointer input,
// scrolling, row lookup), rank_table.cpp (the rank titles).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "common/destructor_slot.h"
#include "common/host_call_guard.h"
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

private:
    struct ColumnPos {
        int x = 0;
        int y = 0;
    };

    // One stored player: the host's whole record, and the texts its row shows, made when the record
    // changes so that painting only takes references to shared strings. The source values are kept
    // beside the texts: the swap handler receives writable pointers to the records and may change them.
    struct Entry {
        PlayerInfo info;
        char shownName[sizeof(PlayerInfo::name)];
        int shownScore;
        int shownExtra;
        bool textsMade;
        // checkEpoch when the texts and the title were last checked against the record and the rank
        // table; any other value sends the entry's next row through CheckTexts.
        unsigned checkedEpoch;
        CString nameText;
        CString scoreText;
        CString extraText;
        CString titleText; // the rank title of the score as last checked (empty while the table is not loaded)
    };

    // Remakes an entry's texts when its record no longer matches them.
    static void RefreshTexts(Entry& entry);
    // Brings an entry's texts and rank title up to date with its record and the table, and marks it
    // checked; a row's paint calls it only when checkEpoch moved on since the entry was last checked.
    void CheckTexts(Entry& entry) const;
    // Marks an entry to be checked again by its next row's paint.
    void MarkUnchecked(Entry& entry) const { entry.checkedEpoch = checkEpoch - 1; }
    // The first record with this id, or null. Found through the index while it can be trusted (no swap
    // handler is running, which could rewrite ids), else by a walk in order.
    Entry* FindRecord(int id) const;
    // Makes the index and the count of hidden records (id 0) from the records; false when memory ran
    // out (lookups then walk the records).
    void RebuildIndex();
    // While true, every record has a non-zero id and the index names each by its id, so the record in
    // visible row r is records[firstRow + r].
    bool IndexTrusted() const { return indexValid && swapsRunning == 0 && hiddenRecords == 0; }
    // Draws one row from a copy of what it shows, so that a renderer that changes the records meets
    // no freed entry; false when the frame must end: Breaks() moved on from breaks (the list was
    // released or destroyed, or a record was added or freed).
    bool PaintRow(void* target, Entry& entry, int row, unsigned breaks);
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
    // Each record in its own allocation: the swap handler's pointers stay valid while the sequence grows.
    std::vector<std::unique_ptr<Entry>> records;
    // Beside the ordered records: each record by its id, for lookups in constant time on average.
    std::unordered_map<int, Entry*> index;
    bool indexValid = true;
    int hiddenRecords = 0; // records whose id a swap handler set to 0: not shown
    int swapsRunning = 0;  // swap handler calls under way: they may write any record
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
};
