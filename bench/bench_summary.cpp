/*
 * Turns the finished benchmark runs into the text report, with a goal sheet at its end. Times come
 * from stored runs looked up by name, while allocations, host calls and heap bytes are counted
 * here by driving panels again. A section, or a part of one, whose leading run is not there adds
 * nothing to the text. The sections append to one string and put their limits on one shared goal
 * sheet, so BuildSummary clears that sheet first and prints it after the last section.
 */
#include "bench_summary.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench_frame_share.h"
#include "bench_goals.h"
#include "bench_lines.h"
#include "bench_panels.h"
#include "bench_results.h"
#include "bench_room.h"
#include "bench_scale.h"
#include "bench_stream.h"
#include "bench_texts.h"
#include "chat/chat_panel.h"
#include "richtext/rich_line.h"
#include "room_layout.h"
#include "support/counting_allocator.h"

namespace {

// Nanoseconds per iteration of the run called name. A run that was not made gives NAN, which
// passes through the divisions and ratios of the callers, so a gap shows as nan in a table instead
// of as a false zero.
double Ns(const std::string& name) {
    const MeasuredRun* run = FindRun(name);
    return run ? run->nsPerIteration : NAN;
}

// A figure a run recorded beside its time. NAN stands both for a run that was not made and for a
// run without this counter, so a misspelt counter name looks just like a filtered run.
double Counter(const std::string& name, const char* counter) {
    const MeasuredRun* run = FindRun(name);
    if (!run) return NAN;
    const auto it = run->counters.find(counter);
    return it == run->counters.end() ? NAN : it->second;
}

// Allocations per call of op, over calls calls.
template <class Op> double AllocationsPer(int calls, Op op) {
    // Everything op allocates is charged to it, temporaries included, so callers build their
    // inputs beforehand. The mean keeps its fraction: 3 allocations in 100 calls give 0.03, not 0.
    const long long before = AllocationsSoFar();
    for (int i = 0; i < calls; ++i)
        op(i);
    return static_cast<double>(AllocationsSoFar() - before) / calls;
}

// The blocks a parsed line holds beyond its text: one, its runs' records (their texts are made when
// the line is first drawn).
int CountRunBlocks(const CRichLine& line) { return line.RunStorage() ? 1 : 0; }

// The goals of this run, printed together at the end.
GoalSheet& Goals() {
    // Built at the first call and kept for the life of the program, so goals of an earlier summary
    // would still be there if BuildSummary did not clear the sheet.
    static GoalSheet goals;
    return goals;
}

void LineSection(std::string& out) {
    // The first sample's run at width 40 stands for the whole table. A later sample without a run
    // still gets its row, with nan in the timed columns.
    if (!FindRun("Line/compare/" + std::string(LineSamples()[0].key) + "/w40")) return;
    AddLine(out, "Lines (SetText + Parse + layout of one line again and again; flags as the panel uses them):\n");
    AddLine(out, "  %-8s %5s %5s %9s %9s %10s %10s %8s %10s\n", "line", "bytes", "runs", "ns@40", "ns@300",
            "ns/byte@40", "ns/byte@300", "peer", "peer/ours40");
    for (const LineSample& s : LineSamples()) {
        const std::string key = s.key;
        // This parse is not timed. It is here so that CountRuns has a parsed line to count for the
        // runs column.
        CRichLine line;
        line.SetText(s.markup.c_str());
        line.Parse(s.flags, 40);
        const std::string at40 = "Line/compare/" + key + "/w40", at300 = "Line/compare/" + key + "/w300";
        // Our time and the peer's are counters of the same run, so both are read with Counter
        // rather than taken from the run's time per iteration.
        const double ours40 = Counter(at40, "ours_ns");
        const double ours300 = Counter(at300, "ours_ns");
        const double bytes = static_cast<double>(s.markup.size());
        AddLine(out, "  %-8s %5zu %5d %9.1f %9.1f %10.2f %10.2f %8.1f %10.2f\n", s.key, s.markup.size(),
                CountRuns(line), ours40, ours300, ours40 / bytes, ours300 / bytes, Counter(at40, "peer_ns"),
                Counter(at40, "peer_per_ours"));
    }
    AddLine(out, "  (peer, for information: pango_parse_markup on the same text as UTF-8 span/u markup, without\n"
                 "   wrapping or layout, in batches that alternate with ours; instructions per byte: the\n"
                 "   instruction counting harness, scripts/instructions.sh)\n");
}

void LineAllocationSection(std::string& out) {
    if (!FindRun("Line/compare/" + std::string(LineSamples()[0].key) + "/w40")) return;
    AddLine(out, "Allocations per parsed line (width 40; a line parsed again puts its runs into the block it gives\n"
                 "  back when their sizes round alike; texts are made when the line is drawn):\n");
    AddLine(out, "  %-8s %5s %6s %12s %12s %14s %16s\n", "line", "runs", "blocks", "first Parse", "Parse again",
            "SetText+Parse", "after other line");
    const std::vector<LineSample>& samples = LineSamples();
    for (size_t k = 0; k < samples.size(); ++k) {
        const LineSample& s = samples[k];
        // Built before any counting starts, so that making this string is not charged to the
        // parses below.
        const CString text(s.markup.c_str());
        double first = 0;
        {
            // A new line that has never been parsed. Its text is set outside the count, so first
            // holds the cost of Parse alone, and the scope ends the line before the next one is
            // measured.
            CRichLine fresh;
            fresh.SetText(text);
            first = AllocationsPer(1, [&](int) { fresh.Parse(s.flags, 40); });
        }
        // Parsed once before the count, so that the hundred parses below start with a line that
        // already holds a runs' block of the same content.
        CRichLine line;
        line.SetText(text);
        line.Parse(s.flags, 40);
        const double parse = AllocationsPer(100, [&](int) {
            line.SetText(text); // shares the buffer: no allocation
            line.Parse(s.flags, 40);
        });
        const double setAndParse = AllocationsPer(100, [&](int) {
            // Set from plain characters, unlike the loop above, so the line has to make its own
            // text again and that cost is part of the figure.
            line.SetText(s.markup.c_str());
            line.Parse(s.flags, 40);
        });
        // A slot of the history taking this line after another one.
        const LineSample& other = samples[(k + 1) % samples.size()];
        // Counted by hand because AllocationsPer would charge the whole loop body. Storing the
        // other line is only the set-up, and the count begins after it.
        long long afterOther = 0;
        for (int i = 0; i < 100; ++i) {
            line.SetText(other.markup.c_str());
            line.Parse(other.flags, 40);
            const long long before = AllocationsSoFar();
            line.SetText(s.markup.c_str());
            line.Parse(s.flags, 40);
            afterOther += AllocationsSoFar() - before;
        }
        // The last thing the loop above did was to parse s, so line holds the sample of this row
        // again and its runs and blocks can be counted.
        const int runs = CountRuns(line);
        // With one block the verdict allows 1 allocation for a repeated Parse, 2 for SetText and
        // Parse, and 4 for a first Parse. Without runs the limits are 0, 1 and 3. The figure after
        // another line is printed but not judged.
        const int blocks = CountRunBlocks(line);
        // SetText may add the line's own text, a first parse the runs' block.
        AddLine(out, "  %-8s %5d %6d %12.2f %12.2f %14.2f %16.2f   %s\n", s.key, runs, blocks, first, parse,
                setAndParse, static_cast<double>(afterOther) / 100,
                parse <= blocks && setAndParse <= blocks + 1 && first <= blocks + 3 ? "(at most one per block)"
                                                                                    : "(MORE THAN one per block)");
    }
}

// Adds the blocks line holds (its text and its runs' records) to blocks.
void AddBlocks(const CRichLine& line, std::set<const void*>& blocks) {
    // A line adds at most two addresses, and none for an empty text or missing run storage. As the
    // target is a set, a text buffer shared by several lines is entered once.
    if (!line.GetText().IsEmpty()) blocks.insert(line.GetText().GetData());
    if (line.RunStorage()) blocks.insert(line.RunStorage());
}

// The blocks of every line slot (history and announcements, in use or not), to tell a stored line's new
// blocks from those it reuses.
std::set<const void*> StoredBlocks(CChatPanel& panel) {
    // The addresses are kept for comparison only and are not read through, so the set stays usable
    // after a store has freed some of the blocks.
    std::set<const void*> blocks;
    for (int i = 0; i < CChatPanel::HistoryCapacity; ++i)
        AddBlocks(panel.HistoryLine(i), blocks);
    for (int i = 0; i < CChatPanel::AnnouncementSlots; ++i)
        AddBlocks(panel.AnnouncementLine(i), blocks);
    return blocks;
}

// The blocks of line that are not in earlier.
int NewBlocks(const CRichLine& line, const std::set<const void*>& earlier) {
    // The result is 0, 1 or 2. A line that got a new text but put its runs into a block seen
    // before counts as 1.
    std::set<const void*> blocks;
    AddBlocks(line, blocks);
    int n = 0;
    for (const void* block : blocks)
        if (!earlier.count(block)) ++n;
    return n;
}

// Declared ahead because PanelSection calls them before their definitions.
void PaintSection(std::string& out, Room& room);
void StoreSection(std::string& out, Room& room);
void PacketSection(std::string& out, Room& room);

void PanelSection(std::string& out) {
    // The three sections work on this one room and change its history, announcements and scroll
    // position. Each therefore sets up the state it needs itself, so that any of them can run
    // without the others.
    Room& room = TheRoom();
    if (FindRun("Frame/chat")) PaintSection(out, room);
    if (FindRun("Store/AddHistoryLine")) StoreSection(out, room);
    if (FindRun("Packet/flood")) PacketSection(out, room);
    // One iteration scrolls the given steps up and the same number down, hence the factor 2: with
    // 100 steps each way, 20000 ns per iteration are 100 ns per step.
    if (FindRun("Scroll/updown"))
        AddLine(
            out,
            "Scrolling (128 lines, %.0f steps each way): ScrollUp/ScrollDown %.1f ns/step, SetThumbPos %.1f ns/call\n",
            Counter("Scroll/updown", "steps"), Ns("Scroll/updown") / (2 * Counter("Scroll/updown", "steps")),
            Ns("Scroll/thumb") / 802);
}

void PaintSection(std::string& out, Room& room) {

    // Paint: steady frames, then the frame in which both announcements leave.
    room.FillHistory(Room::HistoryCapacity);
    // Two announcements are what the printed heading promises and what leaving below waits on,
    // since it looks for the paint that brings their number under 2.
    room.TopUpAnnouncements(2);
    // A snapshot of the host's running totals. The totals are not reset, so each figure below is
    // the difference of two snapshots divided by the 100 paints between them.
    HostCallCounts before(room.host);
    const double chatFrame = AllocationsPer(100, [&](int) { room.chat->Paint(room.target); });
    // Taken before the paints in leaving and in the scrolling loop, which would otherwise be
    // spread over the 100 steady frames.
    const HostCallCounts chatCalls(room.host);
    // The paint in which the announcements leave shows older lines: a line's texts are made at its first
    // draw, from the blocks lines leaving the view gave back. Cold: no line has left the view yet (the
    // texts come from the heap); then again once the view has moved through the history and back.
    const auto leaving = [&room] {
        // Paints until fewer than two announcements remain and returns the allocations of that one
        // paint. It gives NAN when the number does not drop within 1200 paints, or was below 2
        // from the start.
        double allocations = NAN;
        for (int i = 0; i < 1200 && room.chat->GetAnnouncementCount() == 2; ++i) {
            const long long a = AllocationsSoFar();
            room.chat->Paint(room.target);
            if (room.chat->GetAnnouncementCount() < 2) allocations = static_cast<double>(AllocationsSoFar() - a);
        }
        return allocations;
    };
    const double leavingCold = leaving();
    // The cold pass ended with an announcement gone, so they are filled up again. Otherwise the
    // second call of leaving would not enter its loop and would return NAN.
    room.TopUpAnnouncements(2);
    // With 20 visible rows this is 60 steps up and then 60 down. Each step is painted because a
    // line gets its texts at a draw, so scrolling without painting would give no blocks back for
    // later use.
    for (int direction = 0; direction < 2; ++direction)
        for (int step = 0; step < 3 * Room::VisibleRows; ++step) {
            if (direction == 0)
                room.chat->ScrollUp();
            else
                room.chat->ScrollDown();
            room.chat->Paint(room.target);
        }
    const double leavingFrame = leaving();
    const double chatPerFrame = static_cast<double>(chatCalls.PaintCalls() - before.PaintCalls()) / 100;
    const double chatText = static_cast<double>(chatCalls.drawText - before.drawText) / 100;
    const double chatImages = static_cast<double>(chatCalls.imageDraw - before.imageDraw) / 100;
    const double chatLines = static_cast<double>(chatCalls.drawLine - before.drawLine) / 100;
    const double chatShade = static_cast<double>(chatCalls.shadeRect - before.shadeRect) / 100;
    const double chatZones = static_cast<double>(chatCalls.addZone - before.addZone) / 100;

    // The host has counted further paints since the chat snapshot, so a fresh starting point is
    // needed before the list's 100 frames.
    before = HostCallCounts(room.host);
    const double listFrame = AllocationsPer(100, [&](int) { room.list->Paint(room.target); });
    const HostCallCounts listCalls(room.host);
    const double listPerFrame = static_cast<double>(listCalls.PaintCalls() - before.PaintCalls()) / 100;

    AddLine(out, "Frames:\n");
    AddLine(out,
            "  chat panel  (128 lines, 2 announcements, 20 rows): %8.1f ns/frame, %5.1f host calls/frame "
            "(text %.0f, image %.0f, underline %.0f, band %.0f, zone %.0f)\n",
            Ns("Frame/chat"), chatPerFrame, chatText, chatImages, chatLines, chatShade, chatZones);
    AddLine(out, "  player list (200 players, 20 rows, 5 columns):     %8.1f ns/frame, %5.1f host calls/frame\n",
            Ns("Frame/playerlist"), listPerFrame);
    // The earlier passes scrolled the view and let announcements leave. The history is filled anew
    // so that the scrolled figure starts from a full one.
    room.FillHistory(Room::HistoryCapacity);
    room.ScrollChatToTop();
    // No warm-up paint is made here, so an allocation in the first of these frames also shows: a
    // single one makes the mean 0.01.
    const double scrolledFrame = AllocationsPer(100, [&](int) { room.chat->Paint(room.target); });
    AddLine(out, "  chat panel scrolled to the top:                    %8.1f ns/frame\n", Ns("Frame/chat/scrolledup"));
    // A whole frame divided by the visible rows, so work done once per frame is spread over them:
    // 300 ns for 20 rows is given as 15 ns per row.
    AddLine(out, "  per visible row: chat %.1f ns, chat scrolled up %.1f ns; player list per row %.1f ns\n",
            Ns("Frame/chat") / Room::VisibleRows, Ns("Frame/chat/scrolledup") / Room::VisibleRows,
            Ns("Frame/playerlist") / Room::VisibleRows);
    // The comparison is with exactly 0 and the means are over 100 frames, so one allocation in one
    // frame is enough for the MUST BE 0 mark.
    AddLine(out, "Allocations per Paint frame: chat panel %.2f %s, scrolled up %.2f %s, player list %.2f %s\n",
            chatFrame, chatFrame == 0 ? "(ok)" : "(MUST BE 0)", scrolledFrame,
            scrolledFrame == 0 ? "(ok)" : "(MUST BE 0)", listFrame, listFrame == 0 ? "(ok)" : "(MUST BE 0)");
    AddLine(out,
            "  (the paint in which the announcements leave, a line moves to the front and older lines come into\n"
            "  view: %.0f allocations; %.0f before any line had left the view, the texts of the lines shown then\n"
            "  made from the heap)\n",
            leavingFrame, leavingCold);
    Goals().AtMost("paint.allocations.chat", chatFrame, 0);
    Goals().AtMost("paint.allocations.chat_scrolled_up", scrolledFrame, 0);
    // Only the warm pass has a goal. The cold figure is printed for information, since the texts
    // made then have to come from the heap.
    Goals().AtMost("paint.allocations.chat_announcements_leave", leavingFrame, 0);
    Goals().AtMost("paint.allocations.list", listFrame, 0);
    // At 20 rows this limit comes to 400 ns for a whole chat frame, and the next one to 700 ns for
    // a list frame.
    Goals().AtMost("frame.chat.ns_per_visible_row", Ns("Frame/chat") / Room::VisibleRows, 20);
    Goals().AtMost("frame.list.ns_per_row", Ns("Frame/playerlist") / Room::VisibleRows, 35);
}

void StoreSection(std::string& out, Room& room) {
    // Starting from a full history makes the stores below replace lines instead of filling empty
    // slots.
    room.FillHistory(Room::HistoryCapacity);
    // The messages are built once and passed by address, so that making their strings is not
    // counted as a cost of the store.
    std::vector<ChatMessage> history;
    for (int i = 0; i < 4; ++i)
        history.push_back(room_layout::HistoryMessage(i));
    // Counted in steady state: eight rounds of the history first, so that the recycler's lists hold
    // what the lines let go of.
    const auto store = [&](int i) {
        // The index goes on from the messages FillHistory stored, hence the added capacity.
        // ShiftedMessage has to give a number from 0 to 3, as history holds four messages.
        room.chat->AddMessage(&history[static_cast<size_t>(ShiftedMessage(Room::HistoryCapacity + i))]);
    };
    // With a capacity of 128 these are 1024 stores whose allocations are not counted.
    for (int i = 0; i < 8 * Room::HistoryCapacity; ++i)
        store(i);
    // The numbering continues at 1024 where the warm-up stopped, so the pattern of messages is not
    // broken at the point where counting starts. 256 stores are two rounds of the history.
    const double perHistoryLine = AllocationsPer(256, [&](int i) { store(8 * Room::HistoryCapacity + i); });
    const ChatMessage announcements[2] = {room_layout::AnnouncementMessage(0), room_layout::AnnouncementMessage(1)};
    // Both places are taken before the count, so each counted store meets a full set of
    // announcements. The two messages alternate through the lowest bit of i.
    room.TopUpAnnouncements(2);
    const double perAnnouncement = AllocationsPer(100, [&](int i) { room.chat->AddMessage(&announcements[i & 1]); });
    AddLine(out,
            "Stores: AddHistoryLine %.1f ns (%.2f allocations), AddAnnouncement (capacity 2) %.1f ns "
            "(%.2f allocations)\n",
            Ns("Store/AddHistoryLine"), perHistoryLine, Ns("Store/AddAnnouncement"), perAnnouncement);
}

void PacketSection(std::string& out, Room& room) {
    // One row of the table: the label, the run its time comes from and the packets fed here to
    // count allocations. The timed run and this count are separate passes.
    struct Kind {
        const char* name;
        const char* bench;
        std::vector<std::vector<unsigned char>> packets;
    };
    // All packets are made before the loop, so that their buffers stay out of the allocation
    // counts.
    std::vector<Kind> kinds = {{"flood", "Packet/flood", FloodPackets(1000)},
                               {"userchat", "Packet/userchat", PacketsOfKind(0, 200)},
                               {"system", "Packet/system", PacketsOfKind(1, 200)},
                               {"broadcast", "Packet/broadcast", PacketsOfKind(2, 200)}};
    AddLine(out, "Packets (HandlePacket through the public interface; beyond: allocations other than the new\n"
                 "  blocks of the stored line, its text and its runs' records; a block at an address a\n"
                 "  stored line held before counts as not new, so beyond is never too low):\n");
    // The line slots and their storage are read through the concrete class, so the room's chat
    // must really be a CChatPanel. The packets themselves still go in through the interface.
    CChatPanel& panel = *static_cast<CChatPanel*>(room.chat);
    for (const Kind& k : kinds) {
        // Filled again for each kind, so that one kind's packets do not decide what the next one
        // finds stored.
        room.FillHistory(Room::HistoryCapacity);
        room.TopUpAnnouncements(2);
        long long allocations = 0;
        long long lineBlocks = 0;
        for (size_t i = 0; i < k.packets.size(); ++i) {
            const std::vector<unsigned char>& p = k.packets[i];
            const int historyBefore = panel.GetHistoryCount();
            // The set allocates while it is built, so it has to be complete before
            // allocationsBefore is read. For the same reason NewBlocks runs only after the
            // packet's allocations have been added up.
            const std::set<const void*> earlier = StoredBlocks(panel);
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
        // Nanoseconds per packet, turned round below for the rate: 500 ns per packet are 2000000
        // packets per second.
        const double ns = Ns(k.bench);
        // A block the recycler hands the line is new to it without an allocation, so the line may have
        // more new blocks than there were allocations: nothing is then beyond it.
        const long long beyond = allocations > lineBlocks ? allocations - lineBlocks : 0;
        AddLine(out, "  %-10s %8.1f ns/packet %12.0f packets/s  %5.2f allocations/packet, %5.2f beyond the line's\n",
                k.name, ns, 1e9 / ns, static_cast<double>(allocations) / n, static_cast<double>(beyond) / n);
        // The mean over all packets of the kind: 30 allocations beyond the lines in 200 packets
        // give 0.15, well within the limit of 1.
        Goals().AtMost((std::string("packet.allocations_beyond_line.") + k.name).c_str(),
                       static_cast<double>(beyond) / n, 1);
    }
    AddLine(out, "  (flood: of every 10 packets 7 user chat from 50 users, 2 system messages, 1 broadcast)\n");
}

void GrowthSection(std::string& out) {
    if (FindRun("Growth/parse/16")) {
        AddLine(out, "Growth: parse cost against line length (flags 7, width 40):\n");
        AddLine(out, "  %6s %10s %8s\n", "bytes", "ns/line", "ns/byte");
        // Only the shortest and the longest text enter the growth exponent. The rows between them
        // show where a bend in the curve would lie.
        double firstBytes = 0, firstNs = 0, lastBytes = 0, lastNs = 0;
        for (int i = 0; i < GrowthLengthCount; ++i) {
            // The size of the text really made is used, not the length asked for, so that ns/byte
            // and the exponent rest on the bytes parsed.
            const double bytes = static_cast<double>(GrowthText(GrowthLengths[i]).size());
            const double ns = Ns("Growth/parse/" + std::to_string(GrowthLengths[i]));
            AddLine(out, "  %6.0f %10.1f %8.2f\n", bytes, ns, ns / bytes);
            if (i == 0) firstBytes = bytes, firstNs = ns;
            lastBytes = bytes, lastNs = ns;
        }
        AddLine(out, "  growth exponent %.2f (1 = linear)\n", Exponent(firstBytes, firstNs, lastBytes, lastNs));
    }
    if (FindRun("Growth/scroll")) {
        AddLine(out, "Growth: scroll cost against history size (one ScrollUp or ScrollDown step):\n");
        AddLine(out, "  %6s %6s %10s %12s\n", "lines", "rows", "ns/step", "ns/step/line");
        double firstLines = 0, firstStep = 0, lastLines = 0, lastStep = 0;
        for (int i = 0; i < GrowthHistoryCount; ++i) {
            const int lines = GrowthHistories[i];
            // Unlike the parse lengths, the history sizes are not runs of their own. They are
            // counters of the one scroll run, with the number of lines at the end of the counter's
            // name.
            const double step = Counter("Growth/scroll", ("ns_per_step_" + std::to_string(lines)).c_str());
            AddLine(out, "  %6d %6d %10.1f %12.3f\n", lines, Room::HistoryRows(lines), step, step / lines);
            if (i == 0) firstLines = lines, firstStep = step;
            lastLines = lines, lastStep = step;
        }
        const double scrollExponent = Exponent(firstLines, firstStep, lastLines, lastStep);
        AddLine(out, "  growth exponent %.2f (0 = independent of the history size)\n", scrollExponent);
        // An exponent of 0.2 lets a step cost about 15 % more when the history doubles, as 2 to
        // the power 0.2 is 1.15.
        Goals().AtMost("scroll.step.growth_exponent", scrollExponent, 0.2);
    }
}

void ScaleSection(std::string& out) {
    if (FindRun("Frame/playerlist/bottom/200")) {
        AddLine(out, "Growth: list paint at the bottom against the players listed (20 rows):\n");
        AddLine(out, "  %8s %12s\n", "players", "ns/frame");
        for (int players : RoomSizes)
            AddLine(out, "  %8d %12.1f\n", players, Ns("Frame/playerlist/bottom/" + std::to_string(players)));
        // Taken from the smallest and the largest room. If a filter left out one of the two, its
        // time is NAN and so no usable exponent comes out.
        const double listExponent = Exponent(
            RoomSizes[0], Ns("Frame/playerlist/bottom/" + std::to_string(RoomSizes[0])), RoomSizes[RoomSizeCount - 1],
            Ns("Frame/playerlist/bottom/" + std::to_string(RoomSizes[RoomSizeCount - 1])));
        AddLine(out, "  growth exponent %.2f\n", listExponent);
    }
    if (FindRun("Packet/userchat/users/50"))
        AddLine(out, "User chat packets with 50 / 2000 users known (senders spread over all): %.1f / %.1f ns/packet\n",
                Ns("Packet/userchat/users/50"), Ns("Packet/userchat/users/2000"));
    if (FindRun("Room/fill/200")) {
        AddLine(out, "Growth: filling a room of N players (UpdateUser of each):\n");
        AddLine(out, "  %8s %12s %12s\n", "players", "us/room", "ns/player");
        for (int players : RoomSizes) {
            // One iteration fills the whole room: 40000 ns for 200 players are shown as 40 us per
            // room and 200 ns per player.
            const double ns = Ns("Room/fill/" + std::to_string(players));
            AddLine(out, "  %8d %12.1f %12.1f\n", players, ns / 1000, ns / players);
        }
        const double fillExponent =
            Exponent(RoomSizes[0], Ns("Room/fill/" + std::to_string(RoomSizes[0])), RoomSizes[RoomSizeCount - 1],
                     Ns("Room/fill/" + std::to_string(RoomSizes[RoomSizeCount - 1])));
        AddLine(out, "  growth exponent %.2f (1 = linear)\n", fillExponent);
        // The margin over linear is small: at 1.1, twice the players may take about 2.14 times as
        // long.
        Goals().AtMost("room.fill.growth_exponent", fillExponent, 1.1);
    }
    // An exponent needs both ends. The sizes are spelled out here while removalExponent takes the
    // first and last of RemovalSizes, so a change to that table has to be carried over to these
    // names.
    if (FindRun("List/remove/2500") && FindRun("List/remove/20000")) {
        AddLine(out, "Growth: removing all N players of a list in a random order (RemovePlayer of each), right after\n"
                     "  the fill:\n");
        AddLine(out, "  %8s %12s %12s %18s %18s %18s %14s\n", "players", "us/list", "ns/player", "one hidden, ns/pl",
                "in order, ns/pl", "out of cache, ns/pl", "floor, ns/pl");
        for (int players : RemovalSizes) {
            const std::string size = std::to_string(players);
            const double ns = Ns("List/remove/" + size);
            // ns per player of a variant, or "-" where a filter left it out.
            const auto perPlayer = [&](const char* variant) {
                char cell[32] = "-";
                // The variant carries its own slash, so "hidden/" and 2500 look up
                // List/remove/hidden/2500.
                const double variantNs = Ns(std::string("List/remove/") + variant + size);
                if (!std::isnan(variantNs)) std::snprintf(cell, sizeof cell, "%.1f", variantNs / players);
                return std::string(cell);
            };
            // The strings perPlayer returns live until the end of this statement, so their
            // characters are still there while AddLine formats them.
            AddLine(out, "  %8d %12.1f %12.1f %18s %18s %18s %14s\n", players, ns / 1000, ns / players,
                    perPlayer("hidden/").c_str(), perPlayer("inorder/").c_str(), perPlayer("cold/").c_str(),
                    perPlayer("floor/").c_str());
        }
        // The prefix must end in a slash, because the size is appended to it directly.
        const auto removalExponent = [](const std::string& name) {
            const int fewest = RemovalSizes[0], most = RemovalSizes[RemovalSizeCount - 1];
            return Exponent(fewest, Ns(name + std::to_string(fewest)), most, Ns(name + std::to_string(most)));
        };
        const double removeExponent = removalExponent("List/remove/");
        AddLine(out, "  growth exponent %.2f (1 = linear; 2 when each removal moves the records behind it)\n",
                removeExponent);
        // From 2500 to 20000 players the list grows 8 times. Linear cost would grow 8 times too,
        // quadratic cost 64 times, and the limit of 1.1 allows about 9.8 times.
        Goals().AtMost("list.remove.growth_exponent", removeExponent, 1.1);
        // Checked separately, so that a filter which leaves out the hidden variant also leaves out
        // its goal instead of entering one without a measurement.
        if (FindRun("List/remove/hidden/2500") && FindRun("List/remove/hidden/20000")) {
            const double hiddenExponent = removalExponent("List/remove/hidden/");
            AddLine(out, "  with a hidden record %.2f\n", hiddenExponent);
            Goals().AtMost("list.remove.hidden.growth_exponent", hiddenExponent, 1.1);
        }
        if (FindRun("List/remove/inorder/20000") && FindRun("List/remove/cold/20000"))
            AddLine(out,
                    "  in the order they came %.2f; with the list pushed out of the core's own cache first %.2f\n"
                    "  (the smaller lists start in that cache, which the larger ones outgrow)\n",
                    removalExponent("List/remove/inorder/"), removalExponent("List/remove/cold/"));
        if (FindRun("List/remove/floor/2500") && FindRun("List/remove/floor/20000"))
            AddLine(out,
                    "  floor (the same records and index, each removal only a lookup, the cell erased and the\n"
                    "  record freed with its texts) %.2f: what this machine's caches give any removal in this order\n",
                    removalExponent("List/remove/floor/"));
    }
}

void StreamSection(std::string& out) {
    const char* bench = "Stream/parse";
    if (!FindRun(bench)) return;
    // Both orders are timed in the same run and stored as counters, so the ratio below compares
    // figures taken under like conditions.
    const double stream = Counter(bench, "stream_ns"), same = Counter(bench, "same_ns");
    AddLine(out,
            "Stream (the headline parse figure): a 128-line history fed a fixed-seed random mix of %zu lines\n"
            "  (the representative lines, user chat and system message packets, a broadcast's line), every\n"
            "  slot taking a line other than the one it held; same-line: the same inputs, every slot taking\n"
            "  its own line back:\n",
            StreamInputs().size());
    AddLine(out, "  stream    %8.1f ns/line mean %8.1f median\n", stream, Counter(bench, "stream_median_ns"));
    AddLine(out, "  same-line %8.1f ns/line mean %8.1f median   (stream / same-line %.2f)\n", same,
            Counter(bench, "same_median_ns"), stream / same);
    // A mean of 600 ns against 500 ns for the same-line order gives 1.2 and is within the limit.
    // 700 ns would give 1.4 and miss it.
    Goals().AtMost("stream.mean_per_same_line_mean", stream / same, 1.3);

    // Allocations and frees per stored line, a whole order through after one to settle.
    Room room;
    // The first index is the order (0 stream, 1 same-line), the second the figure (0 allocations,
    // 1 frees).
    double perLine[2][2] = {};
    for (int sameLine = 0; sameLine < 2; ++sameLine) {
        // The second pass reuses the room the first one left full. Priming empties it and puts the
        // history where block 0 of this order expects it.
        PrimeStream(*room.chat, sameLine != 0);
        for (int b = 0; b < StreamBlocks; ++b)
            FeedStreamBlock(*room.chat, b, sameLine != 0);
        // Read after one whole order of 8 blocks, 1024 stores, so that the cost of settling in
        // stays out of the figures.
        const long long allocations = AllocationsSoFar(), frees = FreesSoFar();
        enum : int { Rounds = 4 };
        // The order can be run through again and again without a seam, because its last block was
        // chosen to differ from block 0 at each place.
        for (int r = 0; r < Rounds; ++r)
            for (int b = 0; b < StreamBlocks; ++b)
                FeedStreamBlock(*room.chat, b, sameLine != 0);
        // 4 rounds of 8 blocks of 128 lines are 4096 stored lines.
        const double lines = static_cast<double>(Rounds) * StreamBlocks * StreamSlots;
        perLine[sameLine][0] = static_cast<double>(AllocationsSoFar() - allocations) / lines;
        perLine[sameLine][1] = static_cast<double>(FreesSoFar() - frees) / lines;
    }
    AddLine(out,
            "  steady state per stored line: stream %.2f allocations, %.2f frees; same-line %.2f allocations, "
            "%.2f frees\n",
            perLine[0][0], perLine[0][1], perLine[1][0], perLine[1][1]);
    // At 4096 lines the limit allows 409 allocations. Frees and the same-line order are printed
    // without a goal.
    Goals().AtMost("stream.allocations_per_stored_line", perLine[0][0], 0.1);
}

// Live heap bytes of a chat panel pair with no players whose history holds 128 copies of input, less
// the same pair empty, per line; and what a line in view holds beyond that once painted (the texts
// made for the host), per line drawn.
struct LineHeap {
    // Bytes per line. drawn is NAN when the paint drew no line, as there is then nothing to divide
    // by.
    double stored, drawn;
};
LineHeap HeapPerStoredLine(const ChatMessage& message) {
    Room room(0);
    room.FillHistory(0);
    // A facade's destruction empties the component's lists of blocks to reuse, so that no line stores
    // into a block listed before (its bytes would not count).
    if (IPanelPair* other = CreateOldMjVARO()) DestroyPanelPair(other);
    const long long empty = LiveHeapBytes();
    for (int i = 0; i < Room::HistoryCapacity; ++i)
        room.chat->AddMessage(&message);
    const long long stored = LiveHeapBytes();
    room.chat->Paint(nullptr);
    // Divided by the lines drawn and not by 128, since a line outside the view has had no texts
    // made by this paint.
    const int drawn = static_cast<CChatPanel*>(room.chat)->DrawnLineCount();
    return LineHeap{static_cast<double>(stored - empty) / Room::HistoryCapacity,
                    drawn > 0 ? static_cast<double>(LiveHeapBytes() - stored) / drawn : NAN};
}

// Live heap bytes per player of a player list holding players players, less the list empty.
double HeapPerPlayer(int players) {
    IPanelPair* pair = CreateOldMjVARO();
    if (!pair) return NAN;
    pair->Init(&SharedHost(), &SharedHost());
    IPlayerList* list = pair->GetPlayerList();
    // Read after Init, so that the pair itself and what it sets up once are not spread over the
    // players. players must not be 0, as it is the divisor.
    const long long empty = LiveHeapBytes();
    room_layout::AddPlayers(list, players);
    const double per = static_cast<double>(LiveHeapBytes() - empty) / players;
    // The figure is taken before this point because the teardown frees the very records being
    // measured.
    pair->Release();
    DestroyPanelPair(pair);
    return per;
}

void MemorySection(std::string& out) {
    // The heap figures have no run of their own and are measured here on the spot. They follow the
    // stream run, so a filter that drops it also spares this work.
    if (!FindRun("Stream/parse")) return;
    AddLine(out, "Memory (live heap, the C runtime's usable block sizes; 128 copies of a line in the history, less\n"
                 "  the empty panel, per line; drawn: what a line in view holds beyond that once painted, its texts\n"
                 "  for the host; a list of N players less the empty list, per player):\n");
    AddLine(out, "  %-8s %6s %12s %10s %12s\n", "line", "bytes", "heap/line", "heap/byte", "drawn/line");
    for (size_t i = 0; i < LineSamples().size(); ++i) {
        const LineSample& s = LineSamples()[i];
        // The index picks both the sample and the message, so the two lists must keep the same
        // order. Otherwise heap bytes would be divided by the length of another line.
        const LineHeap heap = HeapPerStoredLine(room_layout::HistoryMessage(static_cast<int>(i)));
        const double bytes = static_cast<double>(s.markup.size());
        AddLine(out, "  %-8s %6.0f %12.1f %10.2f %12.1f\n", s.key, bytes, heap.stored, heap.stored / bytes, heap.drawn);
        Goals().AtMost(std::string("memory.heap_per_stored_line.") + s.key, heap.stored, 1024);
        // The key is compared as a std::string so that its text decides. A line of 200 bytes may
        // hold 800 bytes of heap under this limit, which is stricter than the 1024 above.
        if (std::string(s.key) == "dense") Goals().AtMost("memory.heap_per_text_byte.dense", heap.stored / bytes, 4);
    }
    // Three sizes a factor of ten apart, so that a fixed cost of the list shows as a figure that
    // falls with the number of players.
    for (int players : {200, 2000, 20000})
        AddLine(out, "  player list of %5d players: %8.1f bytes/player\n", players, HeapPerPlayer(players));
}

void FrameShareSection(std::string& out) {
    const char* bench = "Frame/room/share";
    if (!FindRun(bench)) return;
    const double share = Counter(bench, "share_percent");
    AddLine(out,
            "Frame share: a full room (128-line chat panel, 2 announcements, 200-player list) painted on the\n"
            "  counting host %.1f ns, the same room's whole %dx%d frame in a software renderer (cleared, text in\n"
            "  a 6x12 bitmap font, badges blended) %.1f ns: the component is %.2f %% of the frame\n",
            Counter(bench, "component_ns"), FrameWidth, FrameHeight, Counter(bench, "frame_ns"), share);
    // One percent means that a component time of 5000 ns needs a whole frame of at least 500000
    // ns.
    Goals().AtMost("frame.component_share_percent", share, 1);
}

} // namespace

std::string BuildSummary(const std::string& processors) {
    std::string out;
    // The sheet outlives this call, so without clearing it a second summary would repeat the goals
    // of the first.
    Goals().Clear();
    // The count is read from one run and printed for the whole report, so it describes the other
    // figures only if they were repeated equally often.
    const int repetitions = RepetitionsOf("Frame/chat");
    AddLine(out, "\n== roompanels benchmark summary (figures: medians of %d repetition%s) ==\n", repetitions,
            repetitions == 1 ? "" : "s");
    // The standard lets this function return 0 when the number of cores is not known.
    AddLine(out, "machine: %u cores (std::thread::hardware_concurrency)\n", std::thread::hardware_concurrency());
    if (!processors.empty()) AddLine(out, "processors: %s\n", processors.c_str());
    // This section and the memory one build rooms and panels of their own, while PanelSection
    // works on the shared room.
    StreamSection(out);
    MemorySection(out);
    FrameShareSection(out);
    LineSection(out);
    LineAllocationSection(out);
    PanelSection(out);
    GrowthSection(out);
    ScaleSection(out);
    AddLine(out, "Goals (one per line: goal NAME VALUE OP TARGET met|NOT-MET):\n");
    // This must stay last, since the sections above are what fill the sheet.
    out += Goals().Lines();
    return out;
}
