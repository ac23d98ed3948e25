// The room's set-up, the scenario's events and the component's callbacks.
#include "room.h"

#include <cstring>

#include "layout.h"
#include "render/gbk_text.h"
#include "render/sdl_renderer.h"

namespace demo {
namespace {

// Removes colour tags ("/<c=RRGGBB>") from a text for the status line, which shows plain text.
std::string WithoutColourTags(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 4, "/<c=") == 0 && i + 10 < text.size() && text[i + 10] == '>') {
            i += 10;
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace

Room::Room(IPanelPair* pair, SdlHostRenderer* renderer, HotZones* zones)
    : pair_(pair), renderer_(renderer), zones_(zones), scrollBar_(layout::Track, layout::ThumbHeight) {}

Room::~Room() {
    if (!pair_) return;
    pair_->Release();
    DestroyPanelPair(pair_);
}

bool Room::Start(std::string* error) {
    if (!pair_) {
        *error = "the component's factory returned no panel pair";
        return false;
    }
    if (!pair_->Init(renderer_, zones_)) {
        *error = "the panel pair did not initialise";
        return false;
    }
    chat_ = pair_->GetChatPanel();
    list_ = pair_->GetPlayerList();
    if (!chat_ || !list_) {
        *error = "the panel pair made no chat panel or no player list";
        return false;
    }
    layout::PlacePanels(pair_, list_);
    chat_->SetListener(this);
    list_->SetSwapHandler(this);
    scrollBar_.Attach(chat_);
    SetStatus("Room open. Wheel scrolls, click selects, double click swaps seats, type and press Enter to talk.");
    return true;
}

void Room::SetStatus(const std::string& utf8) {
    status_.push_front(utf8);
    while (status_.size() > 2)
        status_.pop_back();
}

std::string Room::NameOf(int id) const {
    auto it = players_.find(id);
    if (it == players_.end()) return "#" + std::to_string(id);
    return GbkToUtf8(it->second.name, strnlen(it->second.name, sizeof it->second.name));
}

void Room::Join(const ScenarioEvent& event) {
    PlayerInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = event.id;
    // The scenario checked the name against this bound: at most 25 bytes and the terminator.
    std::memcpy(info.name, event.name.data(),
                event.name.size() < sizeof info.name ? event.name.size() : sizeof info.name - 1);
    info.flags = event.flags;
    info.status = static_cast<uint8_t>(event.status);
    info.score = event.score;
    info.extraNumber = event.seat;
    players_[info.id] = info;
    pair_->UpdateUser(&info);
}

void Room::SendPacket(int senderId, int chatFlags, int noticeFlag, int broadcastFlag, const std::string& text,
                      const std::string& senderName) {
    unsigned char packet[2048];
    const int length = WriteChatPacket(packet, static_cast<int>(sizeof packet), senderId, chatFlags, noticeFlag,
                                       broadcastFlag, text.c_str(), senderName.c_str());
    if (length > 0) chat_->HandlePacket(length, packet);
}

void Room::Apply(const ScenarioEvent& e, double nowMs) {
    nowMs_ = nowMs;
    switch (e.command) {
    case Command::Self:
        selfId_ = e.id;
        pair_->SetSelfId(e.id);
        break;
    case Command::Join:
    case Command::Update:
        Join(e);
        if (e.command == Command::Join) SetStatus(NameOf(e.id) + " joined the room.");
        break;
    case Command::Leave:
        SetStatus(NameOf(e.id) + " left the room.");
        players_.erase(e.id);
        pair_->RemoveUser(e.id);
        break;
    case Command::Chat:
        SendPacket(e.id, ChatFlagChat, 0, 0, e.text, NameOf(e.id));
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
        pair_->AddText(e.text.c_str(), static_cast<int>(e.text.size()), asAnnouncement);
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
            y = layout::List.top + RowHeight * e.row + 9;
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
        field_.clear();
        TypeText(e.utf8);
        break;
    case Command::Enter:
        Send();
        break;
    }
}

std::string Room::Summary() const {
    auto self = players_.find(selfId_);
    return "players=" + std::to_string(players_.size()) +
           " self_seat=" + std::to_string(self == players_.end() ? 0 : self->second.extraNumber) +
           " swaps=" + std::to_string(swaps_) + " chat_shown=" + std::to_string(chatLinesShown_) +
           " history=" + std::to_string(chat_ ? chat_->GetHistoryCount() : 0) +
           " announcements=" + std::to_string(chat_ ? chat_->GetAnnouncementCount() : 0) +
           " links_clicked=" + std::to_string(linksClicked_);
}

void Room::OnUserChat(int id, const char* text) {
    if (!text) return;
    SetStatus("OnUserChat: " + NameOf(id) + " says \"" + WithoutColourTags(GbkToUtf8(text, std::strlen(text))) + "\"");
}

void Room::OnUserChatShown(int) {
    ++chatLinesShown_;
    scrollBar_.JumpToBottom();
}

void Room::OnSystemNotice(const char* text) {
    if (!text) return;
    SetStatus("OnSystemNotice: " + WithoutColourTags(GbkToUtf8(text, std::strlen(text))));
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
    players_[a.id] = a;
    players_[b.id] = b;
    ++swaps_;
    SetStatus("OnSwap: you (" + NameOf(a.id) + ") took seat " + std::to_string(a.extraNumber) + ", " + NameOf(b.id) +
              " moved to seat " + std::to_string(b.extraNumber) + ".");
    pair_->UpdateUser(&a);
    pair_->UpdateUser(&b);
}

} // namespace demo
