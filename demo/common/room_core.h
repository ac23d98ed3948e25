// RoomCore: what the Linux demo's and the Win32 sample host's rooms do alike (header-only, without the
// C++ library). It holds the component's panel pair, implements the chat listener and the swap handler,
// keeps the host's copies of the players, the selection, the two status lines and the text field (all
// GBK, as the component's text is), and turns scenario events and user input into the component's
// calls. Each host's Room derives from it and adds its frame painting and its own text conversions.
//
// Include it after the component's header and the host's system headers.
#pragma once

#include <stdarg.h>
#include <string.h>

#include "common/format_text.h"
#include "common/gbk_char.h"
#include "common/hot_zones.h"
#include "common/scenario_event.h"
#include "common/scroll_bar.h"
#include "layout.h"

class RoomCore : public IChatListener, public ISwapHandler {
public:
    static constexpr int MaxPlayers = 64;
    static constexpr int StatusBytes = 300;
    static constexpr int FieldBytes = 127; // what one chat packet's text keeps
    static constexpr int NameBytes = 64;   // room for a name as NameOf writes it
    // The lines of the information box that both hosts show (see InfoLine).
    static constexpr int InfoLines = 6;

    // The pair is owned from here on (released and destroyed by the destructor); the zones are
    // borrowed and outlive the room.
    RoomCore(IPanelPair* pair, HotZones* zones);
    ~RoomCore();
    RoomCore(const RoomCore&) = delete;
    RoomCore& operator=(const RoomCore&) = delete;

    // Initialises the pair with renderer and sets up both panels; false with error set.
    bool Start(IHostRenderer* renderer, char* error, int errorCapacity);

    void Apply(const ScenarioEvent& event);

    // Input, in window coordinates.
    void PointerDown(int x, int y, int clicks);
    void PointerMove(int x, int y);
    void PointerUp();
    void Wheel(int x, int y, bool up, int steps);
    // F1, F2, F3, F5, PageUp, PageDown; false for any other name.
    bool Key(const char* name);
    // GBK text for the field (cut to what one chat packet keeps, on a character boundary; control
    // characters are left out); Backspace takes the last character away; Send sends the field as the
    // local user's chat packet.
    void TypeGbk(const char* text, int length);
    void Backspace();
    void Send();

    // One line about the session so far, for scripts: players, seat of the local user, swaps, chat
    // lines shown, history lines, announcements, links clicked.
    void Summary(char* out, int capacity) const;

    // IChatListener
    void OnUserChat(int id, const char* text) override;
    void OnUserChatShown(int id) override;
    void OnSystemNotice(const char* text) override;
    // ISwapHandler
    void OnSwap(PlayerInfo* own, PlayerInfo* target) override;

protected:
    // For the hosts' painting. Status 0 is the newest line; both are terminated GBK.
    const char* Status(int i) const { return status_[i]; }
    const char* Field() const { return field_; }
    int FieldLength() const { return fieldLength_; }
    // Line i (0 .. InfoLines - 1) of the information box, as GBK, into out.
    void InfoLine(int i, char* out, int capacity) const;
    IChatPanel* Chat() const { return chat_; }
    IPlayerList* List() const { return list_; }
    HotZones* Zones() const { return zones_; }
    const ScrollBar& Bar() const { return scrollBar_; }

private:
    __attribute__((format(printf, 2, 3))) void SetStatus(const char* format, ...);
    const PlayerInfo* Find(int id) const;
    PlayerInfo* Find(int id) { return const_cast<PlayerInfo*>(static_cast<const RoomCore*>(this)->Find(id)); }
    // The player's name as a terminated GBK string ("#id" when unknown), in out (NameBytes).
    const char* NameOf(int id, char* out) const;
    void Join(const ScenarioEvent& event);
    void Store(const PlayerInfo& info);
    void Remove(int id);
    void SendPacket(int senderId, int chatFlags, int noticeFlag, int broadcastFlag, const char* text,
                    const char* senderName);
    void ClickAt(int x, int y, int clicks);

    IPanelPair* pair_;
    IChatPanel* chat_ = nullptr;
    IPlayerList* list_ = nullptr;
    HotZones* zones_;
    ScrollBar scrollBar_;
    PlayerInfo players_[MaxPlayers]; // the host's own copies; id 0 is a free slot
    int playerCount_ = 0;
    int selfId_ = 0;
    int selectedId_ = 0;
    int selectedRow_ = -1;
    char field_[FieldBytes + 1] = {};
    int fieldLength_ = 0;
    char status_[2][StatusBytes] = {};
    int chatLinesShown_ = 0;
    int linksClicked_ = 0;
    int swaps_ = 0;
};

namespace room_core {

inline bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Copies text without colour tags ("/<c=RRGGBB>") into out: the status line shows plain text.
inline void WithoutColourTags(const char* text, char* out, int capacity) {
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

} // namespace room_core

inline RoomCore::RoomCore(IPanelPair* pair, HotZones* zones)
    : pair_(pair), zones_(zones), scrollBar_(demo::layout::Track, demo::layout::ThumbHeight) {
    memset(players_, 0, sizeof players_);
}

inline RoomCore::~RoomCore() {
    if (!pair_) return;
    pair_->Release();
    DestroyPanelPair(pair_);
}

inline bool RoomCore::Start(IHostRenderer* renderer, char* error, int errorCapacity) {
    if (!pair_) return FormatText(error, errorCapacity, "the component's factory returned no panel pair"), false;
    if (!pair_->Init(renderer, zones_))
        return FormatText(error, errorCapacity, "the panel pair did not initialise"), false;
    chat_ = pair_->GetChatPanel();
    list_ = pair_->GetPlayerList();
    if (!chat_ || !list_)
        return FormatText(error, errorCapacity, "the panel pair made no chat panel or no player list"), false;
    demo::layout::PlacePanels(pair_, list_);
    chat_->SetListener(this);
    list_->SetSwapHandler(this);
    scrollBar_.Attach(chat_);
    SetStatus("Room open. Wheel scrolls, click selects, double click swaps seats, type and press Enter to talk.");
    return true;
}

inline void RoomCore::SetStatus(const char* format, ...) {
    memcpy(status_[1], status_[0], sizeof status_[0]);
    // One byte more than the line keeps, so that a cut at the end sees the whole last character.
    char line[StatusBytes + 1];
    va_list args;
    va_start(args, format);
    const int n = FormatTextV(line, sizeof line, format, args);
    va_end(args);
    const int keep = GbkFittingBytes(line, n, StatusBytes - 1);
    memcpy(status_[0], line, static_cast<size_t>(keep));
    status_[0][keep] = '\0';
}

inline const PlayerInfo* RoomCore::Find(int id) const {
    for (const PlayerInfo& p : players_)
        if (id != 0 && p.id == id) return &p;
    return nullptr;
}

inline const char* RoomCore::NameOf(int id, char* out) const {
    const PlayerInfo* p = Find(id);
    if (!p) {
        FormatText(out, NameBytes, "#%d", id);
        return out;
    }
    // The name field may lack a terminator: it is read only inside its 26 bytes.
    const int n = static_cast<int>(strnlen(p->name, sizeof p->name));
    FormatText(out, NameBytes, "%.*s", n, p->name);
    return out;
}

inline void RoomCore::Store(const PlayerInfo& info) {
    PlayerInfo* slot = Find(info.id);
    if (!slot) {
        for (PlayerInfo& p : players_)
            if (!slot && p.id == 0) slot = &p;
        if (!slot) return; // the host's table is full; the component still has the player
        ++playerCount_;
    }
    *slot = info;
}

inline void RoomCore::Remove(int id) {
    PlayerInfo* p = Find(id);
    if (!p) return;
    memset(p, 0, sizeof *p);
    --playerCount_;
}

inline void RoomCore::Join(const ScenarioEvent& e) {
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

inline void RoomCore::SendPacket(int senderId, int chatFlags, int noticeFlag, int broadcastFlag, const char* text,
                                 const char* senderName) {
    unsigned char packet[2048];
    const int length =
        WriteChatPacket(packet, sizeof packet, senderId, chatFlags, noticeFlag, broadcastFlag, text, senderName);
    if (length > 0) chat_->HandlePacket(length, packet);
}

inline void RoomCore::Apply(const ScenarioEvent& e) {
    namespace layout = demo::layout;
    char name[NameBytes];
    switch (e.command) {
    case Command::Self:
        selfId_ = e.id;
        pair_->SetSelfId(e.id);
        break;
    case Command::Join:
    case Command::Update:
        Join(e);
        if (e.command == Command::Join) SetStatus("%s joined the room.", NameOf(e.id, name));
        break;
    case Command::Leave:
        SetStatus("%s left the room.", NameOf(e.id, name));
        Remove(e.id);
        pair_->RemoveUser(e.id);
        break;
    case Command::Chat:
        SendPacket(e.id, ChatFlagChat, 0, 0, e.text, NameOf(e.id, name));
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
            y = layout::List.top + layout::ListRowHeight * e.row + 9;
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

inline void RoomCore::PointerDown(int x, int y, int clicks) {
    if (scrollBar_.MouseDown(x, y)) return;
    ClickAt(x, y, clicks);
}

inline void RoomCore::PointerMove(int, int y) { scrollBar_.MouseMove(y); }

inline void RoomCore::PointerUp() { scrollBar_.MouseUp(); }

inline void RoomCore::ClickAt(int x, int y, int clicks) {
    namespace layout = demo::layout;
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
        char name[NameBytes];
        if (clicks < 2)
            SetStatus("Selected row %d: %s.", row, selectedId_ ? NameOf(selectedId_, name) : "an empty row");
        // The swap handler may run inside this call; nothing of the event is used after it.
        list_->HandlePointer(&event);
    }
}

inline void RoomCore::Wheel(int x, int y, bool up, int steps) {
    namespace layout = demo::layout;
    int target = -1;
    if (room_core::Inside(layout::Chat, x, y) || room_core::Inside(layout::Track, x, y)) target = TargetChat;
    if (room_core::Inside(layout::List, x, y)) target = TargetList;
    if (target < 0) return;
    for (int i = 0; i < steps; ++i) {
        if (up)
            pair_->ScrollUp(target);
        else
            pair_->ScrollDown(target);
        if (target == TargetChat) scrollBar_.Step(up, chat_->GetHistoryCount());
    }
}

inline bool RoomCore::Key(const char* name) {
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

inline void RoomCore::TypeGbk(const char* text, int length) {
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

inline void RoomCore::Backspace() {
    // GBK is only read forwards: find the start of the last character from the beginning.
    int last = 0;
    for (int i = 0; i < fieldLength_; i += GbkCharBytes(field_ + i, fieldLength_ - i))
        last = i;
    fieldLength_ = fieldLength_ > 0 ? last : 0;
    field_[fieldLength_] = '\0';
}

inline void RoomCore::Send() {
    if (fieldLength_ == 0) return;
    if (!Find(selfId_)) {
        SetStatus("You are not in the room: nothing was sent.");
    } else {
        char name[NameBytes];
        SendPacket(selfId_, ChatFlagChat, 0, 0, field_, NameOf(selfId_, name));
    }
    fieldLength_ = 0;
    field_[0] = '\0';
}

inline void RoomCore::Summary(char* out, int capacity) const {
    const PlayerInfo* self = Find(selfId_);
    FormatText(out, capacity,
               "players=%d self_seat=%d swaps=%d chat_shown=%d history=%d announcements=%d links_clicked=%d",
               playerCount_, self ? self->extraNumber : 0, swaps_, chatLinesShown_,
               chat_ ? chat_->GetHistoryCount() : 0, chat_ ? chat_->GetAnnouncementCount() : 0, linksClicked_);
}

inline void RoomCore::InfoLine(int i, char* out, int capacity) const {
    char name[NameBytes];
    const PlayerInfo* self = Find(selfId_);
    switch (i) {
    case 0:
        if (self)
            FormatText(out, capacity, "You: %s, seat %d", NameOf(selfId_, name), self->extraNumber);
        else
            FormatText(out, capacity, "You: not seated");
        break;
    case 1:
        FormatText(out, capacity, "Players: %d", playerCount_);
        break;
    case 2:
        if (selectedRow_ >= 0 && selectedId_)
            FormatText(out, capacity, "Selected: row %d, %s", selectedRow_, NameOf(selectedId_, name));
        else if (selectedRow_ >= 0)
            FormatText(out, capacity, "Selected: row %d", selectedRow_);
        else
            FormatText(out, capacity, "Selected: none");
        break;
    case 3:
        FormatText(out, capacity, "History lines: %d  Announcements: %d", chat_->GetHistoryCount(),
                   chat_->GetAnnouncementCount());
        break;
    case 4:
        FormatText(out, capacity, "Chat lines shown: %d  Seat swaps: %d", chatLinesShown_, swaps_);
        break;
    default:
        FormatText(out, capacity, "Hot zones: %d  Links clicked: %d", zones_->Count(), linksClicked_);
        break;
    }
}

inline void RoomCore::OnUserChat(int id, const char* text) {
    if (!text) return;
    char name[NameBytes];
    char plain[StatusBytes];
    room_core::WithoutColourTags(text, plain, sizeof plain);
    SetStatus("OnUserChat: %s says \"%s\"", NameOf(id, name), plain);
}

inline void RoomCore::OnUserChatShown(int) {
    ++chatLinesShown_;
    scrollBar_.JumpToBottom();
}

inline void RoomCore::OnSystemNotice(const char* text) {
    if (!text) return;
    char plain[StatusBytes];
    room_core::WithoutColourTags(text, plain, sizeof plain);
    SetStatus("OnSystemNotice: %s", plain);
}

inline void RoomCore::OnSwap(PlayerInfo* own, PlayerInfo* target) {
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
    char nameA[NameBytes], nameB[NameBytes];
    SetStatus("OnSwap: you (%s) took seat %d, %s moved to seat %d.", NameOf(a.id, nameA), a.extraNumber,
              NameOf(b.id, nameB), b.extraNumber);
    pair_->UpdateUser(&a);
    pair_->UpdateUser(&b);
}
