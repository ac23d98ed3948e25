// Packets: arbitrary bytes and lengths into HandlePacket of a chat panel that knows a few users, with
// paints, scrolls and clicks on the zones it registered (and on stale and made-up ones) in between.
// Every opened link is a web address, the listener hears only what the budgets allow, and the panel's
// invariants hold after every step. Input: a settings byte, then steps, each an opcode and its
// arguments.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chat/chat_panel.h"
#include "chat_checks.h"
#include "fuzz_host.h"
#include "model_checks.h"
#include "reference_model.h"

namespace {

class CheckingListener : public IChatListener {
public:
    explicit CheckingListener(CChatPanel& panel) : panel_(panel) {}
    void OnUserChat(int id, const char* text) override {
        FUZZ_CHECK(text != nullptr, "OnUserChat without text");
        FUZZ_CHECK(std::strlen(text) < CChatPanel::UserChatBudget, "OnUserChat text of %zu bytes", std::strlen(text));
        const ChatUser* user = panel_.FindUser(id);
        FUZZ_CHECK(user != nullptr, "OnUserChat for unknown user %d", id);
        FUZZ_CHECK(user->status != PlayerStatusChatMuted, "OnUserChat for a muted user");
        pendingShown_ = id;
        log.push_back("chat " + std::to_string(id) + " " + text);
    }
    void OnUserChatShown(int id) override {
        FUZZ_CHECK(panel_.FindUser(id) != nullptr, "OnUserChatShown for unknown user %d", id);
        FUZZ_CHECK(pendingShown_ == 0 || pendingShown_ == id, "OnUserChatShown(%d) after OnUserChat(%d)", id,
                   pendingShown_);
        pendingShown_ = 0;
        log.push_back("shown " + std::to_string(id));
    }
    void OnSystemNotice(const char* text) override {
        FUZZ_CHECK(text != nullptr, "OnSystemNotice without text");
        FUZZ_CHECK(std::strlen(text) < CChatPanel::TextBudget, "notice of %zu bytes", std::strlen(text));
        log.push_back(std::string("notice ") + text);
    }
    std::vector<std::string> log; // the calls of the current step

private:
    CChatPanel& panel_;
    int pendingShown_ = 0;
};

PlayerInfo User(int id, int flags, int status, const char* name, bool fillName) {
    PlayerInfo p;
    std::memset(&p, 0, sizeof p);
    p.id = id;
    p.flags = flags;
    p.status = static_cast<uint8_t>(status);
    if (fillName)
        std::memset(p.name, 'N', sizeof p.name); // no terminator inside the field
    else
        std::memcpy(p.name, name, std::strlen(name));
    return p;
}

// Exactly the bytes of the packet in a buffer of their own size.
void SendBytes(CChatPanel& panel, const std::vector<uint8_t>& bytes, int length) {
    if (bytes.empty()) {
        panel.HandlePacket(length, nullptr);
        return;
    }
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[bytes.size()]);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    panel.HandlePacket(length, buffer.get());
}

PaintOracle oracle; // one per input: LLVMFuzzerTestOneInput clears it

// A paint; its drawing (texts against the paint model, zones in the ledger) is checked when drawing is
// true.
void Paint(CChatPanel& panel, FuzzHost& host, LinkLedger& ledger, bool drawing = true) {
    host.NewFrame();
    int target = 0;
    host.expectedTarget = &target;
    oracle.Before(panel, drawing);
    host.recordTexts = drawing; // copying every text is most of an unchecked paint's cost
    panel.Paint(&target);
    host.recordTexts = true;
    oracle.After(panel, host);
    if (drawing) ledger.Record(panel, host.zones);
}

// What the model says a packet or message does, against the stores and the listener's calls.
struct Model {
    std::vector<ref::User> users;
    int selfId = 2;
    int capacity = 2;
    std::vector<int> historyFlags; // per history line in use
    int historyBefore = 0, announcementsBefore = 0;

    void Start(CChatPanel& panel, CheckingListener& listener) {
        historyBefore = panel.GetHistoryCount();
        announcementsBefore = panel.GetAnnouncementCount();
        listener.log.clear();
    }
    void Expect(CChatPanel& panel, CheckingListener& listener, const ref::Outcome& o, const char* what) {
        std::vector<std::string> calls;
        if (o.userChat) calls.push_back("chat " + std::to_string(o.id) + " " + o.userChatText);
        if (o.notice) calls.push_back("notice " + o.noticeText);
        if (o.shown) calls.push_back("shown " + std::to_string(o.id));
        FUZZ_CHECK(listener.log == calls,
                   "%s: the listener heard %zu calls ('%.60s', %zu bytes), the model %zu ('%.60s', %zu bytes)", what,
                   listener.log.size(), listener.log.empty() ? "" : listener.log[0].c_str(),
                   listener.log.empty() ? 0 : listener.log[0].size(), calls.size(),
                   calls.empty() ? "" : calls[0].c_str(), calls.empty() ? 0 : calls[0].size());
        const int history = panel.GetHistoryCount();
        const int announcements = panel.GetAnnouncementCount();
        if (o.store == ref::History) {
            const int expected = historyBefore == CChatPanel::HistoryCapacity ? 1 : historyBefore + 1;
            FUZZ_CHECK(history == expected && announcements == announcementsBefore,
                       "%s: a history line: %d history lines (expected %d), %d announcements (were %d)", what, history,
                       expected, announcements, announcementsBefore);
            const CString& text = panel.HistoryLine(history - 1).GetText();
            FUZZ_CHECK(text == o.line.c_str(), "%s: history line '%.100s', the model '%.100s'", what, text.GetString(),
                       o.line.c_str());
            // A new history line brings the view to the bottom.
            const long long bottom = static_cast<long long>(panel.TotalRows()) - panel.VisibleRows();
            FUZZ_CHECK(panel.FirstRow() == (bottom < 0 ? 0 : bottom), "%s: first row %d after a new line, bottom %lld",
                       what, panel.FirstRow(), bottom);
            historyFlags.resize(static_cast<size_t>(history - 1));
            historyFlags.push_back(o.parseFlags);
        } else if (o.store == ref::Announcement) {
            const int room = capacity < 1 ? 1 : (capacity > 16 ? 16 : capacity);
            const int expected = announcementsBefore >= room ? announcementsBefore : announcementsBefore + 1;
            FUZZ_CHECK(history == historyBefore && announcements == expected,
                       "%s: an announcement: %d announcements (expected %d), %d history lines (were %d)", what,
                       announcements, expected, history, historyBefore);
            const CString& text = panel.AnnouncementLine(announcements - 1).GetText();
            FUZZ_CHECK(text == o.line.c_str(), "%s: announcement '%.100s', the model '%.100s'", what, text.GetString(),
                       o.line.c_str());
            FUZZ_CHECK(panel.AnnouncementTimer(announcements - 1) == 1200, "%s: a new announcement has %d paints", what,
                       panel.AnnouncementTimer(announcements - 1));
        } else {
            FUZZ_CHECK(history == historyBefore && announcements == announcementsBefore,
                       "%s: stored nothing in the model, but %d/%d history lines, %d/%d announcements", what, history,
                       historyBefore, announcements, announcementsBefore);
        }
    }
};

// The same, with the model's expectation checked.
void SendChecked(CChatPanel& panel, CheckingListener& listener, Model& model, const std::vector<uint8_t>& bytes,
                 int length) {
    model.Start(panel, listener);
    SendBytes(panel, bytes, length);
    const ref::Outcome o = bytes.empty() || length <= 0
                               ? ref::Outcome()
                               : ref::Packet(bytes.data(), length, model.users, model.selfId, true);
    model.Expect(panel, listener, o, "packet");
}

void SendMessage(CChatPanel& panel, CheckingListener& listener, Model& model, const ChatMessage& m) {
    model.Start(panel, listener);
    panel.AddMessage(&m);
    size_t n = 0;
    while (n < sizeof m.text && m.text[n] != 0)
        ++n;
    model.Expect(panel, listener, ref::Message(m.kind, m.flags, std::string(m.text, n)), "message");
}

void Click(CChatPanel& panel, FuzzHost& host, LinkLedger& ledger, FuzzInput& in) {
    const uint8_t which = in.Byte();
    const int opened = OpenedLinkCount();
    switch (which % 4) {
    case 0:
        for (const FuzzZone& z : host.zones)
            ledger.Click(panel, z.ownerId, z.payload);
        break;
    case 1: // earlier frames': stale once their line was parsed again or left the history
        for (const FuzzZone& z : host.oldZones)
            ledger.Click(panel, z.ownerId, z.payload);
        break;
    case 2: {
        // Made-up payloads: a foreign string, addresses near real ones, plain numbers.
        static const CString foreign("javascript:alert(1)");
        panel.OpenLink(7, reinterpret_cast<intptr_t>(&foreign));
        const intptr_t base = host.zones.empty() ? 0 : host.zones.front().payload;
        panel.OpenLink(7, base + 1);
        panel.OpenLink(7, base - static_cast<intptr_t>(sizeof(CString)));
        panel.OpenLink(7, static_cast<intptr_t>(in.Raw32()));
        panel.OpenLink(in.Int(), base);
        break;
    }
    default:
        // Straight after a paint every zone is current: a click on one opens its link.
        Paint(panel, host, ledger);
        if (!host.zones.empty()) {
            const FuzzZone& z = host.zones[in.Byte() % host.zones.size()];
            ledger.Click(panel, z.ownerId, z.payload);
            FUZZ_CHECK(z.ownerId != 7 || OpenedLinkCount() == opened + 1, "a current link zone opened nothing");
        }
    }
}

// A well-formed packet of a chosen kind, so that every kind is reached quickly.
std::vector<uint8_t> BuildPacket(FuzzInput& in) {
    static const int senders[] = {1, 2, 3, 4, 5, 9, GlobalAdminSenderId, 0};
    const int sender = senders[in.Byte() % 8];
    static const uint8_t chatFlags[] = {0x01, 0x50, 0x40, 0x41, 0x00, 0x11, 0xFF, 0x51};
    const uint8_t flags = chatFlags[in.Byte() % 8];
    const uint8_t mode = in.Byte();
    const std::string text = in.Text(300);
    const std::string name = in.Text(30);
    std::vector<uint8_t> out(11 + text.size() + 1 + 21 + 4);
    const int n = WriteChatPacket(out.data(), static_cast<int>(out.size()), sender, flags, mode & 3 ? 0 : 1,
                                  (mode >> 2) & 1, text.c_str(), name.c_str());
    FUZZ_CHECK(n == static_cast<int>(out.size()), "WriteChatPacket wrote %d of %zu", n, out.size());
    // Sometimes cut short: inside the name, inside the text, or before the terminator.
    if (mode & 0x10) out.resize(out.size() - (in.Byte() % out.size()));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstallShellCapture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const uint8_t settings = in.Byte();
    oracle = PaintOracle();
    FuzzHost host;
    host.failLoadMask = settings & 0x1F;
    host.recordTexts = true;
    {
        CChatPanel panel;
        CheckingListener listener(panel);
        ChatChecker checker;
        LinkLedger ledger;
        FUZZ_CHECK(panel.Init(&host, &host) == 1, "Init failed");
        panel.SetPanelId(7);
        RECT rect = (settings & 0x20) ? in.Rect() : RECT{10, 20, 250, 220};
        panel.SetRect(&rect);
        Model model;
        LineOracle lines;
        model.capacity = (settings & 0x40) ? in.Int() : 2;
        panel.SetAnnouncementCapacity(model.capacity);
        RECT kept;
        panel.GetRect(&kept);
        const long long cells = (static_cast<long long>(kept.right) - kept.left) / CChatPanel::CellWidth;
        const bool widthInRange = cells >= 1 && cells <= 300;
        RECT track{100, 100, 12, 300};
        panel.SetTrackRect(&track);
        panel.SetActive(1);
        panel.SetSelfId(2);
        panel.SetListener(&listener);
        checker.Resync(panel);

        const PlayerInfo users[] = {
            User(1, 0, 0, "plain", false),
            User(2, PlayerAdmin, 0, "admin", false),
            User(3, PlayerVip, PlayerStatusChatMuted, "vip", false),
            User(4, PlayerAdmin | PlayerVip, 0, "", true),
            User(0, 0, 0, "nobody", false),
        };
        for (const PlayerInfo& u : users) {
            panel.UpdateUser(&u);
            model.users.push_back(ref::UserFromRecord(&u));
        }

        int steps = 0;
        int paintBudget = 2500; // enough for every announcement to run out once
        while (!in.Empty() && steps++ < 200) {
            const uint8_t op = in.Byte();
            switch (op % 12) {
            case 0:
            case 1: { // raw bytes with their own length, or a length that is shorter or not positive
                const size_t n = in.U16() % 700;
                std::vector<uint8_t> bytes = in.Bytes(n);
                int length = static_cast<int>(bytes.size());
                if (op & 0x10) length = in.Range(-2, length);
                SendChecked(panel, listener, model, bytes, length);
                break;
            }
            case 2:
            case 3: {
                std::vector<uint8_t> bytes = BuildPacket(in);
                SendChecked(panel, listener, model, bytes, static_cast<int>(bytes.size()));
                break;
            }
            case 4:
                Paint(panel, host, ledger);
                break;
            case 5: { // many paints: announcements age and leave
                const int paints = 1 + in.Byte() * 8;
                for (int i = 0; i < paints && paintBudget > 0; ++i, --paintBudget)
                    Paint(panel, host, ledger, DrawingCheckedInBurst(&panel, i, paints));
                break;
            }
            case 6:
                if (op & 0x10)
                    panel.ScrollUp();
                else
                    panel.ScrollDown();
                checker.Resync(panel);
                break;
            case 7: {
                const int y = in.Int();
                int thumb = 0, first = 0;
                ref::Thumb(track.top, track.bottom, panel.TotalRows(), panel.VisibleRows(), y, thumb, first);
                panel.SetThumbPos(y);
                FUZZ_CHECK(panel.ThumbPos() == thumb && panel.FirstRow() == first,
                           "SetThumbPos(%d): thumb %d first row %d, the model %d and %d", y, panel.ThumbPos(),
                           panel.FirstRow(), thumb, first);
                checker.Resync(panel);
                break;
            }
            case 8:
                Click(panel, host, ledger, in);
                break;
            case 9: // Clear: the history starts over in slot 0
                panel.Clear();
                model.historyFlags.clear();
                panel.SetActive(1);
                checker.Resync(panel);
                break;
            case 10: { // lines with links of their own, up to a full history and past it (slots reused)
                const int count = 1 + in.Byte() % 140;
                for (int i = 0; i < count; ++i) {
                    ChatMessage m;
                    std::memset(&m, 0, sizeof m);
                    m.marker = 1;
                    m.kind = MessageSystem;
                    std::snprintf(m.text, sizeof m.text, "www.s%d.example /<e0001t%d>go</e>", i, count);
                    SendMessage(panel, listener, model, m);
                }
                break;
            }
            default: {
                ChatMessage m;
                std::memset(&m, 0, sizeof m);
                m.marker = 1;
                m.kind = in.Range(-1, 5);
                m.flags = in.Byte();
                std::vector<uint8_t> text = in.Bytes(sizeof m.text); // may fill the field without a terminator
                if (!text.empty()) std::memcpy(m.text, text.data(), text.size());
                SendMessage(panel, listener, model, m);
            }
            }
            checker.Check(panel);
            lines.Check(panel, model.historyFlags, widthInRange);
        }
        panel.Release();
        FUZZ_CHECK(host.LiveImages() == 0, "%zu images not handed back", host.LiveImages());
    }
    return 0;
}
