// A whole room session as a host plays it, through the loaded library only: the factory found by name,
// both panels driven through their interfaces, every drawing call, zone and notification recorded by
// this program's own host objects and checked. The same session runs on Linux (dlopen) and on Windows
// (LoadLibraryA, under Wine); only the click on a link, which reaches the system's opener, is Linux's.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "checks.h"
#include "library_loader.h"
#include "roompanels/roompanels.h"
#include "support/recording_host.h"
#include "support/recording_listener.h"
#include "support/records.h"

namespace {

// GBK texts.
const std::string zhangSan = "\xD5\xC5\xC8\xFD";                                  // the local user's name
const std::string liSi = "\xC0\xEE\xCB\xC4";                                      // an administrator
const std::string longName = "\xB3\xC2\xB4\xF3\xCE\xC4\xBA\xC3\xC5\xF3\xD3\xD1";  // six characters, 12 bytes
const std::string hello = "\xC4\xE3\xBA\xC3";                                     // a greeting
const std::string server = "\xB7\xFE\xCE\xF1\xC6\xF7";                            // "server"
const std::string systemTag = "\xA1\xBE\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2\xA1\xBF"; // the system notice tag
const std::string notice = "\xB9\xAB\xB8\xE6";                                    // "announcement"
const std::string clickMe = "\xB5\xE3\xCE\xD2";                                   // the link's words
const std::string welcome = "\xBB\xB6\xD3\xAD";                                   // "welcome"
const std::string fullWidthColon = "\xA3\xBA";
const std::string rankLow = "\xD0\xC2\xCA\xD6", rankMid = "\xB8\xDF\xCA\xD6", rankHigh = "\xB4\xF3\xCA\xA6";

// A link target full of characters a shell would act on: it must reach the opener as one argument.
const std::string linkTarget = "https://example.com/room?id=7&b=2;touch x $(id) `id`";
// What reaches the opener: bytes that may not stand in a URL arrive percent-encoded.
const std::string openedTarget = "https://example.com/room?id=7&b=2;touch%20x%20$(id)%20%60id%60";

const int chatId = 9, listId = 5, zoneBase = 1000, selfId = 1001;

PlayerInfo Player(int id, const std::string& name, int flags, int score, int status = 0) {
    return PlayerRecord(id, name).Flags(flags).Score(score).ExtraNumber(id % 100).Status(status);
}

void Send(IChatPanel* chat, const std::vector<unsigned char>& packet, int length = -1) {
    chat->HandlePacket(length < 0 ? static_cast<int>(packet.size()) : length, packet.data());
}

struct Host {
    RecordingHost renderer; // also the hot-zone sink
    RecordingListener listener;
    RecordingSwapHandler swap;
    int frameTarget = 0;
    void* frame = &frameTarget;

    void Paint(IChatPanel* chat) {
        renderer.ClearCalls();
        chat->Paint(frame);
    }
    void Paint(IPlayerList* list) {
        renderer.ClearCalls();
        list->Paint(frame);
    }
    bool AllDrawnOnFrame() const {
        for (const HostCall& d : renderer.Drawing())
            if (d.target != frame) return false;
        return true;
    }
    std::vector<HostCall> Zones() const { return renderer.Only(HostCall::AddZone); }
};

const char* const badgeFiles[] = {"./data/gamevip.tga", "data/KEMUser.tga",       "./data/highadmin.tga",
                                  "./data/system.tga",  "./data/globaladmin.tga", "./data/gamevip.tga"};

void CheckImages(const std::vector<std::string>& paths, const std::string& directory) {
    if (!CHECK_EQ(paths.size(), static_cast<size_t>(6))) return;
    for (size_t i = 0; i < 6; ++i)
        CHECK_EQ(paths[i], directory + badgeFiles[i]);
}

bool HasText(const std::vector<HostCall>& texts, const std::string& text, int x, int y) {
    for (const HostCall& d : texts)
        if (d.op == HostCall::DrawText && d.text == text && d.a == x && d.b == y && d.colour == 0xFFFFFFFFu)
            return true;
    return false;
}

#if !defined(_WIN32)
// A stand-in for the system's opener, first on PATH: it appends its argument count and arguments to a
// log, so the test sees the exact argument vector the component started it with.
void ClickLink(Host& host, IChatPanel* chat, const std::string& directory) {
    const std::string bin = directory + "e2e-opener/";
    const std::string log = bin + "opened.log";
    CHECK(MakeDirectory(bin));
    RemoveFile(log);
    CHECK(WriteFile(bin + "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"$(dirname \"$0\")/opened.log\"\n"));
    CHECK(MakeExecutable(bin + "xdg-open"));
    PrependToPath(bin);

    host.Paint(chat);
    const std::vector<HostCall> zones = host.Zones();
    const HostCall* link = nullptr;
    for (const HostCall& z : zones)
        if (z.last == chatId) link = &z;
    if (!CHECK(link != nullptr)) return;
    const HostCall zone = *link;

    // Clicks the panel must not act on: another owner, a payload it never gave out.
    chat->OpenLink(chatId + 1, zone.payload);
    chat->OpenLink(chatId, zone.payload + 1);
    chat->OpenLink(chatId, 12345);
    chat->OpenLink(zone.last, zone.payload);

    const std::string expected = "1\n" + openedTarget + "\n";
    std::string opened;
    for (int waited = 0; waited < 15000; waited += 50) {
        if (ReadFile(log, opened) && opened.size() >= expected.size()) break;
        SleepMilliseconds(50);
    }
    SleepMilliseconds(300); // room for a stray second start to show up
    ReadFile(log, opened);
    CHECK_EQ(opened, expected);
}
#endif

// The session in the order a host plays it, one phase per member; what a phase leaves for a later one
// is a member too.
class RoomSession {
public:
    RoomSession(Host& sessionHost, const std::string& dataDirectory) : host(sessionHost), directory(dataDirectory) {}
    void Play(CreateOldMjVAROFunc create);

private:
    bool InitPanels();    // Init
    bool SetUpPanels();   // Rectangles, identities, focus, host objects on the panels
    bool UsersJoin();     // Users join
    bool SendPackets();   // Chat packets of every kind
    bool AddPlainLines(); // Plain lines through the facade
    bool PaintChat();     // A frame of the chat panel
    bool PaintList();     // A frame of the player list
    bool ClickTheLink();  // A click on the link reaches the system's opener
    bool PointAndSwap();  // Pointer events and a swap
    bool Scroll();        // Scrolling
    bool UsersLeave();    // Users leave
    bool ClearRoom();     // Clear
    bool ReleaseAll();    // Release

    Host& host;
    const std::string& directory;
    const RECT track = MakeRect(312, 10, 322, 210); // the host's scroll bar track
    IPanelPair* pair = nullptr;
    IChatPanel* chat = nullptr;
    IPlayerList* list = nullptr;
};

void RoomSession::Play(CreateOldMjVAROFunc create) {
    pair = create();
    if (!CHECK(pair != nullptr)) return;
    CHECK(pair->GetChatPanel() == nullptr);
    CHECK(pair->GetPlayerList() == nullptr);

    if (!InitPanels()) return;
    if (!SetUpPanels()) return;
    if (!UsersJoin()) return;
    if (!SendPackets()) return;
    if (!AddPlainLines()) return;
    if (!PaintChat()) return;
    if (!PaintList()) return;
    if (!ClickTheLink()) return;
    if (!PointAndSwap()) return;
    if (!Scroll()) return;
    if (!UsersLeave()) return;
    if (!ClearRoom()) return;
    if (!ReleaseAll()) return;
}

// Init.
bool RoomSession::InitPanels() {
    CHECK_EQ(pair->Init(&host.renderer, nullptr), 0);
    CHECK(host.renderer.loadedPaths.empty());
    CHECK(pair->GetChatPanel() == nullptr);
    CHECK_EQ(pair->Init(&host.renderer, host.renderer.Sink()), 1);
    CheckImages(host.renderer.loadedPaths, directory);
    chat = pair->GetChatPanel();
    list = pair->GetPlayerList();
    if (!CHECK(chat != nullptr) || !CHECK(list != nullptr)) return false;
    return true;
}

// Rectangles, identities, focus, host objects on the panels.
bool RoomSession::SetUpPanels() {
    const RECT chatRect = MakeRect(10, 10, 310, 210);  // 50 cells, 10 rows
    const RECT listRect = MakeRect(400, 10, 600, 110); // 5 rows
    pair->SetChatRect(&chatRect);
    pair->SetListRect(&listRect);
    pair->SetChatPanelId(chatId);
    pair->SetListIdentity(listId, zoneBase);
    pair->SetSelfId(selfId);
    pair->SetAllowBothActive(1);
    pair->SetActive(TargetBoth, 1);
    CHECK_EQ(pair->IsActive(TargetChat), 1);
    CHECK_EQ(pair->IsActive(TargetList), 1);
    RECT got = {};
    chat->GetRect(&got);
    CHECK(got.left == 10 && got.top == 10 && got.right == 310 && got.bottom == 210);
    chat->SetListener(&host.listener);
    chat->SetTrackRect(&track);
    list->SetSwapHandler(&host.swap);
    list->SetColumn(ColumnVipBadge, 402, 12, 1);
    list->SetColumn(ColumnName, 420, 12, 1);
    list->SetColumn(ColumnScore, 500, 12, 1);
    list->SetColumn(ColumnRankTitle, 540, 12, 1);
    return true;
}

// Users join.
bool RoomSession::UsersJoin() {
    const PlayerInfo players[] = {Player(1001, zhangSan, PlayerVip, 150),
                                  Player(1002, liSi, PlayerAdmin, 20),
                                  Player(1003, "wangwu", 0, 800, PlayerStatusChatMuted),
                                  Player(1004, longName, 0, 100),
                                  Player(1005, "p5", 0, 0),
                                  Player(1006, "p6", 0, 0),
                                  Player(1007, "p7", 0, 0),
                                  Player(1008, "p8", 0, 0)};
    for (const PlayerInfo& p : players)
        pair->UpdateUser(&p);
    for (int row = 0; row < 5; ++row)
        CHECK_EQ(list->GetPlayerIdAt(row), 1001 + row);
    CHECK_EQ(list->GetPlayerIdAt(5), 0);
    return true;
}

// Chat packets of every kind.
bool RoomSession::SendPackets() {
    Send(chat, Packet(1002, ChatFlagChat, 0, 0, hello));
    CHECK_EQ(chat->GetHistoryCount(), 1);
    if (CHECK_EQ(host.listener.Of(ListenerCall::UserChat).size(), static_cast<size_t>(1))) {
        CHECK_EQ(host.listener.Of(ListenerCall::UserChat)[0].id, 1002);
        CHECK_EQ(host.listener.Of(ListenerCall::UserChat)[0].text, hello);
    }
    CHECK(host.listener.Ids(ListenerCall::UserChatShown) == std::vector<int>{1002});

    Send(chat, Packet(1001, ChatFlagChat, 0, 0, "see /<e0001www.example.com>here</e> http://example.com/a"));
    CHECK_EQ(chat->GetHistoryCount(), 2);
    if (CHECK_EQ(host.listener.Of(ListenerCall::UserChat).size(), static_cast<size_t>(2)))
        CHECK_EQ(host.listener.Of(ListenerCall::UserChat)[1].text, std::string("see here http://example.com/a"));

    Send(chat, Packet(1003, ChatFlagChat, 0, 0, "quiet")); // muted for the listener, shown all the same
    CHECK_EQ(chat->GetHistoryCount(), 3);
    CHECK_EQ(host.listener.Of(ListenerCall::UserChat).size(), static_cast<size_t>(2));
    CHECK(host.listener.Ids(ListenerCall::UserChatShown) == (std::vector<int>{1002, 1001, 1003}));

    Send(chat, Packet(4242, ChatFlagChat, 0, 0, "stranger")); // not in the room
    CHECK_EQ(chat->GetHistoryCount(), 3);
    CHECK_EQ(host.listener.Ids(ListenerCall::UserChatShown).size(), static_cast<size_t>(3));

    const std::string systemText = server + " restarts at 12:00";
    Send(chat, Packet(0, ChatFlagSystem | ChatFlagSystemMessage, 0, 0, systemText));
    CHECK_EQ(chat->GetHistoryCount(), 4);
    if (CHECK_EQ(host.listener.Of(ListenerCall::SystemNotice).size(), static_cast<size_t>(1)))
        CHECK_EQ(host.listener.Of(ListenerCall::SystemNotice)[0].text, "/<c=00ffff>" + systemTag + ": " + systemText);

    Send(chat, Packet(1002, ChatFlagChat, 0, BroadcastFlagBroadcast, "hi all", liSi));
    CHECK_EQ(chat->GetAnnouncementCount(), 1);
    Send(chat, Packet(GlobalAdminSenderId, ChatFlagChat, 0, BroadcastFlagBroadcast, notice, "GM"));
    CHECK_EQ(chat->GetAnnouncementCount(), 2);
    CHECK_EQ(host.listener.Of(ListenerCall::SystemNotice).size(), static_cast<size_t>(1));

    const std::string noticeText = "/<e0001" + linkTarget + ">" + clickMe + "</e> now";
    Send(chat, Packet(0, 0, 1, 0, noticeText));
    CHECK_EQ(chat->GetHistoryCount(), 5);
    if (CHECK_EQ(host.listener.Of(ListenerCall::SystemNotice).size(), static_cast<size_t>(2)))
        CHECK_EQ(host.listener.Of(ListenerCall::SystemNotice)[1].text, noticeText);

    const std::vector<unsigned char> rejected = Packet(1002, 0x41, 0, 0, "hidden");
    Send(chat, rejected);
    Send(chat, Packet(1002, ChatFlagChat, 0, 0, "short"), 11);
    CHECK_EQ(chat->GetHistoryCount(), 5);
    CHECK_EQ(host.listener.Of(ListenerCall::UserChat).size(), static_cast<size_t>(2));
    return true;
}

// Plain lines through the facade.
bool RoomSession::AddPlainLines() {
    const std::string welcomeLine = welcome + " to the room";
    pair->AddText(welcomeLine.c_str(), static_cast<int>(welcomeLine.size()), 0);
    CHECK_EQ(chat->GetHistoryCount(), 6);
    const std::string newsLine = "news " + notice;
    pair->AddText(newsLine.c_str(), static_cast<int>(newsLine.size()), 1);
    CHECK_EQ(chat->GetAnnouncementCount(), 2); // the facade's capacity: the oldest left
    return true;
}

// A frame of the chat panel.
bool RoomSession::PaintChat() {
    host.Paint(chat);
    CHECK(host.AllDrawnOnFrame());
    const std::vector<HostCall> shades = host.renderer.Only(HostCall::ShadeRect);
    if (CHECK_EQ(shades.size(), static_cast<size_t>(2))) {
        CHECK_EQ(shades[0].a, 8);
        CHECK_EQ(shades[0].b, 7);
        CHECK_EQ(shades[0].c, 300);
        CHECK_EQ(shades[0].colour, 0xFF000080u);
    }
    CHECK_EQ(host.renderer.ImageDraws("./data/globaladmin.tga"), 1); // the special sender's broadcast
    CHECK_EQ(host.renderer.ImageDraws("data/KEMUser.tga"), 1);       // the facade's announcement
    CHECK_EQ(host.renderer.ImageDraws("./data/highadmin.tga"), 1);   // the administrator's chat
    CHECK_EQ(host.renderer.ImageDraws("./data/gamevip.tga"), 1);     // the VIP's chat
    CHECK_EQ(host.renderer.ImageDraws("./data/system.tga"), 1);      // the system message
    CHECK(host.renderer.DrewTextContaining("[GM]"));
    CHECK(!host.renderer.DrewTextContaining("hi all")); // pushed out by the newer announcements
    CHECK(host.renderer.DrewTextContaining(notice));
    CHECK(host.renderer.DrewTextContaining(liSi + fullWidthColon));
    CHECK(host.renderer.DrewTextContaining(hello));
    CHECK(host.renderer.DrewTextContaining(server));
    CHECK(host.renderer.DrewTextContaining(clickMe));
    CHECK(host.renderer.DrewTextContaining(welcome));
    CHECK(!host.renderer.DrewTextContaining("example.com")); // users' addresses are dropped
    int linkZones = 0;
    for (const HostCall& z : host.Zones())
        linkZones += z.last == chatId ? 1 : 0;
    CHECK_EQ(linkZones, 1);
    CHECK_EQ(host.Zones().size(), static_cast<size_t>(1));
    const std::vector<HostCall> lines = host.renderer.Only(HostCall::DrawLine);
    if (CHECK_EQ(lines.size(), static_cast<size_t>(1))) {
        CHECK_EQ(lines[0].b, lines[0].d);
        CHECK_EQ(lines[0].colour, 0xFFFFFF00u);
    }
    return true;
}

// A frame of the player list.
bool RoomSession::PaintList() {
    host.Paint(list);
    CHECK(host.AllDrawnOnFrame());
    const std::vector<HostCall> listDrawn = host.renderer.Drawing();
    CHECK(HasText(listDrawn, zhangSan, 420, 12));
    CHECK(HasText(listDrawn, liSi, 420, 32));
    CHECK(HasText(listDrawn, "wangwu", 420, 52));
    CHECK(HasText(listDrawn, longName.substr(0, 10), 420, 72)); // cut to its 12-byte budget, no half character
    CHECK(HasText(listDrawn, "150", 500, 12));
    CHECK(HasText(listDrawn, "800", 500, 52));
    CHECK(HasText(listDrawn, rankMid, 540, 12));
    CHECK(HasText(listDrawn, rankLow, 540, 32));
    CHECK(HasText(listDrawn, rankHigh, 540, 52));
    CHECK(HasText(listDrawn, rankMid, 540, 72));
    CHECK(!host.renderer.DrewTextContaining("p6")); // below the five visible rows
    const std::vector<HostCall> badges = host.renderer.Only(HostCall::ImageDraw);
    if (CHECK_EQ(badges.size(), static_cast<size_t>(1))) {
        CHECK_EQ(badges[0].a, 402);
        CHECK_EQ(badges[0].b, 12);
    }
    CHECK(host.renderer.Only(HostCall::HighlightRect).empty());
    if (CHECK_EQ(host.Zones().size(), static_cast<size_t>(5)))
        for (int v = 0; v < 5; ++v) {
            const HostCall z = host.Zones()[static_cast<size_t>(v)];
            CHECK(z.a == 400 && z.b == 10 + 20 * v && z.c == 200 && z.d == 18);
            CHECK_EQ(z.last, listId);
            CHECK_EQ(z.payload, static_cast<intptr_t>(zoneBase + v));
        }

    return true;
}

// A click on the link reaches the system's opener (on Linux, where the test puts its own opener first
// on PATH).
bool RoomSession::ClickTheLink() {
#if !defined(_WIN32)
    ClickLink(host, chat, directory);
#endif
    return true;
}

// Pointer events and a swap.
bool RoomSession::PointAndSwap() {
    const PointerEvent select = {PointerSelect, 0, zoneBase + 2};
    list->HandlePointer(&select);
    host.Paint(list);
    const std::vector<HostCall> highlight = host.renderer.Only(HostCall::HighlightRect);
    if (CHECK_EQ(highlight.size(), static_cast<size_t>(1))) {
        CHECK(highlight[0].a == 400 && highlight[0].b == 49 && highlight[0].c == 200 && highlight[0].d == 18);
        CHECK_EQ(highlight[0].colour, 0xFFF1E7CFu);
    }
    CHECK_EQ(host.swap.calls, 0);

    const PointerEvent swap = {PointerSwap, 0, zoneBase + 1};
    list->HandlePointer(&swap);
    CHECK_EQ(host.swap.calls, 1);
    CHECK_EQ(host.swap.ownId, selfId);
    CHECK_EQ(host.swap.targetId, 1002);
    CHECK_EQ(host.swap.ownName, zhangSan);
    CHECK_EQ(host.swap.targetName, liSi);

    const PointerEvent ownRow = {PointerSwap, 0, zoneBase};
    list->HandlePointer(&ownRow);
    CHECK_EQ(host.swap.calls, 2);
    CHECK(host.swap.own == host.swap.target);
    const PointerEvent ignored[] = {
        {1, 0, zoneBase + 3}, {PointerSwap, 0, zoneBase + 7}, {PointerSwap, 0, zoneBase - 1}};
    for (const PointerEvent& e : ignored)
        list->HandlePointer(&e);
    CHECK_EQ(host.swap.calls, 2);
    host.Paint(list);
    const std::vector<HostCall> stillOwnRow = host.renderer.Only(HostCall::HighlightRect);
    CHECK(stillOwnRow.size() == 1 && stillOwnRow[0].b == 9);
    return true;
}

// Scrolling.
bool RoomSession::Scroll() {
    for (int i = 0; i < 12; ++i) {
        char line[16];
        std::snprintf(line, sizeof(line), "row %02d", i);
        pair->AddText(line, static_cast<int>(std::strlen(line)), 0);
    }
    CHECK_EQ(chat->GetHistoryCount(), 18);
    // Ten rows less the two announcements' rows: the last eight lines are in view.
    host.Paint(chat);
    CHECK(host.renderer.DrewTextContaining("row 04") && host.renderer.DrewTextContaining("row 11"));
    CHECK(!host.renderer.DrewTextContaining("row 03"));

    pair->ScrollUp(TargetChat);
    host.Paint(chat);
    CHECK(host.renderer.DrewTextContaining("row 03") && !host.renderer.DrewTextContaining("row 11"));
    CHECK_EQ(list->GetPlayerIdAt(0), 1001);

    pair->ScrollDown(TargetActive); // both are active: the chat panel, then the list
    host.Paint(chat);
    CHECK(host.renderer.DrewTextContaining("row 11") && !host.renderer.DrewTextContaining("row 03"));
    CHECK_EQ(list->GetPlayerIdAt(0), 1002);
    host.Paint(list);
    CHECK(host.renderer.Only(HostCall::HighlightRect).empty()); // the selection on the top row scrolled away
    CHECK(HasText(host.renderer.Drawing(), "p6", 420, 92));

    pair->SetActive(TargetList, 0);
    pair->ScrollUp(TargetActive); // only the chat panel is active
    CHECK_EQ(list->GetPlayerIdAt(0), 1002);
    host.Paint(chat);
    CHECK(host.renderer.DrewTextContaining("row 03"));
    pair->SetActive(TargetList, 1);

    chat->SetThumbPos(track.top); // the thumb dragged to the top: the first lines
    host.Paint(chat);
    CHECK(host.renderer.DrewTextContaining(hello) && host.renderer.DrewTextContaining("row 01"));
    CHECK(!host.renderer.DrewTextContaining("row 02"));

    pair->ScrollDown(TargetBoth);
    host.Paint(chat);
    CHECK(host.renderer.DrewTextContaining("row 02") && !host.renderer.DrewTextContaining(hello));
    CHECK_EQ(list->GetPlayerIdAt(0), 1003);
    return true;
}

// Users leave.
bool RoomSession::UsersLeave() {
    pair->RemoveUser(1002);
    CHECK_EQ(list->GetPlayerIdAt(0), 1004); // 1003 moved up into the scrolled-away row
    Send(chat, Packet(1002, ChatFlagChat, 0, 0, "gone"));
    CHECK_EQ(chat->GetHistoryCount(), 18);
    CHECK_EQ(host.listener.Ids(ListenerCall::UserChatShown).size(), static_cast<size_t>(3));
    pair->RemoveUser(1003);
    CHECK_EQ(list->GetPlayerIdAt(0), 1005);
    return true;
}

// Clear.
bool RoomSession::ClearRoom() {
    pair->Clear();
    CHECK_EQ(pair->IsActive(TargetBoth), 0);
    CHECK_EQ(chat->GetHistoryCount(), 0);
    CHECK_EQ(chat->GetAnnouncementCount(), 0);
    CHECK_EQ(list->GetPlayerIdAt(0), 0);
    host.Paint(chat);
    CHECK(host.renderer.Drawing().empty() && host.Zones().empty());
    host.Paint(list);
    CHECK(host.renderer.Drawing().empty() && host.Zones().empty());
    pair->SetActive(TargetBoth, 1);
    Send(chat, Packet(1001, ChatFlagChat, 0, 0, "still here")); // the chat panel's directory outlives Clear
    CHECK_EQ(chat->GetHistoryCount(), 1);
    host.Paint(chat);
    CHECK(host.renderer.DrewTextContaining("still here"));
    return true;
}

// Release.
bool RoomSession::ReleaseAll() {
    pair->Release();
    CheckImages(host.renderer.releasedPaths, directory);
    CHECK_EQ(host.renderer.LiveImages(), 0);
    CHECK(pair->GetChatPanel() == nullptr && pair->GetPlayerList() == nullptr);
    const size_t drawnBefore = host.renderer.Drawing().size();
    pair->SetActive(TargetBoth, 1);
    pair->AddText("late", 4, 0);
    pair->ScrollDown(TargetActive);
    CHECK_EQ(host.renderer.Drawing().size(), drawnBefore);
    DestroyPanelPair(pair);
    return true;
}

// A second facade in the same loaded module, destroyed without Release: its panels are released by
// the destructor, and its chat panel draws its own badges (never the first facade's, handed back).
void PlaySecondFacade(CreateOldMjVAROFunc create, Host& host, const std::string& directory) {
    IPanelPair* pair = create();
    if (!CHECK(pair != nullptr)) return;
    host.renderer.loadedPaths.clear();
    host.renderer.releasedPaths.clear();
    CHECK_EQ(pair->Init(&host.renderer, host.renderer.Sink()), 1);
    CheckImages(host.renderer.loadedPaths, directory);
    const RECT chatRect = MakeRect(0, 10, 300, 110);
    pair->SetChatRect(&chatRect);
    const PlayerInfo p = Player(77, zhangSan, PlayerVip, 5);
    pair->UpdateUser(&p);
    pair->AddText("second", 6, 7);
    pair->SetActive(TargetChat, 1);
    host.Paint(pair->GetChatPanel());
    CHECK_EQ(host.renderer.ImageDraws("data/KEMUser.tga"), 1);
    CHECK(host.renderer.DrewTextContaining("second"));
    DestroyPanelPair(pair);
    CheckImages(host.renderer.releasedPaths, directory);
    CHECK_EQ(host.renderer.LiveImages(), 0);
}

// A renderer that keeps a copy of every text it is given, as a host may (a cache of drawn texts).
class KeepingHost : public RecordingHost {
public:
    void DrawText(void* target, CStringArg text, int x, int y, uint32_t colour, int flags) override {
        kept.push_back(TakeTextArg(text));
        RecordingHost::DrawText(target, MakeTextArg(kept.back()), x, y, colour, flags);
    }
    std::vector<CString> kept;
};

// Without rank.ini the list draws an empty rank title, and a player without a name an empty name:
// the component's own empty text. The host keeps those copies past unloading the library and drops
// them afterwards; the empty text's block must not have gone with the library.
void KeepEmptyTextsPastUnload(CreateOldMjVAROFunc create, KeepingHost& host) {
    IPanelPair* pair = create();
    if (!CHECK(pair != nullptr)) return;
    CHECK_EQ(pair->Init(&host, host.Sink()), 1);
    const RECT listRect = MakeRect(0, 0, 200, 100);
    pair->SetListRect(&listRect);
    IPlayerList* list = pair->GetPlayerList();
    if (CHECK(list != nullptr)) {
        list->SetColumn(ColumnName, 20, 0, 1);
        list->SetColumn(ColumnRankTitle, 120, 0, 1);
        const PlayerInfo nameless = Player(1, "", 0, 150);
        pair->UpdateUser(&nameless);
        pair->SetActive(TargetList, 1);
        list->Paint(&host);
    }
    DestroyPanelPair(pair);
    int empties = 0;
    for (const CString& text : host.kept)
        empties += text.IsEmpty() ? 1 : 0;
    CHECK_EQ(empties, 2); // the name and the title
}

} // namespace

int main() {
    const std::string directory = ProgramDirectory();
    // The rank table the list reads from the program's directory.
    const std::string rankTable = "ranks=3\n" + rankLow + "=0\n" + rankMid + "=100\n" + rankHigh + "=500\n";
    if (!CHECK(WriteFile(directory + "rank.ini", rankTable))) return 1;

    std::string error;
    CreateOldMjVAROFunc create = LoadFactory(error);
    if (!create) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    {
        Host host;
        RoomSession(host, directory).Play(create);
        PlaySecondFacade(create, host, directory);
    }
    RemoveFile(directory + "rank.ini");
    KeepingHost keeping;
    KeepEmptyTextsPastUnload(create, keeping);
    UnloadLibrary();
    // Read and dropped with the library gone.
    for (const CString& text : keeping.kept)
        CHECK(text.GetLength() >= 0);
    keeping.kept.clear();
    std::printf("room session: %d checks, %d failed\n", checks::Count(), checks::Failures());
    return checks::Failures() == 0 ? 0 : 1;
}
