#include "playerlist/player_list.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/text_cut.h"

namespace {

const uint32_t kTextColour = 0xFFFFFFFF;
const uint32_t kSelectionColour = 0xFFF1E7CF;
const int kVipFlag = 0x80;

// Sums of host coordinates wrap as 32-bit values instead of overflowing.
int Wrap(long long value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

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

void CPlayerList::Paint(void* target) {
    if (!active || !renderer) return;
    int n = 0;
    for (const std::unique_ptr<Entry>& entry : records) {
        if (entry->info.id == 0) continue;
        ++n;
        if (n <= firstRow) continue;
        if (n - firstRow > visibleRows) break;
        PaintRow(target, *entry, n - firstRow - 1);
    }
}

void CPlayerList::PaintRow(void* target, Entry& entry, int row) {
    // Texts are made when a record changes; this only redoes them if the swap handler wrote to it.
    RefreshTexts(entry);
    const long long rowOffset = static_cast<long long>(RowHeight) * row;
    for (int i = 0; i < ColumnCount; ++i) {
        const int key = 1 << i;
        if (!(columnFlags & key)) continue;
        const int x = columnPos[i].x;
        const int y = Wrap(columnPos[i].y + rowOffset);
        switch (key) {
        case ColumnVipBadge:
            if (vipBadge && (entry.info.flags & kVipFlag)) vipBadge->Draw(target, x, y, 0);
            break;
        case ColumnName:
            renderer->DrawText(target, MakeTextArg(entry.nameText), x, y, kTextColour, 0);
            break;
        case ColumnExtraNumber:
            renderer->DrawText(target, MakeTextArg(entry.extraText), x, y, kTextColour, 0);
            break;
        case ColumnScore:
            renderer->DrawText(target, MakeTextArg(entry.scoreText), x, y, kTextColour, 0);
            break;
        case ColumnRankTitle: {
            CString title; // stays empty while the rank table is not loaded
            LookupRankTitle(rankTable, entry.info.score, title);
            renderer->DrawText(target, MakeTextArg(title), x, y, kTextColour, 0);
            break;
        }
        default:
            break;
        }
    }
    const int width = Wrap(static_cast<long long>(rect.right) - rect.left);
    const int top = Wrap(rect.top + rowOffset);
    if (row == selectedRow)
        renderer->HighlightRect(target, rect.left, Wrap(top - 1LL), width, BandHeight, kSelectionColour);
    if (hotZones)
        hotZones->AddZone(rect.left, top, width, BandHeight, listId,
                          static_cast<intptr_t>(Wrap(static_cast<long long>(zoneBase) + row)));
}
