// The room's input: pointer, wheel, keys and the text field.
#include "layout.h"
#include "render/gbk_text.h"
#include "room.h"

namespace demo {
namespace {

// Right and bottom edges are excluded, so rectangles that share an edge do not both claim a point
// on it.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The field holds what fits one chat packet's text as the component keeps it.
constexpr size_t FieldGbkBytes = 127;

} // namespace

void Room::PointerDown(int x, int y, int clicks) {
    // The scroll bar is asked first; a press it takes does not reach the zones beneath.
    if (scrollBar_.MouseDown(x, y)) return;
    ClickAt(x, y, clicks);
}

void Room::PointerMove(int, int y) { scrollBar_.MouseMove(y); }

void Room::PointerUp() { scrollBar_.MouseUp(); }

void Room::ClickAt(int x, int y, int clicks) {
    // Zones are collected during Paint, so a click is judged against the last painted frame.
    const HotZone* zone = zones_->HitTest(x, y);
    if (!zone) return;
    if (zone->ownerId == layout::ChatPanelId) {
        ++linksClicked_;
        SetStatus("Link clicked: the chat panel opens it in the browser.");
        chat_->OpenLink(zone->ownerId, zone->payload);
        return;
    }
    if (zone->ownerId == layout::ListId) {
        // Two or more clicks ask for a swap, one only selects. A payload of ListZoneBase + 3 means
        // row 3.
        PointerEvent event = {clicks >= 2 ? PointerSwap : PointerSelect, 0, static_cast<int32_t>(zone->payload)};
        const int row = static_cast<int>(zone->payload) - layout::ListZoneBase;
        selectedRow_ = row;
        // The selection is recorded before HandlePointer runs, so it holds the player who was in
        // the row before any swap.
        selectedId_ = list_->GetPlayerIdAt(row);
        if (clicks < 2)
            SetStatus("Selected row " + std::to_string(row) + ": " +
                      (selectedId_ ? NameOf(selectedId_) : std::string("an empty row")) + ".");
        // The swap handler may run inside this call; nothing of the event is used after it.
        list_->HandlePointer(&event);
    }
}

// The track counts as part of the chat panel. Points outside both panels, and step counts below 1,
// do nothing.
void Room::Wheel(int x, int y, bool up, int steps) {
    int target = -1;
    if (Inside(layout::Chat, x, y) || Inside(layout::Track, x, y)) target = TargetChat;
    if (Inside(layout::List, x, y)) target = TargetList;
    if (target < 0) return;
    for (int i = 0; i < steps; ++i) {
        if (up)
            pair_->ScrollUp(target);
        else
            pair_->ScrollDown(target);
        // The bar is moved once per panel step to keep the two together; the list has no bar here.
        if (target == TargetChat) scrollBar_.Step(up, chat_->GetHistoryCount());
    }
}

// True means the key was used here; for an unknown name nothing changes and the caller gets false.
bool Room::Key(const std::string& name) {
    if (name == "F1") {
        const int on = chat_->IsActive() ? 0 : 1;
        pair_->SetActive(TargetChat, on);
        SetStatus(std::string("Chat panel ") + (on ? "active." : "inactive (F1 to show it again)."));
    } else if (name == "F2") {
        const int on = list_->IsActive() ? 0 : 1;
        pair_->SetActive(TargetList, on);
        SetStatus(std::string("Player list ") + (on ? "active." : "inactive (F2 to show it again)."));
    } else if (name == "F3") {
        pair_->SetActive(TargetBoth, 1);
        SetStatus("Both panels active.");
    } else if (name == "F5") {
        // A new game: everything goes, and the room starts empty with both panels shown.
        pair_->Clear();
        players_.clear();
        // The selection is reset with the players, since its id would otherwise refer to someone
        // no longer in the room.
        selectedId_ = 0;
        selectedRow_ = -1;
        scrollBar_.Reset();
        pair_->SetActive(TargetBoth, 1);
        SetStatus("Room cleared.");
    } else if (name == "PageUp" || name == "PageDown") {
        const bool up = name == "PageUp";
        for (int i = 0; i < 5; ++i)
            up ? pair_->ScrollUp(TargetActive) : pair_->ScrollDown(TargetActive);
        if (chat_->IsActive())
            for (int i = 0; i < 5; ++i)
                scrollBar_.Step(up, chat_->GetHistoryCount());
    } else {
        return false;
    }
    return true;
}

void Room::TypeText(const std::string& utf8) {
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (cp < 0x20) continue;
        const std::string piece = EncodeUtf8(cp);
        std::string gbk;
        // The whole field is converted with the new character added, so the size below is the
        // total. With 126 bytes held, a double-byte character makes 128 and typing stops, even if
        // a narrower one follows.
        if (!Utf8ToGbk(field_ + piece, &gbk)) continue; // not representable in GBK: left out
        if (gbk.size() > FieldGbkBytes) break;
        field_ += piece;
    }
}

void Room::Backspace() {
    if (field_.empty()) return;
    size_t end = field_.size() - 1;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte: for E4 B8 AD it stops
    // at E4, and all three bytes go.
    while (end > 0 && (static_cast<unsigned char>(field_[end]) & 0xC0) == 0x80)
        --end;
    field_.erase(end);
}

void Room::Send() {
    if (field_.empty()) return;
    std::string gbk;
    // If conversion fails, the field keeps its text.
    if (!Utf8ToGbk(field_, &gbk)) return;
    if (selfId_ == 0 || players_.find(selfId_) == players_.end()) {
        SetStatus("You are not in the room: nothing was sent.");
        field_.clear();
        return;
    }
    const PlayerInfo& self = players_[selfId_];
    // The name is measured with a bound, so one that fills its array without a terminating zero is
    // not read past the end.
    SendPacket(selfId_, ChatFlagChat, 0, 0, gbk, std::string(self.name, strnlen(self.name, sizeof self.name)));
    field_.clear();
}

} // namespace demo
