#include "playerlist/player_list.h"

#include <cstring>
#include <new>

#include "common/data_directory.h"

namespace {

const int ColumnKeys[CPlayerList::ColumnCount] = {ColumnVipBadge, ColumnName, ColumnExtraNumber, ColumnScore,
                                                  ColumnRankTitle};

// The key's index into the column positions, or -1 for a value that is not one of the five keys.
int ColumnIndex(int key) {
    for (int i = 0; i < CPlayerList::ColumnCount; ++i)
        if (ColumnKeys[i] == key) return i;
    return -1;
}

// Bytes refreshed by an update; the last 8 stay as they were when the player was first added.
const size_t kUpdatedBytes = offsetof(PlayerInfo, reserved108);

} // namespace

CPlayerList::CPlayerList() = default;

// Destruction performs Release once more; an Init or a Release from its callback is refused.
CPlayerList::~CPlayerList() {
    BeginDestruction();
    HandBackAll();
}

int CPlayerList::Init(IHostRenderer* newRenderer, IHotZoneSink* newHotZones) {
    if (!newRenderer || !newHotZones) return 0;
    const HostCallScope call(this); // the renderer may destroy the list meanwhile
    // Refused inside a Release or another Init of this list (a renderer's LoadImage or ReleaseImage)
    // and inside its destruction: nothing is loaded over the badge being loaded or handed back.
    const LifecycleCall initialising(this);
    if (initialising.Refused()) return 0;
    // A second Init hands the earlier badge back to the renderer that loaded it.
    if (vipBadge && renderer) HandBackBadge();
    // Other Inits and Releases are refused meanwhile: only a destruction asked for ends this one.
    if (DestructionAsked()) return 0;
    renderer = newRenderer;
    hotZones = newHotZones;
    const CString badgePath = DataFilePath("./data/gamevip.tga"); // empty: no data directory, no badge
    vipBadge = badgePath.IsEmpty() ? nullptr : renderer->LoadImage(badgePath.GetString());
    if (DestructionAsked()) {
        HandBackBadge(); // the badge goes back at once
        return 0;
    }
    LoadRankTitles(DataFilePath("rank.ini").GetString()); // an empty path loads nothing
    return 1;
}

void CPlayerList::LoadRankTitles(const char* path) {
    LoadRankTable(path, rankTable);
    ++checkEpoch; // every title is taken again
}

void CPlayerList::HandBackBadge() {
    NoteRelease(); // a paint under way ends here
    // Out of the slot before it goes back: a paint from the renderer's callback finds no badge.
    IHostImage* badge = vipBadge;
    vipBadge = nullptr;
    // Handed back also when the slot is empty, as long as there is a renderer to hand it to.
    if (renderer) renderer->ReleaseImage(&badge);
}

void CPlayerList::HandBackAll() {
    HandBackBadge();
    records.Clear();
}

void CPlayerList::Release() {
    const HostCallScope call(this);
    // Refused inside an Init or another Release of this list: the one under way does the work.
    const LifecycleCall releasing(this);
    if (releasing.Refused()) return;
    HandBackAll();
}

void CPlayerList::SetListIdentity(int newListId, int newZoneBase) {
    listId = newListId;
    zoneBase = newZoneBase;
}

void CPlayerList::SetRect(const RECT* r) {
    if (!r) return;
    rect = *r;
    // Computed in 64 bits: a rectangle spanning the whole 32-bit range does not overflow.
    const long long height = static_cast<long long>(r->bottom) - r->top;
    visibleRows = static_cast<int>(height / RowHeight);
    firstRow = 0;
    selectedRow = -1;
    // Room for the frames of these rows, so that painting allocates nothing; not while a paint of this
    // list is replaying its frame, which the room must not move under.
    if (visibleRows > 0 && !InHostCall())
        frame.Reserve(static_cast<size_t>(visibleRows < ReservedRows ? visibleRows : ReservedRows) * RowCalls + 1);
}

void CPlayerList::SetSelfId(int id) { selfId = id; }

void CPlayerList::UpdatePlayer(const PlayerInfo* info) {
    if (!info || info->id == 0) return;
    if (Entry* entry = records.Find(info->id)) {
        // A new score may have another title: the next paint of the row takes it.
        if (entry->info.score != info->score) MarkUnchecked(*entry);
        // Bound: bytes 0..107 of the 116-byte record.
        std::memcpy(&entry->info, info, kUpdatedBytes);
        RefreshTexts(*entry);
        return;
    }
    std::unique_ptr<Entry> entry(new (std::nothrow) Entry());
    if (!entry) return;
    // Bound: the whole 116-byte record.
    std::memcpy(&entry->info, info, sizeof(PlayerInfo));
    RefreshTexts(*entry);
    MarkUnchecked(*entry);            // it has no title yet
    records.Append(std::move(entry)); // no room for it: the player is not added
}

void CPlayerList::RemovePlayer(int id) {
    if (Entry* entry = records.Find(id)) records.Remove(entry);
}

void CPlayerList::SetActive(int on) { active = on; }

int CPlayerList::IsActive() { return active; }

void CPlayerList::SetColumn(int key, int x, int y, int enable) {
    const int column = ColumnIndex(key);
    if (enable && column >= 0) {
        columnPos[column].x = x;
        columnPos[column].y = y;
        columnFlags |= key;
        return;
    }
    // Not a key, or disabling: every column whose bit the value holds goes off.
    columnFlags &= ~key;
}

void CPlayerList::Clear() {
    active = 0;
    selectedRow = -1;
    firstRow = 0;
    records.Clear();
}

void CPlayerList::SetSwapHandler(ISwapHandler* handler) { swapHandler = handler; }
