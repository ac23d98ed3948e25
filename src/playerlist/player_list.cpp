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

CPlayerList::~CPlayerList() { Release(); }

int CPlayerList::Init(IHostRenderer* newRenderer, IHotZoneSink* newHotZones) {
    // An Init from inside this one's own LoadImage is refused and changes nothing.
    if (!newRenderer || !newHotZones || Busy()) return 0;
    const HostCallScope scope(this); // the renderer may release or destroy the list meanwhile
    const Exclusive initialising(*this);
    // A second Init hands the earlier badge back to the renderer that loaded it.
    if (vipBadge && renderer) renderer->ReleaseImage(&vipBadge);
    if (ReleasedSince(scope)) return 0;
    renderer = newRenderer;
    hotZones = newHotZones;
    const CString badgePath = DataFilePath("./data/gamevip.tga"); // empty: no data directory, no badge
    vipBadge = badgePath.IsEmpty() ? nullptr : renderer->LoadImage(badgePath.GetString());
    if (ReleasedSince(scope)) {
        Release(); // the badge goes back at once
        return 0;
    }
    LoadRankTitles(DataFilePath("rank.ini").GetString()); // an empty path loads nothing
    return 1;
}

void CPlayerList::LoadRankTitles(const char* path) {
    LoadRankTable(path, rankTable);
    ++checkEpoch; // every title is taken again
}

void CPlayerList::Release() {
    NoteRelease(); // a paint under way ends here: the badge and the records go
    // A renderer that releases the list again from inside ReleaseImage gets no second round.
    if (releasingImage) return;
    const HostCallScope scope(this);
    releasingImage = true;
    // Handed back also when the slot is empty, as long as there is a renderer to hand it to.
    if (renderer) renderer->ReleaseImage(&vipBadge);
    releasingImage = false;
    vipBadge = nullptr;
    records.clear();
    RebuildIndex();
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
}

void CPlayerList::SetSelfId(int id) { selfId = id; }

CPlayerList::Entry* CPlayerList::FindRecord(int id) const {
    if (IndexTrusted()) {
        const auto it = index.find(id);
        return it == index.end() ? nullptr : it->second;
    }
    for (const std::unique_ptr<Entry>& entry : records)
        if (entry->info.id == id) return entry.get();
    return nullptr;
}

void CPlayerList::RebuildIndex() {
    index.clear();
    hiddenRecords = 0;
    indexValid = true;
    try {
        index.reserve(records.size());
        for (const std::unique_ptr<Entry>& entry : records) {
            if (entry->info.id == 0) {
                ++hiddenRecords;
                continue;
            }
            // A second record with an id already taken (a swap handler wrote it) makes the index
            // unusable: lookups must find the first of them, and the second once the first is gone.
            if (!index.emplace(entry->info.id, entry.get()).second) indexValid = false;
        }
    } catch (...) {
        indexValid = false;
    }
    if (!indexValid) index.clear();
}

void CPlayerList::UpdatePlayer(const PlayerInfo* info) {
    if (!info || info->id == 0) return;
    if (Entry* entry = FindRecord(info->id)) {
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
    MarkUnchecked(*entry); // it has no title yet
    Entry* added = entry.get();
    try {
        records.push_back(std::move(entry));
        NoteBreak();
    } catch (...) {
        return; // no room for the new entry: the player is not added
    }
    if (!IndexTrusted()) return; // remade after the swap handler, or lookups walk
    try {
        index.emplace(added->info.id, added);
    } catch (...) {
        indexValid = false;
        index.clear();
    }
}

void CPlayerList::RemovePlayer(int id) {
    Entry* entry = FindRecord(id);
    if (!entry) return;
    const bool trusted = IndexTrusted();
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (it->get() != entry) continue;
        records.erase(it);
        NoteBreak();
        break;
    }
    if (trusted)
        index.erase(id);
    else if (swapsRunning == 0)
        RebuildIndex();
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
    records.clear();
    RebuildIndex();
    NoteBreak();
}

void CPlayerList::SetSwapHandler(ISwapHandler* handler) { swapHandler = handler; }
