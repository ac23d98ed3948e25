#include "bench_summary.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench_lines.h"
#include "bench_panels.h"
#include "bench_results.h"
#include "bench_room.h"
#include "bench_scale.h"
#include "bench_texts.h"
#include "chat/chat_panel.h"
#include "richtext/rich_line.h"
#include "support/counting_allocator.h"

namespace {

void Add(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Add(std::string& out, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

double Ns(const std::string& name) {
    const MeasuredRun* run = FindRun(name);
    return run ? run->nsPerIteration : NAN;
}

double Counter(const std::string& name, const char* counter) {
    const MeasuredRun* run = FindRun(name);
    if (!run) return NAN;
    const auto it = run->counters.find(counter);
    return it == run->counters.end() ? NAN : it->second;
}

// Allocations per call of op, over calls calls.
template <class Op> double AllocationsPer(int calls, Op op) {
    const long long before = AllocationsSoFar();
    for (int i = 0; i < calls; ++i)
        op(i);
    return static_cast<double>(AllocationsSoFar() - before) / calls;
}

// Adds the blocks line's runs hold (their texts; link targets are kept in the line) to blocks; the empty text's block
// is left out.
void AddRunBlocks(const CRichLine& line, std::set<const CStringData*>& blocks) {
    for (const RichSegment* run = line.FirstSegment(); run; run = run->next)
        if (!run->text.IsEmpty()) blocks.insert(run->text.GetData());
}

// The text blocks a line's runs hold: one per run text. Each is its own allocation: a host may keep any
// run's text.
int CountTextBlocks(const CRichLine& line) {
    std::set<const CStringData*> blocks;
    AddRunBlocks(line, blocks);
    return static_cast<int>(blocks.size());
}

// The figures the performance goals name, one line each, printed together at the end.
std::string& GoalLines() {
    static std::string lines;
    return lines;
}

// "goal NAME VALUE <= TARGET met" (or "NOT MET"), one line that a script can split on blanks.
void Goal(const char* name, double value, bool atMost, double target) {
    const bool met = atMost ? value <= target : value >= target;
    Add(GoalLines(), "goal %-34s %10.2f %s %8.2f %s\n", name, value, atMost ? "<=" : ">=", target,
        met ? "met" : "NOT-MET");
}

// Growth exponent between the first and the last point: 1 is linear.
double Exponent(double x0, double y0, double x1, double y1) { return std::log(y1 / y0) / std::log(x1 / x0); }

void LineSection(std::string& out) {
    Add(out, "Lines (SetText + Parse + layout; ns per line; flags as the panel uses them):\n");
    Add(out, "  %-8s %5s %5s %9s %9s %8s %12s %13s %8s %10s\n", "line", "bytes", "runs", "ours@40", "ours@300", "floor",
        "ours/floor40", "ours/floor300", "peer", "peer/ours40");
    for (const LineSample& s : LineSamples()) {
        const std::string key = s.key;
        CRichLine line;
        line.SetText(s.markup.c_str());
        line.Parse(s.flags, 40);
        // Each ratio is measured against the batches of the others run between its own.
        const std::string at40 = "Line/compare/" + key + "/w40", at300 = "Line/compare/" + key + "/w300";
        const double ours40 = Counter(at40, "ours_ns");
        const double ours300 = Counter(at300, "ours_ns");
        const double floor = Counter(at40, "floor_ns");
        const double perFloor40 = Counter(at40, "ours_per_floor");
        const double perFloor300 = Counter(at300, "ours_per_floor");
        const double peer = Counter(at40, "peer_ns");
        const double peerPerOurs = Counter(at40, "peer_per_ours");
        Add(out, "  %-8s %5zu %5d %9.1f %9.1f %8.1f %12.1f %13.1f %8.1f %10.2f\n", s.key, s.markup.size(),
            CountRuns(line), ours40, ours300, floor, perFloor40, perFloor300, peer, peerPerOurs);
        static const struct {
            const char* key;
            double floor40, floor300, peer40;
        } goals[] = {{"latin", 12, 10, 8}, {"chinese", 12, 6, 6}, {"system", 16, 14, 10}, {"dense", 35, 35, 7}};
        for (const auto& g : goals) {
            if (key != g.key) continue;
            Goal(("line.ours_per_floor.w40." + key).c_str(), perFloor40, true, g.floor40);
            Goal(("line.ours_per_floor.w300." + key).c_str(), perFloor300, true, g.floor300);
            Goal(("line.peer_per_ours.w40." + key).c_str(), peerPerOurs, false, g.peer40);
        }
    }
    Add(out, "  (floor: copying the bytes and one memchr pass; peer: pango_parse_markup on the same text as\n"
             "   UTF-8 span/u markup, without wrapping or layout; each measured in batches that alternate with\n"
             "   ours, so that a ratio compares the two at the same moments)\n");
}

void LineAllocationSection(std::string& out) {
    Add(out, "Allocations per parsed line (width 40; a line parsed again writes into the blocks of the runs it\n"
             "  replaces where they have room):\n");
    Add(out, "  %-8s %5s %6s %12s %12s %14s %16s\n", "line", "runs", "blocks", "first Parse", "Parse again",
        "SetText+Parse", "after other line");
    const std::vector<LineSample>& samples = LineSamples();
    for (size_t k = 0; k < samples.size(); ++k) {
        const LineSample& s = samples[k];
        const CString text(s.markup.c_str());
        double first = 0;
        {
            CRichLine fresh;
            fresh.SetText(text);
            first = AllocationsPer(1, [&](int) { fresh.Parse(s.flags, 40); });
        }
        CRichLine line;
        line.SetText(text);
        line.Parse(s.flags, 40);
        const double parse = AllocationsPer(100, [&](int) {
            line.SetText(text); // shares the buffer: no allocation
            line.Parse(s.flags, 40);
        });
        const double setAndParse = AllocationsPer(100, [&](int) {
            line.SetText(s.markup.c_str());
            line.Parse(s.flags, 40);
        });
        // A slot of the history taking this line after another one.
        const LineSample& other = samples[(k + 1) % samples.size()];
        long long afterOther = 0;
        for (int i = 0; i < 100; ++i) {
            line.SetText(other.markup.c_str());
            line.Parse(other.flags, 40);
            const long long before = AllocationsSoFar();
            line.SetText(s.markup.c_str());
            line.Parse(s.flags, 40);
            afterOther += AllocationsSoFar() - before;
        }
        const int runs = CountRuns(line);
        const int blocks = CountTextBlocks(line);
        // SetText may add the line's own text, a first parse the pool and its first chunk.
        Add(out, "  %-8s %5d %6d %12.2f %12.2f %14.2f %16.2f   %s\n", s.key, runs, blocks, first, parse, setAndParse,
            static_cast<double>(afterOther) / 100,
            parse <= blocks && setAndParse <= blocks + 1 && first <= blocks + 3 ? "(at most one per text block)"
                                                                                : "(MORE THAN one per text block)");
    }
}

// Adds the blocks line holds (its text, run texts and link targets) to blocks.
void AddBlocks(const CRichLine& line, std::set<const CStringData*>& blocks) {
    if (!line.GetText().IsEmpty()) blocks.insert(line.GetText().GetData());
    AddRunBlocks(line, blocks);
}

// The blocks of every line slot (history and announcements, in use or not), to tell a stored line's new
// blocks from those it reuses.
std::set<const CStringData*> StoredBlocks(CChatPanel& panel) {
    std::set<const CStringData*> blocks;
    for (int i = 0; i < CChatPanel::HistoryCapacity; ++i)
        AddBlocks(panel.HistoryLine(i), blocks);
    for (int i = 0; i < CChatPanel::AnnouncementSlots; ++i)
        AddBlocks(panel.AnnouncementLine(i), blocks);
    return blocks;
}

// The blocks of line that are not in earlier.
int NewBlocks(const CRichLine& line, const std::set<const CStringData*>& earlier) {
    std::set<const CStringData*> blocks;
    AddBlocks(line, blocks);
    int n = 0;
    for (const CStringData* block : blocks)
        if (!earlier.count(block)) ++n;
    return n;
}

void PanelSection(std::string& out) {
    Room& room = TheRoom();

    // Paint: steady frames, then the frame in which both announcements leave.
    room.FillHistory(Room::HistoryCapacity);
    room.TopUpAnnouncements(2);
    HostCallCounts before(room.host);
    const double chatFrame = AllocationsPer(100, [&](int) { room.chat->Paint(room.target); });
    const HostCallCounts chatCalls(room.host);
    double leavingFrame = NAN;
    for (int i = 0; i < 1200 && room.chat->GetAnnouncementCount() == 2; ++i) {
        const long long a = AllocationsSoFar();
        room.chat->Paint(room.target);
        if (room.chat->GetAnnouncementCount() < 2) leavingFrame = static_cast<double>(AllocationsSoFar() - a);
    }
    const double chatPerFrame = static_cast<double>(chatCalls.PaintCalls() - before.PaintCalls()) / 100;
    const double chatText = static_cast<double>(chatCalls.drawText - before.drawText) / 100;
    const double chatImages = static_cast<double>(chatCalls.imageDraw - before.imageDraw) / 100;
    const double chatLines = static_cast<double>(chatCalls.drawLine - before.drawLine) / 100;
    const double chatShade = static_cast<double>(chatCalls.shadeRect - before.shadeRect) / 100;
    const double chatZones = static_cast<double>(chatCalls.addZone - before.addZone) / 100;

    before = HostCallCounts(room.host);
    const double listFrame = AllocationsPer(100, [&](int) { room.list->Paint(room.target); });
    const HostCallCounts listCalls(room.host);
    const double listPerFrame = static_cast<double>(listCalls.PaintCalls() - before.PaintCalls()) / 100;

    Add(out, "Frames:\n");
    Add(out,
        "  chat panel  (128 lines, 2 announcements, 20 rows): %8.1f ns/frame, %5.1f host calls/frame "
        "(text %.0f, image %.0f, underline %.0f, band %.0f, zone %.0f)\n",
        Ns("Frame/chat"), chatPerFrame, chatText, chatImages, chatLines, chatShade, chatZones);
    Add(out, "  player list (200 players, 20 rows, 5 columns):     %8.1f ns/frame, %5.1f host calls/frame\n",
        Ns("Frame/playerlist"), listPerFrame);
    room.FillHistory(Room::HistoryCapacity);
    room.ScrollChatToTop();
    const double scrolledFrame = AllocationsPer(100, [&](int) { room.chat->Paint(room.target); });
    Add(out, "  chat panel scrolled to the top:                    %8.1f ns/frame\n", Ns("Frame/chat/scrolledup"));
    Add(out, "  per visible row: chat %.1f ns, chat scrolled up %.1f ns; player list per row %.1f ns\n",
        Ns("Frame/chat") / Room::VisibleRows, Ns("Frame/chat/scrolledup") / Room::VisibleRows,
        Ns("Frame/playerlist") / Room::VisibleRows);
    Add(out, "Allocations per Paint frame: chat panel %.2f %s, scrolled up %.2f %s, player list %.2f %s\n", chatFrame,
        chatFrame == 0 ? "(ok)" : "(MUST BE 0)", scrolledFrame, scrolledFrame == 0 ? "(ok)" : "(MUST BE 0)", listFrame,
        listFrame == 0 ? "(ok)" : "(MUST BE 0)");
    Add(out, "  (the paint in which the announcements leave and a line moves to the front: %.0f allocations)\n",
        leavingFrame);
    Goal("paint.allocations.chat", chatFrame, true, 0);
    Goal("paint.allocations.chat_scrolled_up", scrolledFrame, true, 0);
    Goal("paint.allocations.chat_announcements_leave", leavingFrame, true, 0);
    Goal("paint.allocations.list", listFrame, true, 0);
    Goal("frame.chat.ns_per_visible_row", Ns("Frame/chat") / Room::VisibleRows, true, 20);
    Goal("frame.list.ns_per_row", Ns("Frame/playerlist") / Room::VisibleRows, true, 35);

    // Stores.
    room.FillHistory(Room::HistoryCapacity);
    std::vector<ChatMessage> history;
    for (int i = 0; i < 4; ++i)
        history.push_back(Room::HistoryMessage(i));
    const double perHistoryLine = AllocationsPer(256, [&](int i) { room.chat->AddMessage(&history[i & 3]); });
    const ChatMessage announcements[2] = {Room::AnnouncementMessage(0), Room::AnnouncementMessage(1)};
    room.TopUpAnnouncements(2);
    const double perAnnouncement = AllocationsPer(100, [&](int i) { room.chat->AddMessage(&announcements[i & 1]); });
    Add(out,
        "Stores: AddHistoryLine %.1f ns (%.2f allocations), AddAnnouncement (capacity 2) %.1f ns "
        "(%.2f allocations)\n",
        Ns("Store/AddHistoryLine"), perHistoryLine, Ns("Store/AddAnnouncement"), perAnnouncement);

    // Packets.
    struct Kind {
        const char* name;
        const char* bench;
        std::vector<std::vector<unsigned char>> packets;
    };
    std::vector<Kind> kinds = {{"flood", "Packet/flood", FloodPackets(1000)},
                               {"userchat", "Packet/userchat", PacketsOfKind(0, 200)},
                               {"system", "Packet/system", PacketsOfKind(1, 200)},
                               {"broadcast", "Packet/broadcast", PacketsOfKind(2, 200)}};
    Add(out, "Packets (HandlePacket through the public interface; beyond: allocations other than the new\n"
             "  blocks of the stored line, its text and its run texts and link targets; a block at an address a\n"
             "  stored line held before counts as not new, so beyond is never too low):\n");
    CChatPanel& panel = *static_cast<CChatPanel*>(room.chat);
    for (const Kind& k : kinds) {
        room.FillHistory(Room::HistoryCapacity);
        room.TopUpAnnouncements(2);
        long long allocations = 0;
        long long lineBlocks = 0;
        for (size_t i = 0; i < k.packets.size(); ++i) {
            const std::vector<unsigned char>& p = k.packets[i];
            const int historyBefore = panel.GetHistoryCount();
            const std::set<const CStringData*> earlier = StoredBlocks(panel);
            const long long allocationsBefore = AllocationsSoFar();
            room.chat->HandlePacket(static_cast<int>(p.size()), p.data());
            allocations += AllocationsSoFar() - allocationsBefore;
            // A broadcast stores an announcement (the newest), the other kinds a history line.
            const bool toHistory = panel.GetHistoryCount() != historyBefore;
            const CRichLine& stored = toHistory ? panel.HistoryLine(panel.GetHistoryCount() - 1)
                                                : panel.AnnouncementLine(panel.GetAnnouncementCount() - 1);
            lineBlocks += NewBlocks(stored, earlier);
        }
        const double n = static_cast<double>(k.packets.size());
        const double ns = Ns(k.bench);
        Add(out, "  %-10s %8.1f ns/packet %12.0f packets/s  %5.2f allocations/packet, %5.2f beyond the line's\n",
            k.name, ns, 1e9 / ns, static_cast<double>(allocations) / n,
            static_cast<double>(allocations - lineBlocks) / n);
        Goal((std::string("packet.allocations_beyond_line.") + k.name).c_str(),
             static_cast<double>(allocations - lineBlocks) / n, true, 1);
    }
    Add(out, "  (flood: of every 10 packets 7 user chat from 50 users, 2 system messages, 1 broadcast)\n");

    Add(out, "Scrolling (128 lines, %.0f steps each way): ScrollUp/ScrollDown %.1f ns/step, SetThumbPos %.1f ns/call\n",
        Counter("Scroll/updown", "steps"), Ns("Scroll/updown") / (2 * Counter("Scroll/updown", "steps")),
        Ns("Scroll/thumb") / 802);
}

void GrowthSection(std::string& out) {
    Add(out, "Growth: parse cost against line length (flags 7, width 40):\n");
    Add(out, "  %6s %10s %8s\n", "bytes", "ns/line", "ns/byte");
    double firstBytes = 0, firstNs = 0, lastBytes = 0, lastNs = 0;
    for (int i = 0; i < GrowthLengthCount; ++i) {
        const double bytes = static_cast<double>(GrowthText(GrowthLengths[i]).size());
        const double ns = Ns("Growth/parse/" + std::to_string(GrowthLengths[i]));
        Add(out, "  %6.0f %10.1f %8.2f\n", bytes, ns, ns / bytes);
        if (i == 0) firstBytes = bytes, firstNs = ns;
        lastBytes = bytes, lastNs = ns;
    }
    Add(out, "  growth exponent %.2f (1 = linear)\n", Exponent(firstBytes, firstNs, lastBytes, lastNs));

    Add(out, "Growth: scroll cost against history size (one ScrollUp or ScrollDown step):\n");
    Add(out, "  %6s %6s %10s %12s\n", "lines", "rows", "ns/step", "ns/step/line");
    double firstLines = 0, firstStep = 0, lastLines = 0, lastStep = 0;
    for (int i = 0; i < GrowthHistoryCount; ++i) {
        const int lines = GrowthHistories[i];
        const double step = Counter("Growth/scroll", ("ns_per_step_" + std::to_string(lines)).c_str());
        Add(out, "  %6d %6d %10.1f %12.3f\n", lines, Room::HistoryRows(lines), step, step / lines);
        if (i == 0) firstLines = lines, firstStep = step;
        lastLines = lines, lastStep = step;
    }
    const double scrollExponent = Exponent(firstLines, firstStep, lastLines, lastStep);
    Add(out, "  growth exponent %.2f (0 = independent of the history size)\n", scrollExponent);
    Goal("scroll.step.growth_exponent", scrollExponent, true, 0.2);
}

void ScaleSection(std::string& out) {
    Add(out, "Growth: list paint at the bottom against the players listed (20 rows):\n");
    Add(out, "  %8s %12s\n", "players", "ns/frame");
    for (int players : RoomSizes)
        Add(out, "  %8d %12.1f\n", players, Ns("Frame/playerlist/bottom/" + std::to_string(players)));
    const double listExponent = Exponent(RoomSizes[0], Ns("Frame/playerlist/bottom/" + std::to_string(RoomSizes[0])),
                                         RoomSizes[RoomSizeCount - 1],
                                         Ns("Frame/playerlist/bottom/" + std::to_string(RoomSizes[RoomSizeCount - 1])));
    Add(out, "  growth exponent %.2f\n", listExponent);
    Add(out, "User chat packets with 50 / 2000 users known (senders spread over all): %.1f / %.1f ns/packet\n",
        Ns("Packet/userchat/users/50"), Ns("Packet/userchat/users/2000"));
    Add(out, "Growth: filling a room of N players (UpdateUser of each):\n");
    Add(out, "  %8s %12s %12s\n", "players", "us/room", "ns/player");
    for (int players : RoomSizes) {
        const double ns = Ns("Room/fill/" + std::to_string(players));
        Add(out, "  %8d %12.1f %12.1f\n", players, ns / 1000, ns / players);
    }
    const double fillExponent =
        Exponent(RoomSizes[0], Ns("Room/fill/" + std::to_string(RoomSizes[0])), RoomSizes[RoomSizeCount - 1],
                 Ns("Room/fill/" + std::to_string(RoomSizes[RoomSizeCount - 1])));
    Add(out, "  growth exponent %.2f (1 = linear)\n", fillExponent);
    Goal("room.fill.growth_exponent", fillExponent, true, 1.1);
    Add(out, "Growth: removing all N players of a list in a random order (RemovePlayer of each):\n");
    Add(out, "  %8s %12s %12s %16s\n", "players", "us/list", "ns/player", "one hidden, us");
    for (int players : RemovalSizes) {
        const std::string size = std::to_string(players);
        const double ns = Ns("List/remove/" + size);
        Add(out, "  %8d %12.1f %12.1f %16.1f\n", players, ns / 1000, ns / players,
            Ns("List/remove/hidden/" + size) / 1000);
    }
    const int fewest = RemovalSizes[0], most = RemovalSizes[RemovalSizeCount - 1];
    const double removeExponent =
        Exponent(fewest, Ns("List/remove/" + std::to_string(fewest)), most, Ns("List/remove/" + std::to_string(most)));
    Add(out, "  growth exponent %.2f (1 = linear; 2 when each removal moves the records behind it)\n", removeExponent);
}

} // namespace

std::string BuildSummary(const std::string& processors) {
    std::string out;
    GoalLines().clear();
    const int repetitions = RepetitionsOf("Frame/chat");
    Add(out, "\n== roompanels benchmark summary (figures: medians of %d repetition%s) ==\n", repetitions,
        repetitions == 1 ? "" : "s");
    Add(out, "machine: %u cores (std::thread::hardware_concurrency)\n", std::thread::hardware_concurrency());
    if (!processors.empty()) Add(out, "processors: %s\n", processors.c_str());
    LineSection(out);
    LineAllocationSection(out);
    PanelSection(out);
    GrowthSection(out);
    ScaleSection(out);
    Add(out, "Goals (one per line: goal NAME VALUE OP TARGET met|NOT-MET):\n");
    out += GoalLines();
    return out;
}
