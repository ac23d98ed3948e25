// The room's set-up, the scenario's events, input and the component's callbacks.
#include "room.h"

#include "gbk_text.h"
#include "gdi_renderer.h"
#include "layout.h"

namespace {

using namespace demo;

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Copies text without colour tags ("/<c=RRGGBB>") into out: the status line shows plain text.
void WithoutColourTags(const char* text, char* out, int capacity) {
    int n = 0;
    for (int i = 0; text[i] && n < capacity - 1; ++i) {
        if (strncmp(text + i, "/<c=", 4) == 0 && strlen(text + i) > 10 && text[i + 10] == '>') {
            i += 10;
            continue;
        }
        out[n++] = text[i];
    }
    out[n] = '\0';
}

} // namespace

Room::Room(IPanelPair* pair, GdiRenderer* renderer, HotZones* zones)
    : pair_(pair), renderer_(renderer), zones_(zones), scrollBar_(layout::Track, layout::ThumbHeight) {
    memset(players_, 0, sizeof players_);
}

Room::~Room() {
    if (!pair_) return;
    pair_->Release();
    DestroyPanelPair(pair_);
}

bool Room::Start(char* error, int errorCapacity) {
    if (!pair_) return FormatText(error, errorCapacity, "the component's factory returned no panel pair"), false;
    if (!pair_->Init(renderer_, zones_))
        return FormatText(error, errorCapacity, "the panel pair did not initialise"), false;
    chat_ = pair_->GetChatPanel();
    list_ = pair_->GetPlayerList();
    if (!chat_ || !list_)
        return FormatText(error, errorCapacity, "the panel pair made no chat panel or no player list"), false;
    layout::PlacePanels(pair_, list_);
    chat_->SetListener(this);
    list_->SetSwapHandler(this);
    scrollBar_.Attach(chat_);
    SetStatus("Room open. Wheel scrolls, click selects, double click swaps seats, type and press Enter to talk.");
    return true;
}

void Room::SetStatus(const char* format, ...) {
    memcpy(status_[1], status_[0], sizeof status_[0]);
    va_list args;
    va_start(args, format);
    const int n = _vsnprintf(status_[0], StatusBytes, format, args);
    va_end(args);
    if (n < 0 || n >= StatusBytes) {
        // Cut on a character boundary: a double-byte character is never split.
        int keep = 0;
        while (keep < StatusBytes - 1) {
            const int step = GbkCharBytes(status_[0] + keep, StatusBytes - 1 - keep);
            if (keep + step > StatusBytes - 1) break;
            keep += step;
        }
        status_[0][keep] = '\0';
    }
}

PlayerInfo* Room::Find(int id) {
    for (PlayerInfo& p : players_)
        if (id != 0 && p.id == id) return &p;
    return nullptr;
}

const PlayerInfo* Room::Find(int id) const { return const_cast<Room*>(this)->Find(id); }

const char* Room::NameOf(int id, char* out, int capacity) const {
    const PlayerInfo* p = Find(id);
    if (!p) {
        FormatText(out, capacity, "#%d", id);
        return out;
    }
    // The name field may lack a terminator: it is read only inside its 26 bytes.
    const int n = static_cast<int>(strnlen(p->name, sizeof p->name));
    FormatText(out, capacity, "%.*s", n, p->name);
    return out;
}

void Room::Store(const PlayerInfo& info) {
    PlayerInfo* slot = Find(info.id);
    if (!slot) {
        for (PlayerInfo& p : players_)
            if (!slot && p.id == 0) slot = &p;
        if (!slot) return; // the host's table is full; the component still has the player
        ++playerCount_;
    }
    *slot = info;
}

void Room::Remove(int id) {
    PlayerInfo* p = Find(id);
    if (!p) return;
    memset(p, 0, sizeof *p);
    --playerCount_;
}

void Room::Join(const ScenarioEvent& e) {
    PlayerInfo info;
    memset(&info, 0, sizeof info);
    info.id = e.id;
    // The scenario keeps names within 25 bytes: the field's 26 with the terminator.
    memcpy(info.name, e.name, strnlen(e.name, sizeof info.name - 1));
    info.flags = e.flags;
    info.status = static_cast<uint8_t>(e.status);
    info.score = e.score;
    info.extraNumber = e.seat;
    Store(info);
    pair_->UpdateUser(&info);
}

void Room::SendPacket(int senderId, int chatFlags, int noticeFlag, int broadcastFlag, const char* text,
                      const char* senderName) {
    unsigned char packet[2048];
    const int length =
        WriteChatPacket(packet, sizeof packet, senderId, chatFlags, noticeFlag, broadcastFlag, text, senderName);
    if (length > 0) chat_->HandlePacket(length, packet);
}

void Room::Apply(const ScenarioEvent& e) {
    char name[64];
    switch (e.command) {
    case Command::Self:
        selfId_ = e.id;
        pair_->SetSelfId(e.id);
        break;
    case Command::Join:
    case Command::Update:
        Join(e);
        if (e.command == Command::Join) SetStatus("%s joined the room.", NameOf(e.id, name, sizeof name));
        break;
    case Command::Leave:
        SetStatus("%s left the room.", NameOf(e.id, name, sizeof name));
        Remove(e.id);
        pair_->RemoveUser(e.id);
        break;
    case Command::Chat:
        SendPacket(e.id, ChatFlagChat, 0, 0, e.text, NameOf(e.id, name, sizeof name));
        break;
    case Command::Broadcast:
        SendPacket(e.id, ChatFlagChat, 0, BroadcastFlagBroadcast, e.text, e.name);
        break;
    case Command::System:
        SendPacket(0, ChatFlagSystem | ChatFlagSystemMessage, 0, 0, e.text, "");
        scrollBar_.JumpToBottom();
        break;
    case Command::Notice:
        SendPacket(0, 0, 1, 0, e.text, "");
        scrollBar_.JumpToBottom();
        break;
    case Command::History:
    case Command::Announce: {
        const int asAnnouncement = e.command == Command::Announce ? 1 : 0;
        pair_->AddText(e.text, e.textLength, asAnnouncement);
        if (!asAnnouncement) scrollBar_.JumpToBottom();
        break;
    }
    case Command::Click:
    case Command::DoubleClick: {
        int x = e.x;
        int y = e.y;
        if (e.listRow) {
            // The middle of the row's zone, as the list registers it.
            x = (layout::List.left + layout::List.right) / 2;
            y = layout::List.top + GdiRenderer::RowHeight * e.row + 9;
        }
        ClickAt(x, y, e.command == Command::DoubleClick ? 2 : 1);
        break;
    }
    case Command::Wheel: {
        const RECT& r = e.chatPanel ? layout::Chat : layout::List;
        Wheel((r.left + r.right) / 2, (r.top + r.bottom) / 2, e.up, e.steps);
        break;
    }
    case Command::Thumb:
        scrollBar_.DragThumbTo(e.y);
        break;
    case Command::Key:
        Key(e.key);
        break;
    case Command::Type:
        fieldLength_ = 0;
        field_[0] = '\0';
        TypeGbk(e.text, e.textLength);
        break;
    case Command::Enter:
        Send();
        break;
    }
}

void Room::PointerDown(int x, int y, int clicks) {
    if (scrollBar_.MouseDown(x, y)) return;
    ClickAt(x, y, clicks);
}

void Room::PointerMove(int, int y) { scrollBar_.MouseMove(y); }

void Room::PointerUp() { scrollBar_.MouseUp(); }

void Room::ClickAt(int x, int y, int clicks) {
    const HotZone* zone = zones_->HitTest(x, y);
    if (!zone) return;
    if (zone->ownerId == layout::ChatPanelId) {
        ++linksClicked_;
        SetStatus("Link clicked: the chat panel opens it in the browser.");
        chat_->OpenLink(zone->ownerId, zone->payload);
        return;
    }
    if (zone->ownerId == layout::ListId) {
        const PointerEvent event = {clicks >= 2 ? PointerSwap : PointerSelect, 0, static_cast<int32_t>(zone->payload)};
        const int row = static_cast<int>(zone->payload) - layout::ListZoneBase;
        selectedRow_ = row;
        selectedId_ = list_->GetPlayerIdAt(row);
        char name[64];
        if (clicks < 2)
            SetStatus("Selected row %d: %s.", row,
                      selectedId_ ? NameOf(selectedId_, name, sizeof name) : "an empty row");
        // The swap handler may run inside this call; nothing of the event is used after it.
        list_->HandlePointer(&event);
    }
}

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
        if (target == TargetChat) scrollBar_.Step(up, chat_->GetHistoryCount());
    }
}

bool Room::Key(const char* name) {
    if (strcmp(name, "F1") == 0) {
        const int on = chat_->IsActive() ? 0 : 1;
        pair_->SetActive(TargetChat, on);
        SetStatus("Chat panel %s", on ? "active." : "inactive (F1 to show it again).");
    } else if (strcmp(name, "F2") == 0) {
        const int on = list_->IsActive() ? 0 : 1;
        pair_->SetActive(TargetList, on);
        SetStatus("Player list %s", on ? "active." : "inactive (F2 to show it again).");
    } else if (strcmp(name, "F3") == 0) {
        pair_->SetActive(TargetBoth, 1);
        SetStatus("Both panels active.");
    } else if (strcmp(name, "F5") == 0) {
        // A new game: everything goes, and the room starts empty with both panels shown.
        pair_->Clear();
        memset(players_, 0, sizeof players_);
        playerCount_ = 0;
        selectedId_ = 0;
        selectedRow_ = -1;
        scrollBar_.Reset();
        pair_->SetActive(TargetBoth, 1);
        SetStatus("Room cleared.");
    } else if (strcmp(name, "PageUp") == 0 || strcmp(name, "PageDown") == 0) {
        const bool up = strcmp(name, "PageUp") == 0;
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

void Room::TypeGbk(const char* text, int length) {
    for (int i = 0; i < length;) {
        const int step = GbkCharBytes(text + i, length - i);
        const bool control = step == 1 && static_cast<unsigned char>(text[i]) < 0x20;
        if (!control) {
            if (fieldLength_ + step > FieldBytes) break;
            memcpy(field_ + fieldLength_, text + i, static_cast<size_t>(step));
            fieldLength_ += step;
            field_[fieldLength_] = '\0';
        }
        i += step;
    }
}

void Room::Backspace() {
    // GBK is only read forwards: find the start of the last character from the beginning.
    int last = 0;
    for (int i = 0; i < fieldLength_; i += GbkCharBytes(field_ + i, fieldLength_ - i))
        last = i;
    fieldLength_ = fieldLength_ > 0 ? last : 0;
    field_[fieldLength_] = '\0';
}

void Room::Send() {
    if (fieldLength_ == 0) return;
    const PlayerInfo* self = Find(selfId_);
    if (!self) {
        SetStatus("You are not in the room: nothing was sent.");
    } else {
        char name[64];
        SendPacket(selfId_, ChatFlagChat, 0, 0, field_, NameOf(selfId_, name, sizeof name));
    }
    fieldLength_ = 0;
    field_[0] = '\0';
}

void Room::Summary(char* out, int capacity) const {
    const PlayerInfo* self = Find(selfId_);
    FormatText(out, capacity,
               "players=%d self_seat=%d swaps=%d chat_shown=%d history=%d announcements=%d links_clicked=%d",
               playerCount_, self ? self->extraNumber : 0, swaps_, chatLinesShown_,
               chat_ ? chat_->GetHistoryCount() : 0, chat_ ? chat_->GetAnnouncementCount() : 0, linksClicked_);
}

void Room::OnUserChat(int id, const char* text) {
    if (!text) return;
    char name[64];
    char plain[StatusBytes];
    WithoutColourTags(text, plain, sizeof plain);
    SetStatus("OnUserChat: %s says \"%s\"", NameOf(id, name, sizeof name), plain);
}

void Room::OnUserChatShown(int) {
    ++chatLinesShown_;
    scrollBar_.JumpToBottom();
}

void Room::OnSystemNotice(const char* text) {
    if (!text) return;
    char plain[StatusBytes];
    WithoutColourTags(text, plain, sizeof plain);
    SetStatus("OnSystemNotice: %s", plain);
}

void Room::OnSwap(PlayerInfo* own, PlayerInfo* target) {
    if (!own || !target) return;
    if (own == target || own->id == target->id) {
        SetStatus("OnSwap: that is your own seat.");
        return;
    }
    // Work on copies: the records belong to the list, and UpdateUser writes over them.
    PlayerInfo a = *own;
    PlayerInfo b = *target;
    const int seat = a.extraNumber;
    a.extraNumber = b.extraNumber;
    b.extraNumber = seat;
    Store(a);
    Store(b);
    ++swaps_;
    char nameA[64], nameB[64];
    SetStatus("OnSwap: you (%s) took seat %d, %s moved to seat %d.", NameOf(a.id, nameA, sizeof nameA), a.extraNumber,
              NameOf(b.id, nameB, sizeof nameB), b.extraNumber);
    pair_->UpdateUser(&a);
    pair_->UpdateUser(&b);
}
