// A host built as the game client is (Microsoft's x86 C++ ABI, the class library's CString layout):
// it loads roompanels.dll, drives every slot of the component's three interfaces through the public
// header's plain C++ declarations and checks what arrives at its own host objects: DrawText's texts as
// its own CString copies, balanced stacks, the scalar deleting destructors, and texts that it keeps past
// the facade's destruction and the library's unloading, freed afterwards on msvcrt.dll's heap.
#include "harness.h"
#include "heap_watch.h"
#include "host_objects.h"

namespace {

// GBK texts.
const char kHello[] = "\xC4\xE3\xBA\xC3";    // a greeting
const char kZhangSan[] = "\xD5\xC5\xC8\xFD"; // the local user
const char kLiSi[] = "\xC0\xEE\xCB\xC4";
const char kSystemTag[] = "\xA1\xBE\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2\xA1\xBF";
// Rank titles of data/rank.ini.
const char kRankLowest[] = "\xC2\xE4\xC6\xC7\xC8\xB8\xD3\xD1"; // below every threshold: the lowest entry
const char kRank0[] = "\xBC\xFB\xCF\xB0\xC8\xB8\xCA\xD6";      // from 0
const char kRank100[] = "\xC2\xE9\xBD\xAB\xD1\xA7\xCD\xBD";    // from 100
const char kRank600[] = "\xD6\xD0\xBC\xB6\xC8\xB8\xCA\xBF";    // from 600

const int kChatId = 9, kListId = 5, kZoneBase = 1000, kSelfId = 1001;
const int kImagesPerPair = 6; // five badges of the chat panel, the list's VIP badge
const int kChatImages = 5;

const char* const kImageFiles[kImagesPerPair] = {"./data/gamevip.tga", "data/KEMUser.tga",       "./data/highadmin.tga",
                                                 "./data/system.tga",  "./data/globaladmin.tga", "./data/gamevip.tga"};

RECT Rect(long left, long top, long right, long bottom) {
    RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void CopyName(char* out, int capacity, const char* text) {
    for (int i = 0; i < capacity - 1 && text[i]; ++i)
        out[i] = text[i];
}

PlayerInfo Player(int id, const char* name, int flags, int score, int extra) {
    PlayerInfo p;
    memset(&p, 0, sizeof p);
    p.id = id;
    CopyName(p.name, sizeof p.name, name);
    p.flags = flags;
    p.score = score;
    p.extraNumber = extra;
    return p;
}

ChatMessage Message(int kind, int flags, const char* text) {
    ChatMessage m;
    memset(&m, 0, sizeof m);
    m.marker = 1;
    m.kind = kind;
    m.flags = flags;
    CopyName(m.text, sizeof m.text, text);
    return m;
}

// The host's objects, on the heap (the program has no start-up code to construct globals).
struct Host {
    HostRenderer* renderer = new HostRenderer();
    HostSink* sink = new HostSink();
    HostListener* listener = new HostListener();
    HostSwap* swap = new HostSwap();
    int frameTarget = 0;
    char directory[272] = {};
    int directoryLength = 0;
};

// Paints one panel (the chat panel if chat is given, else the list) twice, the records of the second
// frame kept for the checks: between the two the texts' reference counts must not move.
void PaintTwice(Host& host, IChatPanel* chat, IPlayerList* list, int line) {
    for (int frame = 0; frame < 2; ++frame) {
        if (frame == 1) host.renderer->SnapshotReferences();
        host.renderer->NewFrame();
        host.sink->count = 0;
        if (chat)
            CALL(SlotChatPanel, "Paint", chat->Paint(&host.frameTarget));
        else
            CALL(SlotPlayerList, "Paint", list->Paint(&host.frameTarget));
    }
    host.renderer->CheckReferencesUnchanged(line);
}

void PaintChat(Host& host, IChatPanel* chat, int line) { PaintTwice(host, chat, nullptr, line); }
void PaintList(Host& host, IPlayerList* list, int line) { PaintTwice(host, nullptr, list, line); }

// The images loaded since first: the expected files of the module's directory, in order.
void CheckLoadedImages(Host& host, int first, int count, const char* const* files) {
    if (!CHECK_EQ(host.renderer->loadedCount - first, count)) return;
    for (int i = 0; i < count; ++i) {
        char want[300];
        memcpy(want, host.directory, static_cast<size_t>(host.directoryLength));
        const int n = TextLength(files[i]);
        memcpy(want + host.directoryLength, files[i], static_cast<size_t>(n) + 1);
        const char* got = host.renderer->paths[first + i];
        CheckBytes(got, TextLength(got), want, host.directoryLength + n, __LINE__, "image path");
    }
}

// Each image loaded in [first, end) was handed back exactly once.
void CheckReleasedOnce(Host& host, int first, int end) {
    for (int i = first; i < end; ++i)
        CHECK_EQ(host.renderer->imageReleases[i], 1);
}

// The factory is cdecl: the caller pops (nothing), so the stack is the same around it too.
IPanelPair* Create(CreateOldMjVAROFunc create) {
    IPanelPair* pair = nullptr;
    MEASURE_STACK(pair = create());
    CheckStack(__LINE__, "CreateOldMjVARO()");
    return pair;
}

void CheckText(Host& host, const char* text, int x, int y, int line) {
    const Drawn* d = host.renderer->FindText(text);
    if (!Check(d != nullptr, line, "text drawn")) {
        Print("    missing ");
        PrintBytes(text, TextLength(text));
        Print("\n");
        return;
    }
    CheckBytes(d->text, d->length, text, TextLength(text), line, "DrawText text and length");
    CheckInt(d->x, x, line, "DrawText x");
    CheckInt(d->y, y, line, "DrawText y");
    CheckInt(d->colour, 0xFFFFFFFFu, line, "DrawText colour");
    CheckInt(d->flags, 0, line, "DrawText flags");
    Check(d->target == &host.frameTarget, line, "DrawText target");
}

// The scrolling calls the tables below walk through, one slot each (ChatUpActive makes the chat the
// active panel first).
enum ScrollCall {
    NoScroll,
    ListDown,      // list->ScrollDown()
    ListUp,        // list->ScrollUp()
    PairListDown,  // pair->ScrollDown(TargetList)
    PairListUp,    // pair->ScrollUp(TargetList)
    ChatUp,        // chat->ScrollUp()
    ChatDown,      // chat->ScrollDown()
    ChatUpActive,  // pair->SetActive(TargetList, 0), then pair->ScrollUp(TargetActive)
    PairChatDown,  // pair->ScrollDown(TargetChat)
    ThumbToTop,    // chat->SetThumbPos(top of the track)
    ThumbToBottom, // chat->SetThumbPos(bottom of the track)
};

const RECT kTrack = {312, 10, 322, 210};

void Scroll(ScrollCall call, IPanelPair* pair, IChatPanel* chat, IPlayerList* list) {
    switch (call) {
    case NoScroll:
        break;
    case ListDown:
        CALL(SlotPlayerList, "ScrollDown", list->ScrollDown());
        break;
    case ListUp:
        CALL(SlotPlayerList, "ScrollUp", list->ScrollUp());
        break;
    case PairListDown:
        CALL(SlotPanelPair, "ScrollDown", pair->ScrollDown(TargetList));
        break;
    case PairListUp:
        CALL(SlotPanelPair, "ScrollUp", pair->ScrollUp(TargetList));
        break;
    case ChatUp:
        CALL(SlotChatPanel, "ScrollUp", chat->ScrollUp());
        break;
    case ChatDown:
        CALL(SlotChatPanel, "ScrollDown", chat->ScrollDown());
        break;
    case ChatUpActive:
        CALL(SlotPanelPair, "SetActive", pair->SetActive(TargetList, 0));
        CALL(SlotPanelPair, "ScrollUp", pair->ScrollUp(TargetActive));
        break;
    case PairChatDown:
        CALL(SlotPanelPair, "ScrollDown", pair->ScrollDown(TargetChat));
        break;
    case ThumbToTop:
        CALL(SlotChatPanel, "SetThumbPos", chat->SetThumbPos(kTrack.top));
        break;
    case ThumbToBottom:
        CALL(SlotChatPanel, "SetThumbPos", chat->SetThumbPos(kTrack.bottom));
        break;
    }
}

// ---- The player list ----

void PlayList(Host& host, IPanelPair* pair, IPlayerList* list) {
    const RECT listRect = Rect(400, 10, 600, 110); // five rows
    CALL(SlotPanelPair, "SetListRect", pair->SetListRect(&listRect));
    CALL(SlotPanelPair, "SetListIdentity", pair->SetListIdentity(kListId, kZoneBase));
    CALL(SlotPlayerList, "SetSwapHandler", list->SetSwapHandler(host.swap));
    struct Column {
        int key, x, y;
    };
    const Column columns[] = {{ColumnVipBadge, 402, 12},
                              {ColumnName, 420, 12},
                              {ColumnExtraNumber, 470, 12},
                              {ColumnScore, 500, 12},
                              {ColumnRankTitle, 540, 12}};
    for (const Column& c : columns)
        CALL(SlotPlayerList, "SetColumn", list->SetColumn(c.key, c.x, c.y, 1));

    // Through the facade (both panels) and straight to the list; the empty name draws the empty text.
    const PlayerInfo players[] = {Player(1001, kZhangSan, PlayerVip, 150, 7),
                                  Player(1002, kLiSi, PlayerAdmin, 20, 8),
                                  Player(1003, "wangwu", 0, 800, 9),
                                  Player(1004, "", 0, -5000, 10),
                                  Player(1005, "p5", 0, 0, 11),
                                  Player(1006, "p6", 0, 0, 12)};
    for (const PlayerInfo& p : players)
        CALL(SlotPanelPair, "UpdateUser", pair->UpdateUser(&p));
    const PlayerInfo late = Player(1007, "p7", 0, 0, 13);
    CALL(SlotPlayerList, "UpdatePlayer", list->UpdatePlayer(&late));
    for (int row = 0; row < 5; ++row) {
        int id = -1;
        CALL(SlotPlayerList, "GetPlayerIdAt", id = list->GetPlayerIdAt(row));
        CHECK_EQ(id, 1001 + row);
    }
    int beyond = -1;
    CALL(SlotPlayerList, "GetPlayerIdAt", beyond = list->GetPlayerIdAt(5));
    CHECK_EQ(beyond, 0);

    int active = -1;
    CALL(SlotPlayerList, "SetActive", list->SetActive(1));
    CALL(SlotPlayerList, "IsActive", active = list->IsActive());
    CHECK_EQ(active, 1);

    PaintList(host, list, __LINE__);
    struct Cell {
        const char* text;
        int x, y;
    };
    const Cell cells[] = {
        {kZhangSan, 420, 12}, {"7", 470, 12},  {"150", 500, 12},   {kRank100, 540, 12},    {kLiSi, 420, 32},
        {"8", 470, 32},       {"20", 500, 32}, {kRank0, 540, 32},  {"wangwu", 420, 52},    {"800", 500, 52},
        {kRank600, 540, 52},  {"", 420, 72},   {"-5000", 500, 72}, {kRankLowest, 540, 72}, {"p5", 420, 92},
    };
    for (const Cell& c : cells)
        CheckText(host, c.text, c.x, c.y, __LINE__);
    CHECK(!host.renderer->DrewText("p6")); // below the five visible rows
    CHECK_EQ(host.renderer->Count(OpText), 20);
    CHECK_EQ(host.renderer->Count(OpImage), 1); // the VIP badge of the only VIP
    if (host.renderer->drawnCount > 0 && host.renderer->drawn[0].op == OpImage) {
        CHECK_EQ(host.renderer->drawn[0].x, 402);
        CHECK_EQ(host.renderer->drawn[0].y, 12);
    }
    if (CHECK_EQ(host.sink->count, 5))
        for (int row = 0; row < 5; ++row) {
            const Zone& z = host.sink->zones[row];
            CHECK(z.left == 400 && z.top == 10 + 20 * row && z.width == 200 && z.height == 18);
            CHECK_EQ(z.ownerId, kListId);
            CHECK_EQ(z.payload, kZoneBase + row);
        }

    // Selecting a row highlights it; a swap asks the handler with the local user and the chosen row.
    const PointerEvent select = {PointerSelect, 0, kZoneBase + 2};
    CALL(SlotPlayerList, "HandlePointer", list->HandlePointer(&select));
    PaintList(host, list, __LINE__);
    if (CHECK_EQ(host.renderer->Count(OpHighlight), 1)) {
        const Drawn* h = nullptr;
        for (int i = 0; i < host.renderer->drawnCount; ++i)
            if (host.renderer->drawn[i].op == OpHighlight) h = &host.renderer->drawn[i];
        CHECK(h->x == 400 && h->y == 49 && h->c == 200 && h->d == 18);
        CHECK_EQ(h->colour, 0xFFF1E7CFu);
    }
    CHECK_EQ(host.swap->calls, 0);
    const PointerEvent swap = {PointerSwap, 0, kZoneBase + 1};
    CALL(SlotPlayerList, "HandlePointer", list->HandlePointer(&swap));
    CHECK_EQ(host.swap->calls, 1);
    CHECK_EQ(host.swap->ownId, kSelfId);
    CHECK_EQ(host.swap->targetId, 1002);

    // Scrolling, directly and through the facade: the top row's player.
    struct Step {
        ScrollCall call;
        int topId;
    };
    const Step steps[] = {{ListDown, 1002},   {ListDown, 1003},   {ListDown, 1003},    {ListUp, 1002},
                          {PairListUp, 1001}, {PairListUp, 1001}, {PairListDown, 1002}};
    for (const Step& s : steps) {
        Scroll(s.call, pair, nullptr, list);
        int top = -1;
        CALL(SlotPlayerList, "GetPlayerIdAt", top = list->GetPlayerIdAt(0));
        CHECK_EQ(top, s.topId);
    }

    // Players leave through the facade and directly.
    int top = -1;
    CALL(SlotPanelPair, "RemoveUser", pair->RemoveUser(1002));
    CALL(SlotPlayerList, "GetPlayerIdAt", top = list->GetPlayerIdAt(0));
    CHECK_EQ(top, 1003);
    CALL(SlotPlayerList, "RemovePlayer", list->RemovePlayer(1003));
    CALL(SlotPlayerList, "GetPlayerIdAt", top = list->GetPlayerIdAt(0));
    CHECK_EQ(top, 1004);

    // The list's own rectangle, identity and self id: two rows, zones with the new owner.
    const RECT small = Rect(0, 0, 100, 40);
    CALL(SlotPlayerList, "SetRect", list->SetRect(&small));
    CALL(SlotPlayerList, "SetListIdentity", list->SetListIdentity(kListId + 1, 7));
    CALL(SlotPlayerList, "SetSelfId", list->SetSelfId(1004));
    CALL(SlotPlayerList, "ScrollUp", list->ScrollUp());
    PaintList(host, list, __LINE__);
    if (CHECK_EQ(host.sink->count, 2)) {
        CHECK_EQ(host.sink->zones[1].ownerId, kListId + 1);
        CHECK_EQ(host.sink->zones[1].payload, 8);
    }
    // The selection is row 1, the local user now 1004 (row 1): a swap with itself.
    const PointerEvent ownRow = {PointerSwap, 0, 8};
    CALL(SlotPlayerList, "HandlePointer", list->HandlePointer(&ownRow));
    CHECK_EQ(host.swap->calls, 2);
    CHECK_EQ(host.swap->ownId, 1004);
    CHECK_EQ(host.swap->targetId, 1004);

    CALL(SlotPlayerList, "SetActive", list->SetActive(0));
    CALL(SlotPlayerList, "IsActive", active = list->IsActive());
    CHECK_EQ(active, 0);
    PaintList(host, list, __LINE__);
    CHECK_EQ(host.renderer->drawnCount, 0); // an inactive list draws nothing
    CALL(SlotPlayerList, "SetActive", list->SetActive(1));

    CALL(SlotPlayerList, "Clear", list->Clear());
    CALL(SlotPlayerList, "GetPlayerIdAt", top = list->GetPlayerIdAt(0));
    CHECK_EQ(top, 0);
    for (const PlayerInfo& p : players)
        CALL(SlotPlayerList, "UpdatePlayer", list->UpdatePlayer(&p));
}

// ---- The chat panel ----

int HistoryCount(IChatPanel* chat) {
    int n = -1;
    CALL(SlotChatPanel, "GetHistoryCount", n = chat->GetHistoryCount());
    return n;
}

int AnnouncementCount(IChatPanel* chat) {
    int n = -1;
    CALL(SlotChatPanel, "GetAnnouncementCount", n = chat->GetAnnouncementCount());
    return n;
}

void Send(IChatPanel* chat, int sender, int chatFlags, int noticeFlag, int broadcastFlag, const char* text,
          const char* name) {
    unsigned char packet[400];
    const int length = WriteChatPacket(packet, sizeof packet, sender, chatFlags, noticeFlag, broadcastFlag, text, name);
    CALL(SlotChatPanel, "HandlePacket", chat->HandlePacket(length, packet));
}

void PlayChat(Host& host, IPanelPair* pair, IChatPanel* chat) {
    // Rectangles: the facade's chat rectangle and the panel's own, read back exactly.
    const RECT rects[] = {Rect(10, 10, 310, 210), Rect(0, 0, 640, 480), Rect(10, 10, 310, 210)};
    for (int i = 0; i < 3; ++i) {
        if (i == 1)
            CALL(SlotChatPanel, "SetRect", chat->SetRect(&rects[i]));
        else
            CALL(SlotPanelPair, "SetChatRect", pair->SetChatRect(&rects[i]));
        RECT got = Rect(-1, -1, -1, -1);
        CALL(SlotChatPanel, "GetRect", chat->GetRect(&got));
        CHECK(SameRect(got, rects[i]));
    }
    RECT aux = Rect(55, 55, 55, 55);
    CALL(SlotChatPanel, "GetAuxRect", chat->GetAuxRect(&aux));
    CHECK(SameRect(aux, Rect(0, 0, 0, 0)));
    float reserved = -1.0f;
    CALL(SlotChatPanel, "GetReserved", reserved = chat->GetReserved());
    CHECK(reserved == 0.0f);
    CALL(SlotChatPanel, "SetReserved", chat->SetReserved(77));
    CALL(SlotChatPanel, "SetBanner", chat->SetBanner(1, "banner"));
    CHECK_EQ(HistoryCount(chat), 0);
    CHECK_EQ(AnnouncementCount(chat), 0);

    CALL(SlotPanelPair, "SetChatPanelId", pair->SetChatPanelId(kChatId + 1));
    CALL(SlotChatPanel, "SetPanelId", chat->SetPanelId(kChatId));
    CALL(SlotChatPanel, "SetListener", chat->SetListener(host.listener));
    CALL(SlotChatPanel, "SetSelfId", chat->SetSelfId(kSelfId));
    CALL(SlotChatPanel, "SetActive", chat->SetActive(1));

    // Packets: a user's chat, a stranger's, a system message. The listener hears them synchronously.
    Send(chat, 1001, ChatFlagChat, 0, 0, kHello, "");
    CHECK_EQ(HistoryCount(chat), 1);
    if (CHECK_EQ(host.listener->chats, 1)) {
        CHECK_EQ(host.listener->chatIds[0], 1001);
        CheckBytes(host.listener->chatTexts[0], TextLength(host.listener->chatTexts[0]), kHello, 4, __LINE__,
                   "OnUserChat text");
    }
    CHECK(host.listener->shown == 1 && host.listener->shownIds[0] == 1001);
    Send(chat, 4242, ChatFlagChat, 0, 0, "stranger", "");
    CHECK_EQ(HistoryCount(chat), 1);
    Send(chat, 0, ChatFlagSystem | ChatFlagSystemMessage, 0, 0, "restart", "");
    CHECK_EQ(HistoryCount(chat), 2);
    if (CHECK_EQ(host.listener->notices, 1)) {
        char want[64] = "/<c=00ffff>";
        const int prefix = TextLength(want);
        memcpy(want + prefix, kSystemTag, 12);
        memcpy(want + prefix + 12, ": restart", 10);
        const char* got = host.listener->noticeTexts[0];
        CheckBytes(got, TextLength(got), want, TextLength(want), __LINE__, "OnSystemNotice text");
    }

    // A user known to the chat panel only, then gone.
    const PlayerInfo guest = Player(3001, "guest", 0, 0, 0);
    CALL(SlotChatPanel, "UpdateUser", chat->UpdateUser(&guest));
    Send(chat, 3001, ChatFlagChat, 0, 0, "hi", "");
    CHECK_EQ(HistoryCount(chat), 3);
    CALL(SlotChatPanel, "RemoveUser", chat->RemoveUser(3001));
    Send(chat, 3001, ChatFlagChat, 0, 0, "again", "");
    CHECK_EQ(HistoryCount(chat), 3);

    // Plain lines, ASCII and GBK, through the facade and as messages; one system line with a link.
    CALL(SlotPanelPair, "AddText", pair->AddText("hello world", 11, 0));
    const ChatMessage gbk = Message(MessagePlain, 0, kHello);
    CALL(SlotChatPanel, "AddMessage", chat->AddMessage(&gbk));
    const ChatMessage link = Message(MessageSystem, 0, "/<e0001www.example.com>site</e>");
    CALL(SlotChatPanel, "AddMessage", chat->AddMessage(&link));
    CHECK_EQ(HistoryCount(chat), 6);
    CALL(SlotPanelPair, "AddText", pair->AddText("news", 4, 1));
    CHECK_EQ(AnnouncementCount(chat), 1);

    PaintChat(host, chat, __LINE__);
    struct Expect {
        const char* text;
    };
    const Expect texts[] = {{"hello world"}, {kHello}, {"site"}, {"news"}};
    for (const Expect& e : texts)
        if (!CHECK(host.renderer->FindText(e.text))) {
            Print("    missing ");
            PrintBytes(e.text, TextLength(e.text));
            Print("\n");
        }
    const Drawn* world = host.renderer->FindText("hello world");
    if (world) CheckBytes(world->text, world->length, "hello world", 11, __LINE__, "ASCII run");
    const Drawn* hello = host.renderer->FindText(kHello);
    if (hello) CheckBytes(hello->text, hello->length, kHello, 4, __LINE__, "GBK run");
    CHECK(host.renderer->Count(OpShade) >= 1); // the announcement's band
    CHECK_EQ(host.renderer->Count(OpLine), 1); // the link's underline
    CHECK(host.renderer->Count(OpImage) >= 1); // badges: the system line's at least
    const Zone* zone = nullptr;
    for (int i = 0; i < host.sink->count; ++i)
        if (host.sink->zones[i].ownerId == kChatId) zone = &host.sink->zones[i];
    if (CHECK(zone != nullptr)) {
        // Clicks that must do nothing: another owner, a forged payload, a target that is not a web
        // address (the real click: "www.example.com" is neither http:// nor https://).
        const Zone z = *zone;
        CALL(SlotChatPanel, "OpenLink", chat->OpenLink(kChatId + 1, z.payload));
        CALL(SlotChatPanel, "OpenLink", chat->OpenLink(kChatId, z.payload + 1));
        CALL(SlotChatPanel, "OpenLink", chat->OpenLink(kChatId, z.ownerId == kChatId ? z.payload : 0));
    }
    CHECK_EQ(HistoryCount(chat), 6);

    // The announcement capacity: one at a time.
    CALL(SlotChatPanel, "SetAnnouncementCapacity", chat->SetAnnouncementCapacity(1));
    CALL(SlotPanelPair, "AddText", pair->AddText("more news", 9, 1));
    CHECK_EQ(AnnouncementCount(chat), 1);

    // Focus through the facade, with and without both panels active at once.
    struct Focus {
        int allowBoth, target, on, chatActive, listActive;
    };
    const Focus focus[] = {{0, TargetChat, 1, 1, 0}, {0, TargetList, 1, 0, 1}, {0, TargetChat, 1, 1, 0},
                           {1, TargetList, 1, 1, 1}, {1, TargetBoth, 0, 0, 0}, {1, TargetBoth, 1, 1, 1}};
    for (const Focus& f : focus) {
        CALL(SlotPanelPair, "SetAllowBothActive", pair->SetAllowBothActive(f.allowBoth));
        CALL(SlotPanelPair, "SetActive", pair->SetActive(f.target, f.on));
        int chatActive = -1, listActive = -1, either = -1;
        CALL(SlotPanelPair, "IsActive", chatActive = pair->IsActive(TargetChat));
        CALL(SlotPanelPair, "IsActive", listActive = pair->IsActive(TargetList));
        CALL(SlotPanelPair, "IsActive", either = pair->IsActive(TargetBoth));
        CHECK_EQ(chatActive, f.chatActive);
        CHECK_EQ(listActive, f.listActive);
        CHECK_EQ(either, f.chatActive || f.listActive ? 1 : 0);
    }
    int direct = -1;
    CALL(SlotChatPanel, "IsActive", direct = chat->IsActive());
    CHECK_EQ(direct, 1);

    // Scrolling: no announcements, ten rows, twenty lines "row 00" .. "row 19".
    CALL(SlotChatPanel, "Clear", chat->Clear());
    CHECK_EQ(HistoryCount(chat), 0);
    CHECK_EQ(AnnouncementCount(chat), 0);
    CALL(SlotChatPanel, "IsActive", direct = chat->IsActive());
    CHECK_EQ(direct, 0);
    CALL(SlotChatPanel, "SetActive", chat->SetActive(1));
    // Clear leaves the rows an announcement took; the rectangle gives the panel its ten rows again.
    CALL(SlotPanelPair, "SetChatRect", pair->SetChatRect(&rects[0]));
    for (int i = 0; i < 20; ++i) {
        char line[8] = {'r', 'o', 'w', ' ', static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), 0};
        CALL(SlotPanelPair, "AddText", pair->AddText(line, 6, 0));
    }
    CHECK_EQ(HistoryCount(chat), 20);
    CALL(SlotChatPanel, "SetTrackRect", chat->SetTrackRect(&kTrack));
    struct View {
        ScrollCall call;
        const char* first;
        const char* last;
        const char* hidden;
    };
    const View views[] = {{NoScroll, "row 10", "row 19", "row 09"},     {ChatUp, "row 09", "row 18", "row 19"},
                          {ChatDown, "row 10", "row 19", "row 09"},     {ChatUpActive, "row 09", "row 18", "row 19"},
                          {PairChatDown, "row 10", "row 19", "row 09"}, {ThumbToTop, "row 00", "row 09", "row 10"},
                          {ThumbToBottom, "row 10", "row 19", "row 09"}};
    for (const View& s : views) {
        Scroll(s.call, pair, chat, nullptr);
        PaintChat(host, chat, __LINE__);
        const int line = __LINE__;
        if (!Check(host.renderer->DrewText(s.first) && host.renderer->DrewText(s.last) &&
                       !host.renderer->DrewText(s.hidden),
                   line, "chat rows in view after a scroll")) {
            Print("    step ");
            PrintInt(s.call);
            Print(": drew");
            for (int i = 0; i < host.renderer->drawnCount; ++i)
                if (host.renderer->drawn[i].op == OpText) {
                    Print(" ");
                    PrintBytes(host.renderer->drawn[i].text, host.renderer->drawn[i].length);
                }
            Print("\n");
        }
    }

    CALL(SlotPanelPair, "SetSelfId", pair->SetSelfId(kSelfId));
    CALL(SlotPanelPair, "Clear", pair->Clear());
    int either = -1;
    CALL(SlotPanelPair, "IsActive", either = pair->IsActive(TargetBoth));
    CHECK_EQ(either, 0);
    CHECK_EQ(HistoryCount(chat), 0);
    CALL(SlotPanelPair, "SetActive", pair->SetActive(TargetBoth, 1));
    CALL(SlotPanelPair, "AddText", pair->AddText("kept line", 9, 0));
}

// ---- Facades ----

// The last vtable slot of each interface: the scalar deleting destructor, called as a plain thiscall
// slot. The panels' destructors are protected (a host cannot delete a panel), so their slots are
// reached only this way.
typedef void*(__thiscall* DestructorSlot)(void* self, unsigned flags);
enum { PanelPairDestructorSlot = 18, ChatPanelDestructorSlot = 27, PlayerListDestructorSlot = 17 };
DestructorSlot DestructorSlotOf(void* object, int slot) { return (*reinterpret_cast<DestructorSlot**>(object))[slot]; }

// The pair's two panels: their destructor slots and which of a pair's images are theirs (offsets from
// the first image the pair's Init loaded).
struct PanelCase {
    SlotInterface where;
    const char* destructor;
    int slot;
    int firstImage, endImage;
};
const PanelCase kPanelCases[] = {
    {SlotChatPanel, "~IChatPanel", ChatPanelDestructorSlot, 0, kChatImages},
    {SlotPlayerList, "~IPlayerList", PlayerListDestructorSlot, kChatImages, kImagesPerPair}};

// The main session, ending with delete on the facade.
void PlaySession(Host& host, CreateOldMjVAROFunc create) {
    IPanelPair* pair = Create(create);
    if (!CHECK(pair != nullptr)) return;
    IChatPanel* chat = reinterpret_cast<IChatPanel*>(1);
    IPlayerList* list = reinterpret_cast<IPlayerList*>(1);
    CALL(SlotPanelPair, "GetChatPanel", chat = pair->GetChatPanel());
    CALL(SlotPanelPair, "GetPlayerList", list = pair->GetPlayerList());
    CHECK(chat == nullptr && list == nullptr);

    int ok = -1;
    CALL(SlotPanelPair, "Init", ok = pair->Init(host.renderer, nullptr));
    CHECK_EQ(ok, 0);
    CHECK_EQ(host.renderer->loadedCount, 0);
    int first = host.renderer->loadedCount;
    CALL(SlotPanelPair, "Init", ok = pair->Init(host.renderer, host.sink));
    CHECK_EQ(ok, 1);
    CheckLoadedImages(host, first, kImagesPerPair, kImageFiles);

    // Release hands every image back; a new Init loads a new set.
    CALL(SlotPanelPair, "Release", pair->Release());
    CheckReleasedOnce(host, first, first + kImagesPerPair);
    CALL(SlotPanelPair, "GetChatPanel", chat = pair->GetChatPanel());
    CHECK(chat == nullptr);
    first = host.renderer->loadedCount;
    CALL(SlotPanelPair, "Init", ok = pair->Init(host.renderer, host.sink));
    CHECK_EQ(ok, 1);
    CheckLoadedImages(host, first, kImagesPerPair, kImageFiles);
    CALL(SlotPanelPair, "GetChatPanel", chat = pair->GetChatPanel());
    CALL(SlotPanelPair, "GetPlayerList", list = pair->GetPlayerList());
    if (!CHECK(chat != nullptr && list != nullptr)) return;

    // Each panel's own Release and Init: the chat panel's five badges, the list's one.
    for (const PanelCase& p : kPanelCases) {
        const int releasesBefore = host.renderer->releaseCalls;
        if (p.where == SlotChatPanel)
            CALL(SlotChatPanel, "Release", chat->Release());
        else
            CALL(SlotPlayerList, "Release", list->Release());
        CHECK_EQ(host.renderer->releaseCalls - releasesBefore, p.endImage - p.firstImage);
        CheckReleasedOnce(host, first + p.firstImage, first + p.endImage);
    }
    first = host.renderer->loadedCount;
    CALL(SlotChatPanel, "Init", ok = chat->Init(host.renderer, host.sink));
    CALL(SlotPlayerList, "Init", ok = ok + list->Init(host.renderer, host.sink));
    CHECK_EQ(ok, 2);
    CheckLoadedImages(host, first, kImagesPerPair, kImageFiles);
    CALL(SlotPanelPair, "SetSelfId", pair->SetSelfId(kSelfId));

    PlayList(host, pair, list);
    PlayChat(host, pair, chat);

    // Destroyed through the virtual destructor (flags 1): the images go back, the object is freed.
    void* const object = pair;
    const int freesBefore = ComponentFreesOf(object);
    CALL(SlotPanelPair, "~IPanelPair", delete pair);
    CheckReleasedOnce(host, first, first + kImagesPerPair);
    CHECK_EQ(ComponentFreesOf(object) - freesBefore, 1);
}

// A new pair, initialised with the host's renderer and sink; first receives the index of its first
// image.
IPanelPair* InitialisedPair(Host& host, CreateOldMjVAROFunc create, int& first) {
    IPanelPair* pair = Create(create);
    if (!CHECK(pair != nullptr)) return nullptr;
    first = host.renderer->loadedCount;
    int ok = -1;
    CALL(SlotPanelPair, "Init", ok = pair->Init(host.renderer, host.sink));
    CHECK_EQ(ok, 1);
    return pair;
}

// The panels' own destructor slots, called (flags 1) the way the facade destroys them: the chat panel
// after its Release (its destruction does not release), the list without one (its destruction does).
// The facade then holds pointers to destroyed panels, so it is left alone, never used or deleted again.
void DeletePanels(Host& host, CreateOldMjVAROFunc create) {
    int first = 0;
    IPanelPair* pair = InitialisedPair(host, create, first);
    if (!pair) return;
    IChatPanel* chat = nullptr;
    IPlayerList* list = nullptr;
    CALL(SlotPanelPair, "GetChatPanel", chat = pair->GetChatPanel());
    CALL(SlotPanelPair, "GetPlayerList", list = pair->GetPlayerList());
    if (!CHECK(chat != nullptr && list != nullptr)) return;
    const RECT rect = Rect(0, 0, 300, 100);
    CALL(SlotPanelPair, "SetChatRect", pair->SetChatRect(&rect));
    CALL(SlotPanelPair, "AddText", pair->AddText("bye", 3, 0));

    CALL(SlotChatPanel, "Release", chat->Release());
    void* const objects[] = {chat, list}; // in the order of kPanelCases
    for (int i = 0; i < 2; ++i) {
        const PanelCase& p = kPanelCases[i];
        void* const object = objects[i];
        const int freesBefore = ComponentFreesOf(object);
        void* returned = nullptr;
        CALL(p.where, p.destructor, returned = DestructorSlotOf(object, p.slot)(object, 1));
        CHECK(returned == object);
        CheckReleasedOnce(host, first + p.firstImage, first + p.endImage);
        CHECK_EQ(ComponentFreesOf(object) - freesBefore, 1);
    }
}

// The facade's destructor slot called as a plain thiscall slot with flags 0: it destroys (images
// handed back), returns this, and does not free the memory.
void DestroyInPlace(Host& host, CreateOldMjVAROFunc create) {
    int first = 0;
    IPanelPair* pair = InitialisedPair(host, create, first);
    if (!pair) return;
    DestructorSlot slot = DestructorSlotOf(pair, PanelPairDestructorSlot);
    void* returned = nullptr;
    const int freesBefore = ComponentFreesOf(pair);
    MEASURE_STACK(returned = slot(pair, 0));
    CheckStack(__LINE__, "scalar deleting destructor, flags 0");
    CHECK(returned == pair);
    CheckReleasedOnce(host, first, first + kImagesPerPair);
    CHECK_EQ(ComponentFreesOf(pair) - freesBefore, 0);
    // The memory is still the component's allocation on msvcrt.dll's heap: the host returns it.
    if (CHECK(LiveComponentBlockSize(pair) > 0)) free(pair);
}

int Run() {
    Host host;
    host.directoryLength = static_cast<int>(GetModuleFileNameA(nullptr, host.directory, sizeof host.directory));
    while (host.directoryLength > 0 && host.directory[host.directoryLength - 1] != '\\')
        --host.directoryLength;
    host.directory[host.directoryLength] = '\0';

    void* library = LoadLibraryA("roompanels.dll");
    if (!library) {
        Print("cannot load roompanels.dll\n0 passed, 1 failed\n");
        return 1;
    }
    CHECK(WatchModuleHeap(library));
    CreateOldMjVAROFunc create = reinterpret_cast<CreateOldMjVAROFunc>(GetProcAddress(library, "CreateOldMjVARO"));
    if (!CHECK(create != nullptr)) return 1;

    PlaySession(host, create);
    DeletePanels(host, create);
    DestroyInPlace(host, create);
    CHECK(host.renderer->textCalls > 0 && host.renderer->lineCalls > 0 && host.renderer->highlightCalls > 0 &&
          host.renderer->shadeCalls > 0 && host.renderer->imageDraws > 0 && host.sink->calls > 0);
    CHECK(host.swap->calls > 0 && host.listener->chats > 0 && host.listener->shown > 0 && host.listener->notices > 0);
    CheckAllSlotsReached();

    // The texts the host kept outlive the facades and the library; every one but the empty text now
    // holds the host's reference only, and the host frees it on msvcrt.dll's heap.
    CHECK(FreeLibrary(library) != 0);
    int heapBlocks = 0;
    CStringData* empty = nullptr;
    for (int i = 0; i < host.renderer->keptCount; ++i) {
        CStringData* block = host.renderer->kept[i].GetData();
        if (block->nDataLength == 0) {
            empty = block;
            continue;
        }
        ++heapBlocks;
        CHECK_EQ(block->nRefs, 1);
    }
    CHECK(heapBlocks >= 10);
    CHECK(empty != nullptr);
    const long emptyRefs = empty ? empty->nRefs : 0;
    host.renderer->DropKept();
    CHECK_EQ(g_cstringFrees.heapFrees, heapBlocks);
    CHECK_EQ(g_cstringFrees.poolFrees, 0);
    if (empty) CHECK_EQ(empty->nRefs, emptyRefs - 1); // still far from zero: never freed
    if (empty) CHECK(empty->nRefs > 0x10000000L);

    Print("msvc abi host: ");
    PrintInt(PassedChecks());
    Print(" passed, ");
    PrintInt(FailedChecks());
    Print(" failed\n");
    return FailedChecks() == 0 ? 0 : 1;
}

} // namespace

// The program's entry point (no C runtime start-up).
extern "C" void __cdecl HostEntry() { ExitProcess(static_cast<unsigned>(Run())); }
