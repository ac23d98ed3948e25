// Re-entry checked by construction: for every operation of the room (a phase) and every host callback
// it makes, at the callback's first and at its last occurrence, every action a host may take from
// there, with a host that clears the image variable in ReleaseImage and with one that does not. Each
// combination runs on a fresh room. Checked: no image is drawn or handed back after it was handed
// back, every image goes back once by the end (the facade destroyed), a panel released or handed its
// images back makes no further host call in the rest of the call it was in, a view at the bottom of
// the history stays there, and nothing crashes (a sanitizer run sees any use after free, its leak
// check any panel kept).
//
// The whole matrix takes well under a second natively and some seconds under memcheck, which runs
// it as it is. ROOMPANELS_MATRIX_FORK=1 (Linux) runs each combination in a child process, so that one that crashes
// is reported as such and the rest still run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "boundary/facade_fixture.h"
#include "chat/chat_panel.h"
#include "platform/platform.h"
#include "playerlist/player_list.h"
#include "support/host_checks.h"

#if defined(__SANITIZE_ADDRESS__)
#define MATRIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MATRIX_ASAN 1
#endif
#endif
#ifndef MATRIX_ASAN
#define MATRIX_ASAN 0
#endif

namespace {

enum Phase {
    PhaseFacadeInit,
    PhaseSecondInit,
    PhaseFacadeRelease,
    PhaseDestroy,
    PhaseChatInit,
    PhaseChatRelease,
    PhaseListInit,
    PhaseListRelease,
    PhaseChatPaint,
    PhaseListPaint,
    PhaseUserChat,
    PhaseSystemMessage,
    PhaseBroadcast,
    PhaseNotice,
    PhaseAddText,
    PhaseSelect,
    PhaseSwap,
    PhaseOpenLink,
    PhaseSetRect,
    PhaseClear,
    PhaseCount
};
const char* const kPhaseNames[PhaseCount] = {
    "facade Init",  "second Init",    "facade Release", "destruction", "chat Init",      "chat Release", "list Init",
    "list Release", "chat Paint",     "list Paint",     "user chat",   "system message", "broadcast",    "notice",
    "AddText",      "pointer select", "pointer swap",   "OpenLink",    "SetRect",        "Clear",
};

enum Callback {
    CbLoadImage,
    CbReleaseImage,
    CbImageDraw,
    CbDrawText,
    CbDrawLine,
    CbHighlightRect,
    CbShadeRect,
    CbAddZone,
    CbUserChat,
    CbUserChatShown,
    CbSystemNotice,
    CbSwap,
    CallbackCount
};
const char* const kCallbackNames[CallbackCount] = {
    "LoadImage", "ReleaseImage", "IHostImage::Draw", "DrawText",        "DrawLine",       "HighlightRect",
    "ShadeRect", "AddZone",      "OnUserChat",       "OnUserChatShown", "OnSystemNotice", "OnSwap",
};

Callback FromHostOp(HostCall::Op op) {
    switch (op) {
    case HostCall::LoadImage:
        return CbLoadImage;
    case HostCall::ReleaseImage:
        return CbReleaseImage;
    case HostCall::DrawText:
        return CbDrawText;
    case HostCall::DrawLine:
        return CbDrawLine;
    case HostCall::HighlightRect:
        return CbHighlightRect;
    case HostCall::ShadeRect:
        return CbShadeRect;
    case HostCall::ImageDraw:
        return CbImageDraw;
    case HostCall::AddZone:
        return CbAddZone;
    }
    return CbDrawText;
}

enum Action {
    ActNone,
    ActDestroy,
    ActFacadeRelease,
    ActFacadeInit,
    ActChatRelease,
    ActChatInit,
    ActListRelease,
    ActListInit,
    ActClear,
    ActSetRect,
    ActRemoveUser,
    ActUpdateUser,
    ActAddLine,
    ActAddAnnouncement,
    ActPaintChat,
    ActPaintList,
    ActionCount
};
const char* const kActionNames[ActionCount] = {
    "nothing",        "destroy the facade",
    "facade Release", "facade Init",
    "chat Release",   "chat Init",
    "list Release",   "list Init",
    "Clear",          "SetRect",
    "RemoveUser",     "UpdateUser",
    "AddText (line)", "AddText (announcement)",
    "paint the chat", "paint the list",
};

const int kChatId = 1;
const int kListId = 2;
const int kZoneBase = 100;
int chatTargetByte, listTargetByte;
void* const kChatTarget = &chatTargetByte;
void* const kListTarget = &listTargetByte;

enum Owner { OwnerNone = -1, OwnerChat = 0, OwnerList = 1 };

struct Plan {
    Phase phase;
    Callback callback;
    int occurrence; // 0-based among the phase's own calls of that kind
    Action action;
    bool clearsVariable;
};

std::string Name(const Plan& p, int occurrences) {
    std::string s = std::string(kPhaseNames[p.phase]) + " / " + kCallbackNames[p.callback] + " ";
    s += p.occurrence == 0 ? "first" : "last";
    if (occurrences == 1) s = s.substr(0, s.size() - 5) + "only";
    s += std::string(" / ") + kActionNames[p.action] + (p.clearsVariable ? " / clearing host" : " / keeping host");
    return s;
}

int openedLinks = 0;
void CountOpen(const char*) { ++openedLinks; }

// One room: a facade over a recording host, four players (one VIP, one administrator), history lines
// with links and badges, an announcement, both panels active, a listener and a swap handler.
class Room {
public:
    explicit Room(const Plan& plan) : plan_(plan), checker_([this](const std::string& what) { Fail(what); }) {
        host_.clearsVariable = plan.clearsVariable;
        // Freed when handed back under AddressSanitizer, which then reports any later use; elsewhere
        // kept until the room goes, so that the checker names a draw of one handed back.
        host_.freeImagesOnRelease = MATRIX_ASAN;
        host_.keepCalls = false;
        host_.onCall = [this](const HostCall& call) {
            if (call.op == HostCall::LoadImage && call.image) loadedImages_.push_back(call.image);
            if (actionDepth_ > 0) NoteRelease(call);
            OnHostCall(call);
        };
        listener_.keepCalls = false;
        listener_.onCall = [this](const ListenerCall& call) {
            static const Callback kinds[] = {CbUserChat, CbUserChatShown, CbSystemNotice};
            OnCallback(kinds[call.op], nullptr, OwnerChat);
        };
        swap_.onCall = [this] { OnCallback(CbSwap, nullptr, OwnerList); };
    }

    // Sets the room up, runs the phase (with the plan's action at its callback), destroys the facade
    // and checks that every image went back.
    void Run() {
        facade_ = CreateOldMjVARO();
        if (plan_.phase == PhaseFacadeInit) {
            RunPhase();
        } else {
            facade_->Init(host_.Renderer(), host_.Sink());
        }
        SetUpRoom();
        if (plan_.phase != PhaseFacadeInit) RunPhase();
        if (facade_) {
            IPanelPair* f = facade_;
            facade_ = nullptr;
            DestroyPanelPair(f);
        }
        checker_.CheckAllHandedBack();
    }

    int counts[CallbackCount] = {};
    std::vector<std::string> failures;
    bool fired = false;
    bool notApplicable = false; // the action cannot be taken there (destroying the facade twice)

private:
    void Fail(const std::string& what) {
        if (failures.size() < 8) failures.push_back(what);
    }

    CChatPanel* Chat() const { return facade_ ? static_cast<CChatPanel*>(facade_->GetChatPanel()) : nullptr; }
    CPlayerList* List() const { return facade_ ? static_cast<CPlayerList*>(facade_->GetPlayerList()) : nullptr; }

    void SetUpRoom() {
        if (!facade_ || !Chat() || !List()) return;
        const RECT chat = MakeRect(0, 20, 240, 120); // five rows
        const RECT list = MakeRect(0, 200, 200, 280);
        facade_->SetChatRect(&chat);
        facade_->SetListRect(&list);
        facade_->SetChatPanelId(kChatId);
        facade_->SetListIdentity(kListId, kZoneBase);
        facade_->SetAllowBothActive(1);
        facade_->SetActive(TargetBoth, 1);
        const PlayerInfo players[] = {MakePlayer(1, "self"), MakePlayer(2, "vip", PlayerVip),
                                      MakePlayer(3, "boss", PlayerAdmin), MakePlayer(4, "plain")};
        for (const PlayerInfo& p : players)
            facade_->UpdateUser(&p);
        facade_->SetSelfId(1);
        for (int key : {ColumnVipBadge, ColumnName, ColumnScore, ColumnRankTitle})
            facade_->GetPlayerList()->SetColumn(key, key * 10, 0, 1);
        facade_->GetChatPanel()->SetListener(&listener_);
        facade_->GetPlayerList()->SetSwapHandler(&swap_);
        for (int i = 0; i < 4; ++i) {
            const ChatMessage system = Message(MessageSystem, "/img0003 news www.example.com/" + std::to_string(i));
            facade_->GetChatPanel()->AddMessage(&system);
            facade_->AddText("/img0004 plain line", 19, 0);
        }
        facade_->AddText("an announcement www.example.net", 31, 1);
        const PointerEvent select = {PointerSelect, 0, kZoneBase + 1};
        facade_->GetPlayerList()->HandlePointer(&select);
        // A link payload for OpenLink, from a frame of the chat panel painted before the phase.
        linkPayload_ = 0;
        collectZones_ = true;
        facade_->GetChatPanel()->Paint(kChatTarget);
        collectZones_ = false;
    }

    void RunPhase() {
        IChatPanel* chat = facade_ ? facade_->GetChatPanel() : nullptr;
        IPlayerList* list = facade_ ? facade_->GetPlayerList() : nullptr;
        const CChatPanel* chatAtStart = static_cast<const CChatPanel*>(chat);
        wasAtBottom_ = chatAtStart && AtBottom(*chatAtStart);
        inPhase_ = true;
        switch (plan_.phase) {
        case PhaseFacadeInit:
        case PhaseSecondInit: {
            // A Release or Init from inside its callbacks is refused: the Init completes.
            const int result = facade_->Init(host_.Renderer(), host_.Sink());
            if (facade_ && (result != 1 || !Chat() || !List()))
                Fail("Init from a callback left the facade without its panels (Init returned " +
                     std::to_string(result) + ")");
            break;
        }
        case PhaseFacadeRelease:
            facade_->Release();
            // An Init from inside its callbacks is refused: nothing is left behind.
            if (facade_ && (Chat() || List())) Fail("the facade holds a panel after its Release");
            break;
        case PhaseDestroy: {
            destroying_ = true;
            DestroyPanelPair(facade_);
            destroying_ = false;
            facade_ = nullptr;
            break;
        }
        // The panels' own Init and Release, called through the pointers the host holds.
        case PhaseChatInit:
            if (chat) chat->Init(host_.Renderer(), host_.Sink());
            break;
        case PhaseChatRelease:
            if (chat) chat->Release();
            break;
        case PhaseListInit:
            if (list) list->Init(host_.Renderer(), host_.Sink());
            break;
        case PhaseListRelease:
            if (list) list->Release();
            break;
        case PhaseChatPaint:
            if (chat) chat->Paint(kChatTarget);
            break;
        case PhaseListPaint:
            if (list) list->Paint(kListTarget);
            break;
        case PhaseUserChat:
            Packet(chat, ::Packet(3, ChatFlagChat, 0, 0, "hello www.example.com"));
            break;
        case PhaseSystemMessage:
            Packet(chat, ::Packet(0, ChatFlagSystem | ChatFlagSystemMessage, 0, 0, "system www.example.com"));
            break;
        case PhaseBroadcast:
            Packet(chat, ::Packet(4, ChatFlagChat, 0, BroadcastFlagBroadcast, "to all", "GM"));
            break;
        case PhaseNotice:
            Packet(chat, ::Packet(0, 0, 1, 0, "a notice"));
            break;
        case PhaseAddText:
            if (facade_) facade_->AddText("one more line", 13, 0);
            break;
        case PhaseSelect:
        case PhaseSwap:
            if (list) {
                const PointerEvent e = {plan_.phase == PhaseSwap ? PointerSwap : PointerSelect, 0, kZoneBase + 2};
                list->HandlePointer(&e);
            }
            break;
        case PhaseOpenLink:
            if (chat) chat->OpenLink(kChatId, linkPayload_);
            break;
        case PhaseSetRect:
            if (facade_) {
                const RECT chatRect = MakeRect(0, 20, 200, 80);
                const RECT listRect = MakeRect(0, 200, 200, 240);
                facade_->SetChatRect(&chatRect);
                facade_->SetListRect(&listRect);
            }
            break;
        case PhaseClear:
            if (facade_) facade_->Clear();
            break;
        case PhaseCount:
            break;
        }
        inPhase_ = false;
        // A view at the bottom of the history stays at the bottom, whatever the callbacks did to the
        // panel that is still there. A new rectangle is the exception: it keeps the first row shown
        // (as far as the rows allow) rather than following the bottom.
        if (plan_.phase != PhaseSetRect && wasAtBottom_ && Chat() == chatAtStart && chatAtStart &&
            !AtBottom(*chatAtStart))
            Fail("a view at the bottom of the history was left scrolled up (first row " +
                 std::to_string(chatAtStart->FirstRow()) + ", " + std::to_string(chatAtStart->VisibleRows()) +
                 " rows shown of " + std::to_string(chatAtStart->TotalRows()) + ")");
    }

    static bool AtBottom(const CChatPanel& chat) {
        return static_cast<long long>(chat.FirstRow()) + chat.VisibleRows() >= chat.TotalRows();
    }

    void Packet(IChatPanel* chat, const std::vector<unsigned char>& packet) {
        if (chat) chat->HandlePacket(static_cast<int>(packet.size()), packet.data());
    }

    void OnHostCall(const HostCall& call) {
        checker_.Check(call);
        if (collectZones_ && call.op == HostCall::AddZone && call.last == kChatId && linkPayload_ == 0)
            linkPayload_ = call.payload;
        OnCallback(FromHostOp(call.op), &call, OwnerOf(call));
    }

    // Which panel made a call, from what the call carries: the target of the paint, the zone's owner
    // id, the address of the variable handed back, a badge path only the chat panel loads.
    int OwnerOf(const HostCall& call) const {
        switch (call.op) {
        case HostCall::DrawText:
        case HostCall::DrawLine:
        case HostCall::HighlightRect:
        case HostCall::ShadeRect:
        case HostCall::ImageDraw:
            return call.target == kChatTarget ? OwnerChat : call.target == kListTarget ? OwnerList : OwnerNone;
        case HostCall::AddZone:
            return call.last == kChatId ? OwnerChat : call.last == kListId ? OwnerList : OwnerNone;
        case HostCall::ReleaseImage: {
            const char* at = reinterpret_cast<const char*>(call.variable);
            const auto inside = [at](const void* object, size_t size) {
                const char* begin = static_cast<const char*>(object);
                return object && at >= begin && at < begin + size;
            };
            if (inside(objects_[OwnerChat], sizeof(CChatPanel))) return OwnerChat;
            if (inside(objects_[OwnerList], sizeof(CPlayerList))) return OwnerList;
            return OwnerNone;
        }
        case HostCall::LoadImage:
            return EndsWith(call.text, "gamevip.tga") ? OwnerNone : OwnerChat; // the list loads gamevip only
        }
        return OwnerNone;
    }

    void OnCallback(Callback kind, const HostCall* call, int owner) {
        if (!inPhase_ || actionDepth_ > 0) return; // the action's own calls are not the phase's
        if (fired) {
            CheckAfterStop(kind, call, owner);
            return;
        }
        const int n = counts[kind]++;
        if (plan_.action == ActNone || kind != plan_.callback || n != plan_.occurrence) return;
        fired = true;
        TakeAction();
    }

    // After a panel was released or handed its images back, the call it was in makes no further host
    // call of it; it may still hand back an image it held then (the one a LoadImage under way returned).
    void CheckAfterStop(Callback kind, const HostCall* call, int owner) {
        if (owner == OwnerNone || !stopped_[owner]) return;
        const char* const who = owner == OwnerChat ? "the chat panel" : "the list";
        // Handing back an empty variable touches no image: every Release does it, also one the facade
        // makes later in the same call of a panel released from a callback.
        if (kind == CbReleaseImage && call && !call->image) return;
        if (kind == CbReleaseImage && call && heldAtStop_.count(call->image)) return;
        // A panel initialised again has handed its images back but is alive: what it tells its
        // listener or swap handler involves no image.
        const bool reinitialised =
            plan_.action == ActFacadeInit || plan_.action == ActChatInit || plan_.action == ActListInit;
        if (reinitialised && kind >= CbUserChat) return;
        Fail(std::string(kCallbackNames[kind]) + " of " + who + " after it was released or handed its images back" +
             (call ? ": " + Describe(*call) : std::string()));
    }

    void TakeAction() {
        objects_[OwnerChat] = Chat();
        objects_[OwnerList] = List();
        const long long releasesBefore[2] = {ReleasesBy(OwnerChat), ReleasesBy(OwnerList)};
        ++actionDepth_;
        Act();
        --actionDepth_;
        for (int owner : {OwnerChat, OwnerList}) {
            if (!objects_[owner]) continue;
            stopped_[owner] =
                ReleasesBy(owner) != releasesBefore[owner] || (plan_.action == ActDestroy && !notApplicable);
        }
        heldAtStop_.clear();
        for (const IHostImage* image : loadedImages_)
            if (checker_.Outstanding(image) > 0) heldAtStop_.insert(image);
    }

    long long ReleasesBy(int owner) const { return imageReleases_[owner]; }

    void Act() {
        IPanelPair* f = facade_;
        IChatPanel* chat = Chat();
        IPlayerList* list = List();
        switch (plan_.action) {
        case ActNone:
        case ActionCount:
            break;
        case ActDestroy:
            if (destroying_) {
                notApplicable = true; // the host is destroying it already
                break;
            }
            if (f) {
                facade_ = nullptr;
                DestroyPanelPair(f);
            }
            break;
        case ActFacadeRelease:
            if (f) f->Release();
            break;
        case ActFacadeInit:
            if (f) f->Init(host_.Renderer(), host_.Sink());
            break;
        case ActChatRelease:
            if (chat) chat->Release();
            break;
        case ActChatInit:
            if (chat) chat->Init(host_.Renderer(), host_.Sink());
            break;
        case ActListRelease:
            if (list) list->Release();
            break;
        case ActListInit:
            if (list) list->Init(host_.Renderer(), host_.Sink());
            break;
        case ActClear:
            if (f) f->Clear();
            break;
        case ActSetRect:
            if (f) {
                const RECT chatRect = MakeRect(0, 20, 300, 160);
                const RECT listRect = MakeRect(0, 200, 200, 260);
                f->SetChatRect(&chatRect);
                f->SetListRect(&listRect);
            }
            break;
        case ActRemoveUser:
            if (f) f->RemoveUser(2);
            break;
        case ActUpdateUser:
            if (f) {
                const PlayerInfo renamed = MakePlayer(2, "renamed", PlayerVip | PlayerAdmin);
                f->UpdateUser(&renamed);
            }
            break;
        case ActAddLine:
            if (f) f->AddText("a line from a callback www.example.com", 38, 0);
            break;
        case ActAddAnnouncement:
            if (f) f->AddText("an announcement from a callback", 31, 1);
            break;
        case ActPaintChat:
            if (chat) chat->Paint(kChatTarget);
            break;
        case ActPaintList:
            if (list) list->Paint(kListTarget);
            break;
        }
    }

    // Counts the images each panel hands back, by the variable's address (inside the action only).
    void NoteRelease(const HostCall& call) {
        if (call.op != HostCall::ReleaseImage || !call.image) return;
        const int owner = OwnerOf(call);
        if (owner != OwnerNone) ++imageReleases_[owner];
    }

    Plan plan_;
    RecordingHost host_;
    RecordingListener listener_;
    RecordingSwapHandler swap_;
    HostChecker checker_;
    IPanelPair* facade_ = nullptr;
    bool inPhase_ = false;
    bool destroying_ = false;
    int actionDepth_ = 0;
    bool collectZones_ = false;
    intptr_t linkPayload_ = 0;
    bool wasAtBottom_ = false;
    const void* objects_[2] = {nullptr, nullptr}; // the panels when the action began
    bool stopped_[2] = {false, false};
    long long imageReleases_[2] = {0, 0};
    std::set<const IHostImage*> heldAtStop_;
    std::vector<const IHostImage*> loadedImages_;
};

struct Outcome {
    std::vector<std::string> failures;
    bool fired = false;
    bool notApplicable = false;
};

Outcome RunOne(const Plan& plan, int* counts = nullptr) {
    Room room(plan);
    room.Run();
    if (counts) std::copy(room.counts, room.counts + CallbackCount, counts);
    return Outcome{room.failures, room.fired, room.notApplicable};
}

#if !defined(_WIN32)
// The same in a child process: a crash or a sanitizer's report becomes a failure of its own.
Outcome RunForked(const Plan& plan) {
    int fds[2];
    if (pipe(fds) != 0) return RunOne(plan);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const Outcome o = RunOne(plan);
        std::string out = std::string(o.fired ? "F" : "-") + (o.notApplicable ? "N" : "-");
        for (const std::string& f : o.failures)
            out += f + '\n';
        if (write(fds[1], out.data(), out.size()) < 0) _exit(3);
        close(fds[1]);
        std::exit(0); // the leak check, if any, runs here
    }
    close(fds[1]);
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        in.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Outcome o;
    o.fired = in.size() >= 2 && in[0] == 'F';
    o.notApplicable = in.size() >= 2 && in[1] == 'N';
    for (size_t at = 2; at < in.size();) {
        const size_t end = in.find('\n', at);
        o.failures.push_back(in.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? in.size() : end + 1;
    }
    if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0))
        o.failures.push_back("crashed or reported by a sanitizer (status " + std::to_string(status) + ")");
    return o;
}
#endif

TEST(ReentryMatrix, EveryActionAtEveryCallbackOfEveryPhase) {
    platform::SetShellOpenerForTesting(&CountOpen);
#if !defined(_WIN32)
    const char* forkEnv = std::getenv("ROOMPANELS_MATRIX_FORK");
    const bool forked = forkEnv && *forkEnv == '1';
#endif
    int combinations = 0, failed = 0, notApplicable = 0;
    std::vector<std::string> quiet; // phases that make no host call
    for (int phase = 0; phase < PhaseCount; ++phase) {
        int counts[CallbackCount] = {};
        {
            const Outcome base = RunOne(Plan{static_cast<Phase>(phase), CbDrawText, 0, ActNone, true}, counts);
            EXPECT_TRUE(base.failures.empty()) << kPhaseNames[phase] << " with no action: " << base.failures[0];
        }
        bool any = false;
        for (int kind = 0; kind < CallbackCount; ++kind) {
            if (counts[kind] == 0) continue;
            any = true;
            std::vector<int> occurrences = {0};
            if (counts[kind] > 1) occurrences.push_back(counts[kind] - 1);
            for (int occurrence : occurrences)
                for (int action = ActNone + 1; action < ActionCount; ++action)
                    for (bool clears : {true, false}) {
                        const Plan plan{static_cast<Phase>(phase), static_cast<Callback>(kind), occurrence,
                                        static_cast<Action>(action), clears};
                        ++combinations;
#if !defined(_WIN32)
                        const Outcome o = forked ? RunForked(plan) : RunOne(plan);
#else
                        const Outcome o = RunOne(plan);
#endif
                        const std::string name = Name(plan, counts[kind]);
                        EXPECT_TRUE(o.fired) << name << ": the callback did not come";
                        if (o.notApplicable) {
                            ++notApplicable;
                            std::printf("[ matrix   ] not applicable: %s\n", name.c_str());
                        }
                        if (o.failures.empty()) continue;
                        ++failed;
                        std::string all;
                        for (const std::string& f : o.failures)
                            all += "\n    " + f;
                        ADD_FAILURE() << name << all;
                    }
        }
        if (!any) quiet.push_back(kPhaseNames[phase]);
    }
    platform::SetShellOpenerForTesting(nullptr);
    std::string quietList;
    for (const std::string& q : quiet)
        quietList += (quietList.empty() ? "" : ", ") + q;
    std::printf("[ matrix   ] %d combinations (%d phases x their callbacks at first and last x %d actions x 2 "
                "hosts), %d failed, %d not applicable; phases without host calls: %s\n",
                combinations, static_cast<int>(PhaseCount), static_cast<int>(ActionCount) - 1, failed, notApplicable,
                quietList.c_str());
    ::testing::Test::RecordProperty("combinations", combinations);
}

} // namespace
