/*
 * Builds the panel rooms and chat packets the benchmarks use, and keeps rooms alive between
 * benchmarks. A room takes its panels from the factory and leaves players, history and
 * announcements to room_layout; without a renderer or sink of its own it draws on the one shared
 * host, so such rooms add to the same call counts. TheRoom and RoomWithPlayers hand out cached
 * rooms in whatever state their last user left them, so a caller sets up history and scroll
 * position before timing. Packets are built beforehand, and FeedPackets only hands them over while
 * the clock runs.
 */
#include "bench_room.h"

#include <string>

#include "bench_texts.h"
#include "common/text_cut.h"
#include "richtext/rich_line.h"
#include "room_layout.h"

namespace {

Room* theRoom = nullptr;
// Owned here until DestroyRoom. Holding pointers keeps a reference from RoomWithPlayers valid
// while the vector grows.
std::vector<Room*> otherRooms;

} // namespace

PlayerInfo MakePlayer(int index) { return room_layout::Player(index); }

namespace {

std::vector<unsigned char> Packet(int senderId, int chatFlags, int broadcastFlag, const std::string& text,
                                  const std::string& name) {
    // The 64 spare bytes have to hold everything besides the text, the name included; the vector
    // is then cut to the length WriteChatPacket returns.
    std::vector<unsigned char> out(text.size() + 64);
    const int n = WriteChatPacket(out.data(), static_cast<int>(out.size()), senderId, chatFlags, 0, broadcastFlag,
                                  text.c_str(), name.c_str());
    out.resize(static_cast<size_t>(n));
    return out;
}

std::vector<unsigned char> PacketOfKind(int kind, int i) {
    // The index picks both sender and text: i = 53 is user 3, id 1003, and with four texts carries
    // text 1.
    const int user = i % Room::ChattingUsers;
    switch (kind) {
    case 0: {
        const std::vector<std::string>& texts = UserChatTexts();
        return Packet(Room::FirstPlayerId + user, ChatFlagChat, 0, texts[static_cast<size_t>(i) % texts.size()],
                      std::string());
    }
    case 1:
        return Packet(0, ChatFlagSystem | ChatFlagSystemMessage, 0, SystemMessageText(), std::string());
    default:
        return Packet(Room::FirstPlayerId + user, ChatFlagChat, BroadcastFlagBroadcast, AnnouncementText(),
                      PlayerName(user));
    }
}

} // namespace

int Room::HistoryRows(int lines) {
    CRichLine line;
    int rows = 0;
    for (int i = 0; i < lines; ++i) {
        const ChatMessage m = room_layout::HistoryMessage(i);
        // A system line is measured with its 8-byte image prefix, which leaves at most 246 bytes
        // of its own text under the cut at 254. Prefix, cut and parse flags must match how the
        // panel stores a line, or the row count drifts from the real history.
        const std::string stored = (m.kind == MessageSystem ? std::string("/img0310") : std::string()) + m.text;
        const int keep = CutToCharBoundary(stored.c_str(), static_cast<int>(stored.size()), 254);
        line.SetText(stored.substr(0, static_cast<size_t>(keep)).c_str());
        line.Parse(m.kind == MessageSystem ? 7 : 5, WrapCells);
        rows += line.GetRowCount();
    }
    return rows;
}

BenchHost& SharedHost() {
    static BenchHost host;
    return host;
}

Room::Room(int playerCount, IHostRenderer* renderer, IHotZoneSink* sink) : players(playerCount), host(SharedHost()) {
    pair = CreateOldMjVARO();
    // Without a pair, chat and list stay null, so code that uses them directly relies on the
    // factory having succeeded.
    if (!pair) return;
    room_layout::SetUp(pair, renderer ? renderer : &host, sink ? sink : &host, &host.listener, playerCount);
    chat = pair->GetChatPanel();
    list = pair->GetPlayerList();
}

Room::~Room() {
    if (!pair) return;
    pair->Release();
    DestroyPanelPair(pair);
}

void Room::FillHistory(int lines) { room_layout::FillHistory(pair, chat, lines); }

void Room::ScrollChatToTop() {
    if (!chat) return;
    for (int i = 0; i < 1000; ++i) // more steps than a full history has rows
        chat->ScrollUp();
}

void Room::TopUpAnnouncements(int count) { room_layout::TopUpAnnouncements(chat, count); }

Room& TheRoom() {
    if (!theRoom) theRoom = new Room();
    return *theRoom;
}

// Nulling the pointer and clearing the vector make a second call harmless and let TheRoom start
// afresh. References handed out earlier are dead after this.
void DestroyRoom() {
    delete theRoom;
    theRoom = nullptr;
    for (Room* room : otherRooms)
        delete room;
    otherRooms.clear();
}

// Matches on the player count alone and does not consider TheRoom: asking for 200 gives a separate
// room.
Room& RoomWithPlayers(int players) {
    for (Room* room : otherRooms)
        if (room->players == players) return *room;
    otherRooms.push_back(new Room(players));
    return *otherRooms.back();
}

// Stepping by the prime 7919 gives the first users packets distinct senders unless users is a
// multiple of it. With 2000 users, packets 0, 1 and 2 come from users 0, 1919 and 1838. The
// product is a long long because an int would overflow past i = 271181.
std::vector<std::vector<unsigned char>> UserChatPackets(int users, int count) {
    const std::vector<std::string>& texts = UserChatTexts();
    std::vector<std::vector<unsigned char>> packets;
    for (int i = 0; i < count; ++i) {
        // Senders spread over the whole directory, not only its first entries.
        const int user = static_cast<int>((static_cast<long long>(i) * 7919) % users);
        packets.push_back(Packet(Room::FirstPlayerId + user, ChatFlagChat, 0,
                                 texts[static_cast<size_t>(i) % texts.size()], std::string()));
    }
    return packets;
}

void FeedPackets(benchmark::State& state, Room& room, const std::vector<std::vector<unsigned char>>& packets) {
    // packets must not be empty, as the first one is read unchecked. Wrapping by comparison keeps
    // a division out of the timed loop.
    size_t i = 0;
    for (auto _ : state) {
        const std::vector<unsigned char>& p = packets[i];
        room.chat->HandlePacket(static_cast<int>(p.size()), p.data());
        if (++i == packets.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

std::vector<std::vector<unsigned char>> FloodPackets(int count) {
    std::vector<std::vector<unsigned char>> packets;
    for (int i = 0; i < count; ++i) {
        // i = 17 is slot 7, a system message; i = 19 is slot 9, a broadcast from user 19.
        const int slot = i % 10;
        packets.push_back(PacketOfKind(slot < 7 ? 0 : slot < 9 ? 1 : 2, i));
    }
    return packets;
}

std::vector<std::vector<unsigned char>> PacketsOfKind(int kind, int count) {
    std::vector<std::vector<unsigned char>> packets;
    for (int i = 0; i < count; ++i)
        packets.push_back(PacketOfKind(kind, i));
    return packets;
}
