#include "playerlist/player_list.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/text_arg.h"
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

// The texts of one row's text columns, each holding a reference of its own taken before the row's first
// call out, so that a renderer that updates or removes the player meanwhile frees none of them. The row
// visits the columns once each in key order: a drawn column's reference goes to DrawText with its text
// (drawing copies nothing), a column not drawn drops its own, and a row that ends early drops those it had
// not reached. Visited in order, every path of the compiled row knows which references are left.
class RowTexts {
public:
    RowTexts(const CString& name, const CString& extra, const CString& score, const CString& title) noexcept
        : texts_{name.AddRefData(), extra.AddRefData(), score.AddRefData(), title.AddRefData()} {}
    ~RowTexts() {
        for (int i = next_; i < Count; ++i)
            CString::Adopt(texts_[i]); // the temporary drops the reference
    }
    RowTexts(const RowTexts&) = delete;
    RowTexts& operator=(const RowTexts&) = delete;

    // The text of the next text column (NameColumn to TitleColumn) as DrawText's argument, carrying the
    // row's reference.
    CStringArg Hand(int column) noexcept { return PassTextRef(Visit(column)); }
    // The next text column is not drawn: its reference goes now.
    void Skip(int column) noexcept { CString::Adopt(Visit(column)); }

private:
    enum : int { Count = TitleColumn - NameColumn + 1 };
    char* Visit(int column) noexcept {
        next_ = column - NameColumn + 1;
        return texts_[column - NameColumn];
    }

    char* texts_[Count];
    int next_ = 0; // the first column not yet visited
};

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

void CPlayerList::CheckTexts(Entry& entry) const {
    RefreshTexts(entry);
    CString title; // stays empty while the rank table is not loaded
    LookupRankTitle(rankTable, entry.info.score, title);
    entry.titleText = title;
    entry.checkedEpoch = checkEpoch;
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

// Inlined into both loops of Paint: a row is no call of its own, which would save and restore the
// frame's registers and spill its arguments for every row.
__attribute__((always_inline)) inline bool CPlayerList::PaintRow(void* target, Entry& entry, int row, unsigned breaks) {
    // Texts are made when a record changes; this only redoes them if the swap handler wrote to the
    // record, and takes the title again after a new score or a new table.
    if (entry.checkedEpoch != checkEpoch) CheckTexts(entry);
    // What the row shows, taken before the first call out (the title is empty while the rank table is
    // not loaded).
    RowTexts texts(entry.nameText, entry.extraText, entry.scoreText, entry.titleText);
    const bool vip = (entry.info.flags & PlayerVip) != 0;
    const auto stop = [&] { return Breaks() != breaks; }; // the renderer, once set, is never cleared

    // The columns in key order. Flags and positions are read again for every column: the renderer may
    // place or disable columns meanwhile. No check is needed where nothing was called.
    const long long rowOffset = static_cast<long long>(RowHeight) * row;
    const auto y = [&](int column) { return WrapToInt(columnPos[column].y + rowOffset); };
    const auto text = [&](int column, int key) {
        if (!(columnFlags & key)) {
            texts.Skip(column);
            return true;
        }
        renderer->DrawText(target, texts.Hand(column), columnPos[column].x, y(column), TextColour, 0);
        return !stop();
    };
    if ((columnFlags & ColumnVipBadge) && vipBadge && vip) {
        vipBadge->Draw(target, columnPos[BadgeColumn].x, y(BadgeColumn), 0);
        if (stop()) return false;
    }
    if (!text(NameColumn, ColumnName) || !text(ExtraColumn, ColumnExtraNumber) || !text(ScoreColumn, ColumnScore) ||
        !text(TitleColumn, ColumnRankTitle))
        return false;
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
