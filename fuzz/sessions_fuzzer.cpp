// Sessions: a byte stream read as a sequence of facade, chat panel and player list calls with their
// arguments: records of arbitrary bytes, rectangles of any sign and size, pointer events, AddText
// with lengths that lie, OpenLink with made-up payloads, SetThumbPos on any track, capacity changes,
// Clear, Release and second Inits, on either level. After every call the chat panel's invariants
// hold (counts within their stores, visibleRows equal to the rows the announcements leave), the
// list reports only players it holds, every image is handed back by the end, and every opened link
// is a web address. The reference model checks every parse of every line the chat panel holds and
// what every paint draws.
//
// Reach beyond single calls: host callbacks that call back into the component (any operation, Release
// and Clear included, from the renderer's DrawText, the images' Draw, the sink, the rectangles, the
// listener, the swap handler and LoadImage), a second live facade with a host of its own or the same
// host, images shared between loads, and the 128-line start-over of the history. Releasing one facade
// never changes what the other draws (the second facade's host is destroyed with it);
// ROOMPANELS_FUZZ_TWO_FACADES=loose checks two facades for memory safety only.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chat/chat_panel.h"
#include "chat_checks.h"
#include "common/module_directory.h"
#include "fuzz_host.h"
#include "model_checks.h"
#include "roompanels/roompanels.h"

namespace {

struct Session;

// Swaps nothing itself: checks the two records and, as a host may, changes the list from inside.
class SwapHandler : public ISwapHandler {
public:
    void OnSwap(PlayerInfo* own, PlayerInfo* target) override;
    Session* session = nullptr;
    int action = 0;
    int calls = 0;
    int lastTargetId = 0;
};

class Listener : public IChatListener {
public:
    void OnUserChat(int, const char* text) override {
        FUZZ_CHECK(text && std::strlen(text) < CChatPanel::UserChatBudget, "user chat text too long");
        if (host) host->Hook(CallListener);
    }
    void OnUserChatShown(int) override {
        if (host) host->Hook(CallListener);
    }
    void OnSystemNotice(const char* text) override {
        FUZZ_CHECK(text && std::strlen(text) < CChatPanel::TextBudget, "notice too long");
        if (host) host->Hook(CallListener);
    }
    FuzzHost* host = nullptr;
};

bool strictFacades = true; // false with ROOMPANELS_FUZZ_TWO_FACADES=loose
bool traceSteps = false;   // ROOMPANELS_FUZZ_TRACE: each step's operation on stderr

struct Session {
    FuzzHost host;
    IPanelPair* pair = nullptr;
    ChatChecker checker;
    LinkLedger ledger;
    CChatPanel* checkedPanel = nullptr;
    std::set<int> players; // ids the list should hold
    int selfId = 0;
    int zoneBase = 0; // the list's, as last set
    bool swapHandlerSet = false;
    SwapHandler swap;
    Listener listener;
    PaintOracle paintOracle;
    LineOracle lineOracle;
    bool chatReleased = false; // the chat panel's own Release: it draws nothing the model knows of
    // A callback armed to call back into the component: the next one from reentryWhere does
    // reentryAction, once.
    int reentryAction = -1;
    int reentryWhere = 0;
    int reentryDepth = 0;
    bool reentered = false;
    // A second facade, with a host of its own (secondHost) or this one.
    IPanelPair* second = nullptr;
    std::unique_ptr<FuzzHost> secondHost;
    bool secondEver = false;
    int callTarget = 0; // the drawing target of calls made outside Paint
    // What the list shows of a player: the last record given for its id (an update copies every field
    // the columns read), and the enabled columns.
    std::map<int, PlayerInfo> lastRecord;
    unsigned columns = 0;
    long long listRows = 0; // the list's rectangle in rows, as last set through the facade
    void ListRect(const RECT& r) { listRows = (static_cast<long long>(r.bottom) - r.top) / 20; }
    void Remember(const PlayerInfo& p) {
        if (p.id != 0) lastRecord[p.id] = p;
    }
    void Column(int key, int enable) {
        const bool known = key == 1 || key == 2 || key == 4 || key == 8 || key == 16;
        if (enable != 0 && known)
            columns |= static_cast<unsigned>(key);
        else
            columns &= ~static_cast<unsigned>(key);
    }
    // A paint of the list draws, row by row, the enabled columns of the player that row shows.
    void CheckListPaint(IPlayerList& list) {
        std::vector<std::string> expected; // "\x01" stands for the rank title, whatever it is
        int vipRows = 0, rows = 0;
        for (int row = 0; row < 64; ++row) {
            const int id = list.GetPlayerIdAt(row);
            if (id == 0) break;
            ++rows;
            const auto known = lastRecord.find(id);
            FUZZ_CHECK(known != lastRecord.end(), "row %d shows player %d, never given", row, id);
            const PlayerInfo& p = known->second;
            size_t n = 0;
            while (n < sizeof p.name && p.name[n] != 0)
                ++n;
            const std::string name(p.name, n);
            if ((columns & 1) && (p.flags & 0x80)) ++vipRows;
            if (columns & 2) expected.push_back(ref::Cut(name, 12) > 0 ? ref::CutText(name, 12) : name);
            if (columns & 4) expected.push_back(std::to_string(p.extraNumber));
            if (columns & 8) expected.push_back(std::to_string(p.score));
            if (columns & 16) expected.push_back("\x01");
        }
        bool same = expected.size() == host.texts.size();
        for (size_t i = 0; same && i < expected.size(); ++i)
            same = expected[i] == "\x01" || expected[i] == host.texts[i];
        FUZZ_CHECK(same, "the list drew %zu texts ('%.30s' first), the model %zu ('%.30s' first) for %d rows",
                   host.texts.size(), host.texts.empty() ? "" : host.texts[0].c_str(), expected.size(),
                   expected.empty() ? "" : expected[0].c_str(), rows);
        // The badge goes to VIP players only (none at all when it could not be loaded).
        FUZZ_CHECK(host.imageDraws == vipRows || host.imageDraws == 0, "the list drew %d badges for %d VIP rows",
                   host.imageDraws, vipRows);
        FUZZ_CHECK(static_cast<int>(host.zones.size()) == rows, "the list gave %zu zones for %d rows",
                   host.zones.size(), rows);
    }

    // Until facades keep their own drawing context, the first facade may draw to the second's host.
    void ExpectTarget(void* target) {
        host.expectedTarget = target;
        if (secondHost) secondHost->expectedTarget = target;
    }
    CChatPanel* Chat() { return pair ? static_cast<CChatPanel*>(pair->GetChatPanel()) : nullptr; }
    IPlayerList* List() { return pair ? pair->GetPlayerList() : nullptr; }
    void Resync() {
        checkedPanel = Chat();
        if (checkedPanel) checker.Resync(*checkedPanel);
    }
    // drawing false leaves what a chat paint drew unchecked (its texts against the paint model, its
    // zones in the ledger).
    void Paint(bool chat, bool drawing = true) {
        host.NewFrame();
        if (secondHost) secondHost->NewFrame();
        int target = 0; // the frame's drawing target: only its address matters
        ExpectTarget(&target);
        if (chat && Chat()) {
            CChatPanel* panel = Chat();
            // The model knows what a panel draws when no callback changes it on the way and only this
            // facade draws to this host (or facades keep their own drawing context).
            const bool modelled = reentryAction < 0 && !chatReleased && (!secondEver || strictFacades);
            if (modelled) paintOracle.Before(*panel, drawing);
            reentered = false;
            host.recordTexts = drawing; // copying every text is most of an unchecked paint's cost
            panel->Paint(&target);
            host.recordTexts = true;
            if (Chat() == panel && !reentered) {
                if (modelled) paintOracle.After(*panel, host);
                if (modelled && secondHost)
                    FUZZ_CHECK(secondHost->texts.empty() && secondHost->zones.empty(),
                               "the first facade drew %zu texts to the second facade's host", secondHost->texts.size());
                if (drawing) ledger.Record(*panel, host.zones);
            }
        }
        if (!chat && List()) {
            IPlayerList* list = List();
            const bool modelled = reentryAction < 0 && list->IsActive();
            reentered = false;
            list->Paint(&target);
            if (modelled && !reentered && List() == list) CheckListPaint(*list);
        }
        ExpectTarget(nullptr); // the target ends with the frame
    }
    void Check() {
        CChatPanel* chat = Chat();
        if (chat != checkedPanel) Resync(); // a new panel after Init
        if (chat) {
            checker.Check(*chat);
            lineOracle.Check(*chat, {}, false);
        }
        if (IPlayerList* list = List()) {
            for (int row = -1; row <= 8; ++row) {
                const int id = list->GetPlayerIdAt(row);
                FUZZ_CHECK(id == 0 || players.count(id), "row %d shows id %d, which the list does not hold", row, id);
            }
        }
    }
};

void SwapHandler::OnSwap(PlayerInfo* own, PlayerInfo* target) {
    FUZZ_CHECK(own && target, "OnSwap without both records");
    ++calls;
    lastTargetId = target->id;
    FUZZ_CHECK(own->id == session->selfId, "OnSwap own id %d, self %d", own->id, session->selfId);
    FUZZ_CHECK(session->players.count(target->id), "OnSwap target %d not held", target->id);
    session->host.Hook(CallSwap);
    IPlayerList* list = session->List();
    if (!list) return;
    switch (action % 4) {
    case 1:
        session->players.erase(target->id);
        list->RemovePlayer(target->id); // target is no longer listed, but stays valid until the return
        break;
    case 2: {
        PlayerInfo copy = *own;
        copy.score = copy.score < INT_MAX ? copy.score + 1 : 0; // a score that changes, without overflow
        session->Remember(copy);
        list->UpdatePlayer(&copy);
        break;
    }
    case 3:
        list->Clear(), session->players.clear();
        break;
    default:
        break;
    }
    // The records stay valid until the handler returns, whatever it removed: read both again.
    volatile unsigned ids = static_cast<unsigned>(own->id) ^ static_cast<unsigned>(target->id);
    (void)ids;
}

std::unique_ptr<char[]> HeapText(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// A user chat packet from id.
std::vector<uint8_t> UserChatPacket(int id, const char* text) {
    std::vector<uint8_t> out(11 + std::strlen(text) + 1 + ChatPacketSenderNameSize + 4);
    WriteChatPacket(out.data(), static_cast<int>(out.size()), id, 0x01, 0, 0, text, "someone");
    return out;
}

void ForgetPanels(Session& s) {
    s.players.clear();
    s.zoneBase = 0;
    s.selfId = 0;
    s.swapHandlerSet = false;
    s.checkedPanel = nullptr;
    s.chatReleased = false;
    s.columns = 0; // a later Init makes a list with no column and no rows
    s.listRows = 0;
}

// One operation of the component called from inside a host callback: what a host may do there.
void Reenter(Session& s, int action) {
    IPanelPair* pair = s.pair;
    CChatPanel* chat = s.Chat();
    IPlayerList* list = s.List();
    const int id = 1 + (action >> 4) % 6;
    int& target = s.callTarget;
    switch (action % 16) {
    case 0:
        pair->Release();
        ForgetPanels(s);
        break;
    case 1:
        pair->Clear();
        s.players.clear();
        break;
    case 2:
        if (chat) pair->AddText("again www.re.example /img0104x", 30, action & 0x10);
        break;
    case 3:
        pair->RemoveUser(id);
        if (chat && list) s.players.erase(id);
        break;
    case 4: {
        PlayerInfo p;
        std::memset(&p, 0, sizeof p);
        p.id = id + 6 * ((action >> 7) & 1); // sometimes a new player: the list's sequence grows
        std::memcpy(p.name, "late", 4);
        p.flags = PlayerVip;
        s.Remember(p);
        pair->UpdateUser(&p);
        if (chat && list) s.players.insert(p.id);
        break;
    }
    case 5:
        if (list) list->Clear(), s.players.clear();
        break;
    case 6:
        if (chat) chat->Clear();
        break;
    case 7:
        if (chat) {
            const std::vector<uint8_t> packet = UserChatPacket(id, "hi /<e0001www.x.example>x</e>");
            chat->HandlePacket(static_cast<int>(packet.size()), packet.data());
        }
        break;
    case 8:
        pair->ScrollUp(TargetBoth);
        pair->ScrollDown(TargetBoth);
        break;
    case 9: {
        const RECT r{0, 0, 60 + 6 * id, 20 * id};
        pair->SetChatRect(&r);
        pair->SetListRect(&r);
        if (s.List()) s.ListRect(r);
        break;
    }
    case 10: // a paint inside a callback: its own callbacks do not re-enter again
        s.ExpectTarget(&target);
        if (chat) chat->Paint(&target);
        if (list) list->Paint(&target);
        break;
    case 11:
        for (int i = 0; i < 130 && s.Chat(); ++i)
            pair->AddText("/<e0001www.many.example>line</e>", 32, 0);
        break;
    case 12:
        pair->Init(&s.host, &s.host);
        break;
    case 13:
        if (list) {
            const int32_t payload =
                static_cast<int32_t>(static_cast<uint32_t>(s.zoneBase) + static_cast<uint32_t>((action >> 4) % 7));
            PointerEvent e{PointerSwap, 0, payload};
            list->HandlePointer(&e);
        }
        break;
    case 14:
        pair->SetActive(TargetBoth, action & 0x10);
        break;
    default:
        if (chat) chat->Release(), s.chatReleased = true;
    }
}

void ReentryHook(void* context, FuzzCallback where) {
    Session& s = *static_cast<Session*>(context);
    if (s.reentryAction < 0 || s.reentryDepth > 0 || where != s.reentryWhere) return;
    const int action = s.reentryAction;
    s.reentryAction = -1;
    ++s.reentryDepth;
    s.reentered = true;
    if (traceSteps) std::fprintf(stderr, "  re-entry %d from callback %d\n", action % 16, where);
    Reenter(s, action);
    --s.reentryDepth;
}

// A call into the component whose callbacks may call back in (armed by the caller).
void ReentrantCall(Session& s, FuzzInput& in) {
    CChatPanel* chat = s.Chat();
    IPlayerList* list = s.List();
    int& target = s.callTarget;
    s.ExpectTarget(&target);
    switch (in.Byte() % 6) {
    case 0:
        if (chat) chat->Paint(&target);
        break;
    case 1:
        if (list) list->Paint(&target);
        break;
    case 2:
        if (chat) {
            const std::vector<uint8_t> packet = UserChatPacket(in.Range(1, 6), "hello www.a.example");
            chat->HandlePacket(static_cast<int>(packet.size()), packet.data());
        }
        break;
    case 3:
        if (chat) { // a system message and a notice: OnSystemNotice
            std::vector<uint8_t> packet(64);
            WriteChatPacket(packet.data(), 64, 9, in.Bool() ? 0x50 : 0x00, in.Bool() ? 0 : 1, 0, "notice www.b.example",
                            "");
            chat->HandlePacket(64, packet.data());
        }
        break;
    case 4:
        if (list) {
            // zoneBase + row wrapped to 32 bits, as the list gives its zones
            const int32_t payload =
                static_cast<int32_t>(static_cast<uint32_t>(s.zoneBase) + static_cast<uint32_t>(in.Range(0, 6)));
            PointerEvent e{PointerSwap, 0, payload};
            list->HandlePointer(&e);
        }
        break;
    default:
        if (chat) chat->Init(&s.host, &s.host); // LoadImage
    }
    s.reentryAction = -1;
}

// The second facade: made, fed, painted, released.
void SecondFacade(Session& s, FuzzInput& in) {
    const uint8_t how = in.Byte();
    int& target = s.callTarget;
    s.ExpectTarget(&target);
    switch (how % 4) {
    case 0: {
        if (s.second) break;
        // A host of its own, or the first facade's; with shared images both load the same objects.
        FuzzHost* host = &s.host;
        if (how & 0x10) {
            s.secondHost.reset(new FuzzHost);
            s.secondHost->recordTexts = true;
            s.secondHost->shareImages = s.host.shareImages;
            host = s.secondHost.get();
        }
        s.second = CreateOldMjVARO();
        s.secondEver = true;
        s.second->Init(host, host);
        const RECT r{300, 0, 540, 200};
        s.second->SetChatRect(&r);
        s.second->SetChatPanelId(5);
        s.second->SetActive(TargetBoth, 1);
        break;
    }
    case 1:
        if (s.second) {
            const std::string text = in.Text(100);
            s.second->AddText(text.c_str(), static_cast<int>(text.size()), how & 0x20);
            PlayerInfo p = ReadPlayer(in);
            s.second->UpdateUser(&p);
        }
        break;
    case 2:
        if (s.second) {
            s.second->GetChatPanel() ? s.second->GetChatPanel()->Paint(&target) : void();
            s.second->GetPlayerList() ? s.second->GetPlayerList()->Paint(&target) : void();
        }
        break;
    default:
        if (s.second) {
            s.second->Release();
            DestroyPanelPair(s.second);
            s.second = nullptr;
            if (strictFacades && s.secondHost) {
                FUZZ_CHECK(s.secondHost->LiveImages() == 0, "the second facade kept %zu images",
                           s.secondHost->LiveImages());
                s.secondHost.reset(); // whatever still draws to it is a use after free
            }
        }
    }
}

// One step on the facade: Init, Release, users, rectangles, focus, scrolling, plain lines.
void StepFacade(Session& s, FuzzInput& in, uint8_t op) {
    IPanelPair* pair = s.pair;
    CChatPanel* chat = s.Chat();
    IPlayerList* list = s.List();
    switch (op % 50) {
    case 0: {
        const uint8_t which = in.Byte();
        pair->Init((which & 1) ? &s.host : nullptr, (which & 2) ? &s.host : nullptr);
        // A second Init keeps the panels and what they hold; only new panels start empty.
        if ((which & 3) == 3 && !list) {
            s.players.clear();
            s.selfId = 0;
            s.zoneBase = 0;
            s.swapHandlerSet = false;
        }
        break;
    }
    case 1:
        pair->Release();
        ForgetPanels(s); // a later Init makes new panels
        break;
    case 2: {
        const PlayerInfo p = ReadPlayer(in);
        if (list) s.Remember(p);
        pair->UpdateUser(&p);
        if (chat && list && p.id != 0) s.players.insert(p.id);
        break;
    }
    case 3: {
        const int id = in.Range(-1, 6);
        pair->RemoveUser(id);
        if (chat && list) s.players.erase(id);
        break;
    }
    case 4:
        pair->SetChatPanelId(in.Range(0, 3));
        break;
    case 5: {
        const int listId = in.Range(0, 3);
        const int zoneBase = in.Int();
        pair->SetListIdentity(listId, zoneBase);
        if (list) s.zoneBase = zoneBase;
        break;
    }
    case 6: {
        const RECT r = in.Rect();
        pair->SetChatRect(in.Byte() == 0xFF ? nullptr : &r);
        s.Resync();
        break;
    }
    case 7: {
        const RECT r = in.Rect();
        pair->SetListRect(&r);
        if (list) s.ListRect(r);
        break;
    }
    case 8:
        pair->SetAllowBothActive(in.Int());
        break;
    case 9:
        if (chat && list) pair->SetActive(in.Range(-1, 4), in.Int());
        break;
    case 10:
        if (chat && list) pair->IsActive(in.Range(-1, 4));
        break;
    case 11:
        pair->ScrollUp(in.Range(-1, 4));
        s.Resync();
        break;
    case 12:
        pair->ScrollDown(in.Range(-1, 4));
        s.Resync();
        break;
    case 13:
    case 14: { // AddText with a length that may not match the text
        if (!chat) break;
        const std::string text = in.Text(400);
        const uint8_t how = in.Byte();
        int length = static_cast<int>(text.size());
        if (how & 1) length = in.Int();
        std::unique_ptr<char[]> heap = HeapText(text);
        pair->AddText((how & 0x80) ? nullptr : heap.get(), length, in.Int());
        break;
    }
    case 15: {
        const int id = in.Range(0, 6);
        pair->SetSelfId(id);
        if (list) s.selfId = id;
    } break;
    case 16:
        pair->Clear();
        s.players.clear();
        s.Resync();
        break;
    default:
        break;
    }
}

// One step on the chat panel: messages, packets, the track and thumb, clicks, its own Release and Init.
void StepChat(Session& s, FuzzInput& in, uint8_t op) {
    CChatPanel* chat = s.Chat();
    switch (op % 50) {
    case 17: {
        if (!chat) break;
        ChatMessage m;
        std::memset(&m, 0, sizeof m);
        m.marker = in.Int();
        m.kind = in.Range(-2, 6);
        m.flags = in.Int();
        const std::vector<uint8_t> text = in.Bytes(sizeof m.text); // may hold no terminator
        if (!text.empty()) std::memcpy(m.text, text.data(), text.size());
        chat->AddMessage(in.Byte() == 0xFF ? nullptr : &m);
        break;
    }
    case 18:
    case 19: {
        if (!chat) break;
        const size_t n = in.U16() % 600;
        std::vector<uint8_t> bytes = in.Bytes(n);
        if (bytes.size() > 7 && (op & 0x40)) bytes[5] = 0x01, bytes[6] = 0; // a user chat line, mostly
        int length = static_cast<int>(bytes.size());
        if (op & 0x80) length = in.Range(-2, length);
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[bytes.size() + 1]);
        if (!bytes.empty()) std::memcpy(buffer.get(), bytes.data(), bytes.size());
        chat->HandlePacket(length, bytes.empty() ? nullptr : buffer.get());
        break;
    }
    case 20:
        if (chat) chat->SetAnnouncementCapacity(in.Int());
        break;
    case 21: {
        if (!chat) break;
        const RECT r = in.Rect();
        chat->SetTrackRect(in.Byte() == 0xFF ? nullptr : &r);
        break;
    }
    case 22:
        if (chat) chat->SetThumbPos(in.Int());
        s.Resync();
        break;
    case 23: { // clicks: zones of this and earlier frames (stale ones open nothing), and made-up payloads
        if (!chat) break;
        static const CString foreign("file:///etc/passwd");
        const uint8_t how = in.Byte();
        if (how & 1)
            for (const FuzzZone& z : s.host.zones)
                s.ledger.Click(*chat, z.ownerId, z.payload);
        if (how & 2)
            for (const FuzzZone& z : s.host.oldZones)
                s.ledger.Click(*chat, z.ownerId, z.payload);
        chat->OpenLink(in.Range(0, 3), reinterpret_cast<intptr_t>(&foreign));
        chat->OpenLink(in.Range(0, 3), static_cast<intptr_t>(in.Raw32()));
        break;
    }
    case 24:
    case 25:
        s.Paint(true);
        break;
    case 26: {
        // Up to 1531 paints, enough for announcements to run out; the model checks those that matter.
        const int paints = 1 + in.Byte() * 6;
        for (int i = 0; i < paints; ++i)
            s.Paint(true, DrawingCheckedInBurst(s.Chat(), i, paints));
        break;
    }
    case 27:
        if (chat) chat->SetActive(in.Int());
        break;
    case 28:
        if (chat) (op & 0x40) ? chat->ScrollUp() : chat->ScrollDown();
        s.Resync();
        break;
    case 29: {
        if (!chat) break;
        const RECT r = in.Rect();
        chat->SetRect(in.Byte() == 0xFF ? nullptr : &r);
        RECT out;
        chat->GetRect(&out);
        chat->GetAuxRect(&out);
        FUZZ_CHECK(out.left == 0 && out.top == 0 && out.right == 0 && out.bottom == 0, "aux rect is not zero");
        s.Resync();
        break;
    }
    case 30:
        if (chat) chat->SetListener((op & 0x40) ? nullptr : &s.listener);
        break;
    case 31:
        if (!chat) break;
        if (op & 0x40) {
            chat->RemoveUser(in.Range(-1, 6));
        } else {
            const PlayerInfo p = ReadPlayer(in);
            chat->UpdateUser(&p);
        }
        break;
    case 32: // the chat panel's own Release and Init, while the facade still holds it
        if (!chat) break;
        if (op & 0x40) {
            chat->Release();
            s.chatReleased = true;
        } else if (chat->Init(&s.host, (op & 0x80) ? nullptr : &s.host) == 1) {
            s.chatReleased = false;
        }
        break;
    case 33:
        if (chat) {
            chat->Clear();
            s.Resync();
        }
        break;
    case 34:
        if (chat) chat->SetBanner(in.Int(), "banner"), chat->SetReserved(in.Int()), chat->SetPanelId(in.Range(0, 3));
        break;
    default:
        break;
    }
}

// One step on the player list: players, columns, pointer events, scrolling.
void StepList(Session& s, FuzzInput& in, uint8_t op) {
    IPlayerList* list = s.List();
    switch (op % 50) {
    case 35: {
        if (!list) break;
        const PlayerInfo p = ReadPlayer(in);
        s.Remember(p);
        list->UpdatePlayer(&p);
        if (p.id != 0) s.players.insert(p.id);
        break;
    }
    case 36: {
        if (!list) break;
        const int id = in.Range(-1, 6);
        list->RemovePlayer(id);
        s.players.erase(id);
        break;
    }
    case 37:
        s.Paint(false);
        break;
    case 38: { // pointer events on this frame's zones or anywhere
        if (!list) break;
        PointerEvent e;
        e.kind = in.Range(-1, 3);
        e.reserved = in.Int();
        e.payload = (in.Bool() && !s.host.zones.empty())
                        ? static_cast<int32_t>(s.host.zones[in.Byte() % s.host.zones.size()].payload)
                        : in.Int();
        s.swap.action = in.Byte();
        const bool given = in.Byte() != 0xFF;
        // A payload is accepted exactly for a visible row that holds a player: the rows a paint gives a
        // zone, zoneBase + row wrapped to 32 bits.
        const uint32_t row = static_cast<uint32_t>(e.payload) - static_cast<uint32_t>(s.zoneBase);
        const int shown = row <= static_cast<uint32_t>(INT32_MAX) ? list->GetPlayerIdAt(static_cast<int>(row)) : 0;
        const bool accepted = given && (e.kind == PointerSelect || e.kind == PointerSwap) && shown != 0;
        const bool swaps =
            accepted && e.kind == PointerSwap && s.swapHandlerSet && s.selfId != 0 && s.players.count(s.selfId) != 0;
        // The selection before, as a paint shows it.
        const bool painted = list->IsActive() != 0;
        std::vector<int> before;
        if (painted) {
            s.Paint(false);
            before = s.host.highlightTops;
        }
        const int calls = s.swap.calls;
        list->HandlePointer(given ? &e : nullptr);
        FUZZ_CHECK(s.swap.calls - calls == (swaps ? 1 : 0), "payload %d (row %u, player %d): %d swaps", e.payload, row,
                   shown, s.swap.calls - calls);
        if (swaps) FUZZ_CHECK(s.swap.lastTargetId == shown, "swap with %d, row shows %d", s.swap.lastTargetId, shown);
        // The selection after, unless the swap handler changed the list.
        if (painted && s.List() == list && (!swaps || s.swap.action % 4 == 0)) {
            s.Paint(false);
            if (!accepted) {
                FUZZ_CHECK(s.host.highlightTops == before, "a refused payload %d moved the selection", e.payload);
            } else {
                int zoneTop = 0;
                bool zoned = false;
                for (const FuzzZone& z : s.host.zones)
                    if (z.payload == e.payload) zoneTop = z.top, zoned = true;
                FUZZ_CHECK(zoned, "an accepted payload %d has no zone", e.payload);
                const int bandTop = static_cast<int32_t>(static_cast<uint32_t>(zoneTop) - 1u);
                FUZZ_CHECK(s.host.highlightTops.size() == 1 && s.host.highlightTops[0] == bandTop,
                           "the selection of payload %d is not its row's", e.payload);
            }
        }
        break;
    }
    case 39:
        if (!list) break;
        if (op & 0x40) {
            list->ScrollUp();
        } else {
            // A step down that moves the window leaves a whole window of players below its first row.
            const int top = list->GetPlayerIdAt(0);
            list->ScrollDown();
            if (top != 0 && list->GetPlayerIdAt(0) != top && s.listRows >= 1 && s.listRows <= 64)
                for (int row = 0; row < s.listRows; ++row)
                    FUZZ_CHECK(list->GetPlayerIdAt(row) != 0, "after a step down row %d of %lld shows no player", row,
                               s.listRows);
        }
        break;
    case 40:
        if (list) {
            const int key = in.Int(), x = in.Int(), y = in.Int(), enable = in.Int();
            list->SetColumn(key, x, y, enable);
            s.Column(key, enable);
        }
        break;
    case 41:
        if (!list) break;
        if (op & 0x40) {
            list->Clear();
            s.players.clear();
        } else {
            list->SetActive(in.Int());
        }
        break;
    default:
        break;
    }
}

// One step on callbacks that call back into the component, the history's start-over, paints, the list's own Release and
// Init.
void StepHostAndHistory(Session& s, FuzzInput& in, uint8_t op) {
    IPanelPair* pair = s.pair;
    CChatPanel* chat = s.Chat();
    IPlayerList* list = s.List();
    switch (op % 50) {
    case 42:
        if (list) {
            list->SetSwapHandler((op & 0x40) ? nullptr : &s.swap);
            s.swapHandlerSet = !(op & 0x40);
        }
        break;
    case 44:
    case 45: // a callback that calls back into the component
        s.reentryWhere = in.Byte() % (CallLoadImage + 1);
        s.reentryAction = in.Byte();
        ReentrantCall(s, in);
        s.Resync();
        break;
    case 46:
    case 47:
        SecondFacade(s, in);
        break;
    case 48: { // past a full history: the start-over at the 129th line, zones of the old lines go stale
        if (!chat) break;
        const int lines = 100 + in.Byte() % 60;
        for (int i = 0; i < lines; ++i) {
            char text[128];
            std::snprintf(text, sizeof text, "/<e0001www.l%d.example>l%d</e> www.w%d.example", i, i, i);
            pair->AddText(text, static_cast<int>(std::strlen(text)), 0);
        }
        s.Paint(true);
        break;
    }
    case 49:
        s.Paint(true);
        s.Paint(false);
        break;
    default: // the list's own Release and Init
        if (!list) break;
        if (op & 0x40) {
            list->Release();
            s.players.clear();
        } else {
            list->Init(&s.host, &s.host);
        }
        break;
    }
}

// One step of a session: the input's next byte chooses the operation.
void Step(Session& s, FuzzInput& in) {
    const uint8_t op = in.Byte();
    if (traceSteps) std::fprintf(stderr, "step %d (op %d)\n", op % 50, op);
    const int kind = op % 50;
    if (kind <= 16)
        StepFacade(s, in, op);
    else if (kind <= 34)
        StepChat(s, in, op);
    else if (kind <= 41)
        StepList(s, in, op);
    else
        StepHostAndHistory(s, in, op);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstallShellCapture();
    const char* facades = std::getenv("ROOMPANELS_FUZZ_TWO_FACADES");
    strictFacades = !(facades && std::strcmp(facades, "loose") == 0);
    traceSteps = std::getenv("ROOMPANELS_FUZZ_TRACE") != nullptr;
    // A rank table next to the executable, so that the list's rank column has titles to show.
    const std::string path = std::string(GetModuleDirectory().GetString()) + "rank.ini";
    if (access(path.c_str(), F_OK) != 0) {
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fputs("Ranks=3\nnovice=0\nexpert=1000\n\xb8\xdf\xca\xd6=500\n", f);
            std::fclose(f);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    {
        Session s;
        s.swap.session = &s;
        const uint8_t settings = in.Byte();
        s.host.failLoadMask = settings & 0x3F;
        s.host.shareImages = settings & 0x40;
        s.host.recordTexts = true;
        s.host.hook = &ReentryHook;
        s.host.hookContext = &s;
        s.listener.host = &s.host;
        s.pair = CreateOldMjVARO();
        FUZZ_CHECK(s.pair != nullptr, "factory returned null");
        FUZZ_CHECK(s.pair->Init(&s.host, &s.host) == 1, "Init failed");
        // The host's usual set-up; the steps then change any of it.
        const RECT chatRect{0, 0, 240, 200}, listRect{250, 0, 450, 200};
        s.pair->SetChatRect(&chatRect);
        s.pair->SetListRect(&listRect);
        s.ListRect(listRect);
        s.pair->SetChatPanelId(1);
        s.pair->SetListIdentity(2, 100);
        s.zoneBase = 100;
        s.pair->GetChatPanel()->SetListener(&s.listener);
        s.pair->GetPlayerList()->SetSwapHandler(&s.swap);
        s.swapHandlerSet = true;
        s.pair->GetPlayerList()->SetColumn(ColumnName, 260, 2, 1);
        s.pair->GetPlayerList()->SetColumn(ColumnRankTitle, 360, 2, 1);
        s.columns = ColumnName | ColumnRankTitle;
        s.pair->SetActive(TargetBoth, 1);
        s.Resync();

        int steps = 0;
        while (!in.Empty() && steps++ < 300) {
            Step(s, in);
            if (traceSteps && s.Chat())
                std::fprintf(stderr, "  history %d rows %d first %d visible %d announcements %d\n",
                             s.Chat()->GetHistoryCount(), s.Chat()->TotalRows(), s.Chat()->FirstRow(),
                             s.Chat()->VisibleRows(), s.Chat()->GetAnnouncementCount());
            s.Check();
        }
        if (s.second) {
            s.second->Release();
            DestroyPanelPair(s.second);
        }
        DestroyPanelPair(s.pair);
        FUZZ_CHECK(s.host.LiveImages() == 0, "%zu images not handed back", s.host.LiveImages());
        if (s.secondHost)
            FUZZ_CHECK(s.secondHost->LiveImages() == 0, "%zu images not handed back", s.secondHost->LiveImages());
    }
    return 0;
}
