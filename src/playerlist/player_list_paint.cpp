#include "playerlist/player_list.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/int_range.h"
#include "common/text_cut.h"

namespace {

const uint32_t TextColour = 0xFFFFFFFF;
const uint32_t SelectionColour = 0xFFF1E7CF;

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
    if (entry.titleMade && entry.titleScore == entry.info.score && entry.titleLoads == rankTable.loads) return;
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
    const unsigned changes = recordChanges;
    if (IndexTrusted()) {
        // Every record is shown: visible row r holds records[firstRow + r].
        for (int r = 0; r < visibleRows; ++r) {
            const long long at = static_cast<long long>(firstRow) + r;
            if (at >= static_cast<long long>(records.size())) break;
            if (!PaintRow(target, *records[static_cast<size_t>(at)], r, scope, changes)) return;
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
        if (!PaintRow(target, entry, n - firstRow - 1, scope, changes)) return;
    }
}

bool CPlayerList::PaintRow(void* target, Entry& entry, int row, const HostCallScope& scope, unsigned changes) {
    // Texts are made when a record changes; this only redoes them if the swap handler wrote to it.
    if (entry.textsSwaps != swapEpoch) {
        RefreshTexts(entry);
        entry.textsSwaps = swapEpoch;
    }
    // What the row shows, copied before the first call out (copies share the texts' blocks).
    const CString name = entry.nameText;
    const CString extra = entry.extraText;
    const CString score = entry.scoreText;
    RefreshTitle(entry);
    const CString title = entry.titleText; // empty while the rank table is not loaded
    const bool vip = (entry.info.flags & PlayerVip) != 0;
    const auto stop = [&] { return ReleasedSince(scope) || recordChanges != changes || !renderer; };

    const long long rowOffset = static_cast<long long>(RowHeight) * row;
    for (int i = 0; i < ColumnCount; ++i) {
        const int key = 1 << i;
        if (!(columnFlags & key)) continue;
        const int x = columnPos[i].x;
        const int y = WrapToInt(columnPos[i].y + rowOffset);
        switch (key) {
        case ColumnVipBadge:
            if (vipBadge && vip) vipBadge->Draw(target, x, y, 0);
            break;
        case ColumnName:
            renderer->DrawText(target, MakeTextArg(name), x, y, TextColour, 0);
            break;
        case ColumnExtraNumber:
            renderer->DrawText(target, MakeTextArg(extra), x, y, TextColour, 0);
            break;
        case ColumnScore:
            renderer->DrawText(target, MakeTextArg(score), x, y, TextColour, 0);
            break;
        case ColumnRankTitle:
            renderer->DrawText(target, MakeTextArg(title), x, y, TextColour, 0);
            break;
        default:
            break;
        }
        if (stop()) return false;
    }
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
