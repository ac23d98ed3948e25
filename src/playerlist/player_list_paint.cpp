#include "playerlist/player_list.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/int_range.h"
#include "common/text_cut.h"

namespace {

const uint32_t TextColour = 0xFFFFFFFF;
const uint32_t SelectionColour = 0xFFF1E7CF;

// Indexes into columnPos, in key order.
enum : int { BadgeColumn, NameColumn, ExtraColumn, ScoreColumn, TitleColumn };

CString NumberText(int value) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", value);
    return CString(digits, length > 0 ? length : 0);
}

} // namespace

void CPlayerList::RefreshTexts(Entry& entry) {
    const PlayerInfo& info = entry.info;
    if (entry.textsMade && entry.shownScore == info.score && entry.shownExtra == info.extraNumber &&
        std::memcmp(entry.shownName, info.name, sizeof entry.shownName) == 0)
        return;
    // Bound: the name is read only inside its 26-byte field, terminated or not.
    const int length = BoundedLength(info.name, static_cast<int>(sizeof info.name));
    const int kept = CutToCharBoundary(info.name, length, NameBudget);
    entry.nameText = CString(info.name, kept > 0 ? kept : length);
    entry.scoreText = NumberText(info.score);
    entry.extraText = NumberText(info.extraNumber);
    // Bound: the 26-byte name field into its 26-byte copy.
    std::memcpy(entry.shownName, info.name, sizeof entry.shownName);
    entry.shownScore = info.score;
    entry.shownExtra = info.extraNumber;
    entry.textsMade = true;
}

void CPlayerList::RefreshTitle(Entry& entry) const {
    CString title; // stays empty while the rank table is not loaded
    LookupRankTitle(rankTable, entry.info.score, title);
    entry.titleText = title;
    entry.titleScore = entry.info.score;
    entry.titleLoads = rankTable.loads;
    entry.titleMade = true;
}

void CPlayerList::Paint(void* target) {
    if (!active || !renderer) return;
    // Every call out may re-enter: the renderer may update, remove or clear players, or release the
    // list. Records are walked by index and the frame ends at the first such change.
    const HostCallScope scope(this);
    const unsigned breaks = BreaksBefore();
    if (IndexTrusted()) {
        // Every record is shown: visible row r holds records[firstRow + r].
        for (int r = 0; r < visibleRows; ++r) {
            const long long at = static_cast<long long>(firstRow) + r;
            if (at >= static_cast<long long>(records.size())) break;
            if (!PaintRow(target, *records[static_cast<size_t>(at)], r, breaks)) return;
        }
        return;
    }
    int n = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        Entry& entry = *records[i];
        if (entry.info.id == 0) continue;
        ++n;
        if (n <= firstRow) continue;
        if (n - firstRow > visibleRows) break;
        if (!PaintRow(target, entry, n - firstRow - 1, breaks)) return;
    }
}

bool CPlayerList::PaintRow(void* target, Entry& entry, int row, unsigned breaks) {
    // Texts are made when a record changes; this only redoes them if the swap handler wrote to it.
    if (entry.textsSwaps != swapEpoch) {
        RefreshTexts(entry);
        entry.textsSwaps = swapEpoch;
    }
    // What the row shows, copied before the first call out (copies share the texts' blocks).
    const CString name = entry.nameText;
    const CString extra = entry.extraText;
    const CString score = entry.scoreText;
    if (!entry.titleMade || entry.titleScore != entry.info.score || entry.titleLoads != rankTable.loads)
        RefreshTitle(entry);
    const CString title = entry.titleText; // empty while the rank table is not loaded
    const bool vip = (entry.info.flags & PlayerVip) != 0;
    const auto stop = [&] { return Breaks() != breaks; }; // the renderer, once set, is never cleared

    // The columns in key order. Flags and positions are read again for every column: the renderer may
    // place or disable columns meanwhile. No check is needed where nothing was called.
    const long long rowOffset = static_cast<long long>(RowHeight) * row;
    const auto y = [&](int column) { return WrapToInt(columnPos[column].y + rowOffset); };
    const auto text = [&](int column, const CString& shown) {
        renderer->DrawText(target, MakeTextArg(shown), columnPos[column].x, y(column), TextColour, 0);
        return !stop();
    };
    if ((columnFlags & ColumnVipBadge) && vipBadge && vip) {
        vipBadge->Draw(target, columnPos[BadgeColumn].x, y(BadgeColumn), 0);
        if (stop()) return false;
    }
    if ((columnFlags & ColumnName) && !text(NameColumn, name)) return false;
    if ((columnFlags & ColumnExtraNumber) && !text(ExtraColumn, extra)) return false;
    if ((columnFlags & ColumnScore) && !text(ScoreColumn, score)) return false;
    if ((columnFlags & ColumnRankTitle) && !text(TitleColumn, title)) return false;
    const int width = WrapToInt(static_cast<long long>(rect.right) - rect.left);
    const int top = WrapToInt(rect.top + rowOffset);
    if (row == selectedRow) {
        renderer->HighlightRect(target, rect.left, WrapToInt(top - 1LL), width, BandHeight, SelectionColour);
        if (stop()) return false;
    }
    if (hotZones) {
        hotZones->AddZone(rect.left, top, width, BandHeight, listId,
                          static_cast<intptr_t>(WrapToInt(static_cast<long long>(zoneBase) + row)));
        if (stop()) return false;
    }
    return true;
}
