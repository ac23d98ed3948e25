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

void CPlayerList::CheckTexts(Entry& entry) const {
    RefreshTexts(entry);
    CString title; // stays empty while the rank table is not loaded
    LookupRankTitle(rankTable, entry.info.score, title);
    entry.titleText = title;
    entry.checkedEpoch = checkEpoch;
}

// Inline into Paint, its one caller: the registers are saved once a frame instead of once a row
// (about 400 of a 20-row frame's 8,300 instructions).
inline void CPlayerList::RecordRow(Entry& entry, int row) {
    // Texts are made when a record changes; this only redoes them if the swap handler wrote to the
    // record, and takes the title again after a new score or a new table.
    if (entry.checkedEpoch != checkEpoch) CheckTexts(entry);
    // The columns in key order (the title is empty while the rank table is not loaded). Everything
    // the calls are made from is an argument, not a capture, so that the out-of-line form (without
    // room) costs the usual path nothing.
    const auto record = [this](auto& calls, const Entry& shown, int at) {
        const long long rowOffset = static_cast<long long>(RowHeight) * at;
        const auto y = [&](int column) { return WrapToInt(columnPos[column].y + rowOffset); };
        if ((columnFlags & ColumnVipBadge) && vipBadge && (shown.info.flags & PlayerVip) != 0)
            calls.Image(vipBadge, columnPos[BadgeColumn].x, y(BadgeColumn), 0);
        if (columnFlags & ColumnName) calls.Text(shown.nameText, columnPos[NameColumn].x, y(NameColumn), TextColour, 0);
        if (columnFlags & ColumnExtraNumber)
            calls.Text(shown.extraText, columnPos[ExtraColumn].x, y(ExtraColumn), TextColour, 0);
        if (columnFlags & ColumnScore)
            calls.Text(shown.scoreText, columnPos[ScoreColumn].x, y(ScoreColumn), TextColour, 0);
        if (columnFlags & ColumnRankTitle)
            calls.Text(shown.titleText, columnPos[TitleColumn].x, y(TitleColumn), TextColour, 0);
        const int width = WrapToInt(static_cast<long long>(rect.right) - rect.left);
        const int top = WrapToInt(rect.top + rowOffset);
        if (at == selectedRow) calls.Highlight(rect.left, WrapToInt(top - 1LL), width, BandHeight, SelectionColour);
        if (hotZones)
            calls.Zone(rect.left, top, width, BandHeight, listId,
                       static_cast<intptr_t>(WrapToInt(static_cast<long long>(zoneBase) + at)));
    };
    // A row records 7 calls at most (badge, four texts, selection, zone): with room for them, they are
    // written without a check each.
    if (frame.Room(7)) {
        FrameCalls::Writer writer(frame);
        record(writer, entry, row);
    } else {
        record(frame, entry, row);
    }
}

void CPlayerList::Paint(void* target) {
    // Read once: nothing before the replay calls out, so it is the renderer the replay makes its calls
    // to, and the compiler sees it is not null there (no test a call: about 160 instructions a frame).
    IHostRenderer* const drawer = renderer;
    if (!active || !drawer) return;
    // The frame is decided whole before its first host call, then replayed: whatever a callback does
    // (update, remove or clear players, change settings, swap), the frame drawn is the one decided,
    // its texts held by references of its own. The replay stops after the call in which the list was
    // released or destroyed (so no badge handed back is drawn), and a paint of the list from inside
    // that replay draws nothing.
    const HostCallScope scope(this);
    if (ReleasedSince(scope) || !frame.Begin()) return; // doomed, or a paint from inside this one
    const long long shown = records.ShownCount();
    Entry* entry = nullptr;
    for (int row = 0; row < visibleRows; ++row) {
        const long long k = static_cast<long long>(firstRow) + row;
        if (k >= shown) break;
        entry = entry ? records.ShownAfter(*entry, k) : records.ShownAt(k);
        if (!entry) break;
        RecordRow(*entry, row);
    }
    frame.Replay(drawer, hotZones, target, [&] { return ReleasedSince(scope); });
}
