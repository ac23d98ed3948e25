// Message kinds and the two stores: badges and stores per kind, the 128-line history starting over,
// the 254-byte budget, links on and off, announcement capacity, moves and reused slots.
#include <string>
#include <vector>

#include "chat/chat_fixture.h"

namespace {

// One message and what each store must hold after it. An empty vector means that the store must
// stay empty, and historyFlags is compared only when history names a line, so it is a plain 0 in
// the rows without one.
struct KindRow {
    const char* name;
    int kind;
    int flags;
    std::vector<std::string> history;
    std::vector<std::string> announcements;
    int historyFlags; // parse flags of the history line, when one is stored
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name when a
// case fails; without it the message would show the struct's raw bytes.
void PrintTo(const KindRow& row, std::ostream* out) { *out << row.name; }

// The flag 0x40 changes the badge of MessageAnnouncement from /img0104 to /img0209, while a plain
// or global message stays the same with it. Kinds 5 and -1 must reach neither store.
const KindRow kindRows[] = {
    {"Plain", MessagePlain, 0, {"text"}, {}, 5},
    {"PlainIgnoresFlags", MessagePlain, 0x40, {"text"}, {}, 5},
    {"Announcement", MessageAnnouncement, 0, {}, {"/img0104text"}, 0},
    {"AnnouncementAdmin", MessageAnnouncement, 0x40, {}, {"/img0209text"}, 0},
    {"AnnouncementVipOnly", MessageAnnouncement, 0x80, {}, {"/img0104text"}, 0},
    {"GlobalAnnouncement", MessageGlobalAnnouncement, 0x40, {}, {"/img0410text"}, 0},
    {"System", MessageSystem, 0, {"/img0310text"}, {}, 7},
    {"Admin", MessageAdmin, 0, {"/img0209text"}, {}, 5},
    {"KindFive", 5, 0, {}, {}, 0},
    {"KindMinusOne", -1, 0, {}, {}, 0},
};

// WithParamInterface adds GetParam without bringing in a second Test base, which ChatTest already
// has.
class MessageKinds : public ChatTest, public ::testing::WithParamInterface<KindRow> {};

TEST_P(MessageKinds, BadgeAndStore) {
    const KindRow& row = GetParam();
    Add(row.kind, "text", row.flags);
    EXPECT_EQ(HistoryTexts(), row.history);
    EXPECT_EQ(AnnouncementTexts(), row.announcements);
    if (!row.history.empty()) {
        // Each row runs on a fresh fixture, so index 0 is the line just added; the guard keeps the
        // test from reading a line of an empty store.
        EXPECT_EQ(panel.HistoryLine(0).GetLastFlags(), row.historyFlags);
    }
    if (!row.announcements.empty()) {
        // The announcement's parse flags are 5 for each kind listed, which is why the table has no
        // column for them.
        EXPECT_EQ(panel.AnnouncementLine(0).GetLastFlags(), 5);
    }
}

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, MessageKinds, ::testing::ValuesIn(kindRows),
                         [](const ::testing::TestParamInfo<KindRow>& param) { return param.param.name; });

TEST_F(ChatTest, NullMessageIsIgnored) {
    panel.AddMessage(nullptr);
    EXPECT_EQ(panel.GetHistoryCount(), 0);
}

// A text field without a terminator is read only inside its 256 bytes (and then cut to 253).
TEST_F(ChatTest, MessageTextWithoutTerminatorStaysInsideItsField) {
    ChatMessage m = Message(MessagePlain, "");
    // The fill covers the whole array, so no zero byte is left in it for a string read to stop at.
    std::memset(m.text, 'z', sizeof(m.text));
    panel.AddMessage(&m);
    EXPECT_EQ(HistoryTexts(), (std::vector<std::string>{std::string(253, 'z')}));
}

TEST_F(ChatTest, The129thLineStartsTheHistoryOver) {
    AddLines(128);
    ASSERT_EQ(panel.GetHistoryCount(), 128);
    EXPECT_EQ(panel.TotalRows(), 128);
    // This text breaks after "of ", at 39 cells, because "forty" would end at cell 44 of 40. Its
    // two rows differ from the one-row lines before it, so a total of 2 shows that the 128 earlier
    // rows are gone and not merely one line replaced.
    Add(MessagePlain, "a text long enough to take two rows of forty cells in all");
    EXPECT_EQ(panel.GetHistoryCount(), 1);
    EXPECT_EQ(panel.HistoryLine(0).GetRowCount(), 2);
    EXPECT_EQ(panel.TotalRows(), 2);
    EXPECT_EQ(panel.FirstRow(), 0);
    EXPECT_EQ(DrawnTexts(),
              (std::vector<std::string>{"a text long enough to take two rows of ", "forty cells in all"}));
}

struct BudgetRow {
    const char* name;
    std::string text;
    std::string stored;
};

void PrintTo(const BudgetRow& row, std::ostream* out) { *out << row.name; }

// At most 253 bytes are kept. 252 letters and a two-byte character make 254, and a cut at 253
// would leave half of that character, so it goes entirely and 252 bytes stay. After 253 letters
// the cut falls just before the character.
const BudgetRow budgetRows[] = {
    {"Short", "abc", "abc"},
    {"Bytes253", std::string(253, 'a'), std::string(253, 'a')},
    {"Bytes254", std::string(254, 'a'), std::string(253, 'a')},
    {"Bytes300", std::string(300, 'a'), std::string(253, 'a')},
    {"DoubleByteAtTheEnd", std::string(252, 'a') + "\xC4\xE3", std::string(252, 'a')},
    {"DoubleByteAcrossTheBudget", std::string(253, 'a') + "\xC4\xE3", std::string(253, 'a')},
};

class TextBudget : public ChatTest, public ::testing::WithParamInterface<BudgetRow> {};

TEST_P(TextBudget, BothStoresKeepACharacterSafePrefix) {
    const BudgetRow& row = GetParam();
    // The stores are called directly because a message would put a badge before the announcement,
    // and its 256-byte text field could not carry the 300-byte case.
    panel.AddHistoryLine(CString(row.text.c_str()), 0);
    panel.AddAnnouncement(CString(row.text.c_str()));
    EXPECT_EQ(HistoryTexts(), std::vector<std::string>{row.stored});
    EXPECT_EQ(AnnouncementTexts(), std::vector<std::string>{row.stored});
}

INSTANTIATE_TEST_SUITE_P(Rows, TextBudget, ::testing::ValuesIn(budgetRows),
                         [](const ::testing::TestParamInfo<BudgetRow>& param) { return param.param.name; });

TEST_F(ChatTest, LinksOnlyWhenTheCallerAsksForThem) {
    // With 0 as the second argument the address is not drawn as plain text either: only the words
    // around it reach DrawText, and no zone is added.
    panel.AddHistoryLine("see www.example.com now", 0);
    std::vector<HostCall> calls = PaintFrame();
    EXPECT_EQ(host.Only(HostCall::AddZone).size(), 0u);
    std::vector<std::string> texts;
    for (const HostCall& c : calls)
        if (c.op == HostCall::DrawText) texts.push_back(c.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"see ", " now"}));

    panel.AddHistoryLine("see www.example.com now", 1);
    // The id is set after the line was added, and the zone must still carry it. The earlier line
    // stays in the history and keeps its address undrawn, so only one zone is expected from the
    // two lines.
    panel.SetPanelId(5);
    calls = PaintFrame();
    texts.clear();
    int zones = 0;
    for (const HostCall& c : calls) {
        if (c.op == HostCall::DrawText) texts.push_back(c.text);
        if (c.op == HostCall::AddZone) {
            ++zones;
            EXPECT_EQ(c.last, 5);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"see ", " now", "see ", "www.example.com", " now"}));
    EXPECT_EQ(zones, 1);
}

// Capacity 2, a third announcement: the first leaves, the second moves to the front with its paints
// and its rows, the third gets 1200 paints.
TEST_F(ChatTest, ThirdAnnouncementPushesTheFirstOut) {
    const std::string longText(60, 'b'); // two rows after its 4-cell badge
    Add(MessageAnnouncement, "first");
    Add(MessageAnnouncement, longText);
    // Each paint takes one from the timers, 1200 - 100 = 1100, so the moved line's timer can be
    // told from the fresh 1200 of the third.
    for (int i = 0; i < 100; ++i)
        panel.Paint(frame);
    ASSERT_EQ(panel.AnnouncementTimer(1), 1100);
    const int secondRows = panel.AnnouncementLine(1).GetRowCount();
    ASSERT_EQ(secondRows, 2);
    Add(MessageAnnouncement, "third");
    EXPECT_EQ(AnnouncementTexts(), (std::vector<std::string>{"/img0104" + longText, "/img0104third"}));
    EXPECT_EQ(panel.AnnouncementTimer(0), 1100);
    EXPECT_EQ(panel.AnnouncementTimer(1), 1200);
    EXPECT_EQ(panel.AnnouncementLine(0).GetRowCount(), secondRows);
    EXPECT_EQ(panel.VisibleRows(), 10 - 2 - 1);
}

TEST_F(ChatTest, LoweredCapacityRemovesOnlyTheOldestOnce) {
    panel.SetAnnouncementCapacity(3);
    Add(MessageAnnouncement, "a");
    Add(MessageAnnouncement, "b");
    Add(MessageAnnouncement, "c");
    // Lowering the capacity removes nothing by itself. The next arrival then drops just one line,
    // so three remain although the capacity is 1, and they take 10 - 7 = 3 rows.
    panel.SetAnnouncementCapacity(1);
    Add(MessageAnnouncement, "d");
    EXPECT_EQ(AnnouncementTexts(), (std::vector<std::string>{"/img0104b", "/img0104c", "/img0104d"}));
    EXPECT_EQ(panel.VisibleRows(), 7);
}

// kept is the smaller of added and the capacity after it has been limited to 1 through 16.
struct CapacityRow {
    const char* name;
    int capacity;
    int added;
    int kept;
};

void PrintTo(const CapacityRow& row, std::ostream* out) { *out << row.name; }

const CapacityRow capacityRows[] = {
    {"ZeroCountsAsOne", 0, 3, 1}, {"NegativeCountsAsOne", -5, 2, 1},      {"One", 1, 2, 1},
    {"Sixteen", 16, 20, 16},      {"AboveSixteenCountsAs16", 40, 20, 16},
};

class AnnouncementCapacity : public ChatTest, public ::testing::WithParamInterface<CapacityRow> {};

TEST_P(AnnouncementCapacity, StoreNeverOverflows) {
    const CapacityRow& row = GetParam();
    // The panel is tall enough for 16 announcements to leave rows over; with the usual 10 the
    // visible rows would stop at 0 and the last check could not count the lines.
    SetPanelRect(MakeRect(0, 0, 240, 1000)); // 50 rows
    panel.SetAnnouncementCapacity(row.capacity);
    for (int i = 0; i < row.added; ++i)
        Add(MessageAnnouncement, "n" + std::to_string(i));
    // With 20 added and 16 kept, the store runs from n4 to n19.
    ASSERT_EQ(panel.GetAnnouncementCount(), row.kept);
    // The newest lines stay, oldest first.
    EXPECT_EQ(AnnouncementTexts().front(), "/img0104n" + std::to_string(row.added - row.kept));
    EXPECT_EQ(AnnouncementTexts().back(), "/img0104n" + std::to_string(row.added - 1));
    EXPECT_EQ(panel.VisibleRows(), 50 - row.kept);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnnouncementCapacity, ::testing::ValuesIn(capacityRows),
                         [](const ::testing::TestParamInfo<CapacityRow>& param) { return param.param.name; });

TEST_F(ChatTest, ExpiringFromAnEmptyStoreDoesNothing) {
    panel.ExpireOldestAnnouncement();
    EXPECT_EQ(panel.GetAnnouncementCount(), 0);
    EXPECT_EQ(panel.VisibleRows(), 10);
}

// Whether the announcements leave by their timers or are pushed out, the rows they took come back.
TEST_F(ChatTest, VisibleRowsReturnToFullHeightAfterEveryAnnouncementLeaves) {
    const std::string twoRows(60, 'b');
    Add(MessageAnnouncement, twoRows);
    Add(MessageAnnouncement, "one");
    ASSERT_EQ(panel.VisibleRows(), 7);
    // Half of the 1200-paint lifetime passes, so "one" is moved to the front with 600 paints left.
    // In the second loop it leaves halfway through, and the new two-row line leaves on the last
    // paint.
    for (int i = 0; i < 600; ++i)
        panel.Paint(frame);
    Add(MessageAnnouncement, twoRows); // pushes the first out, moves "one" to the front
    EXPECT_EQ(panel.VisibleRows(), 7);
    for (int i = 0; i < 1200; ++i)
        panel.Paint(frame);
    EXPECT_EQ(panel.GetAnnouncementCount(), 0);
    EXPECT_EQ(panel.VisibleRows(), 10);

    Add(MessageAnnouncement, twoRows);
    Add(MessageAnnouncement, twoRows);
    panel.ExpireOldestAnnouncement();
    panel.ExpireOldestAnnouncement();
    EXPECT_EQ(panel.VisibleRows(), 10);
}

// Clear leaves the old runs in the slots; a slot used again for an empty text shows nothing of them,
// nor does a slot parsed at a width the lines refuse (below 0 cells).
TEST_F(ChatTest, ReusedSlotsShowNothingOfTheirEarlierLine) {
    Add(MessagePlain, "old history");
    Add(MessageAnnouncement, "old news");
    panel.Clear();
    // Clear also deactivates the panel, so it is activated again before the slots are reused.
    panel.SetActive(1);
    // The direct calls keep the texts truly empty; an announcement sent as a message would get a
    // badge.
    panel.AddHistoryLine("", 0);
    panel.AddAnnouncement("");
    EXPECT_EQ(panel.HistoryLine(0).GetRowCount(), 0);
    EXPECT_EQ(panel.AnnouncementLine(0).GetRowCount(), 0);
    EXPECT_TRUE(DrawnTexts().empty());

    panel.Clear();
    panel.SetActive(1);
    Add(MessagePlain, "old history");
    panel.Clear();
    panel.SetActive(1);
    // The rectangle is set before the line is added, so that the line is parsed at this width. The
    // height stays 200, so the empty frame is due to the width and not to a lack of visible rows.
    SetPanelRect(MakeRect(240, 0, 0, 200)); // right of left: -40 cells
    Add(MessagePlain, "new");
    EXPECT_EQ(panel.HistoryLine(0).GetRowCount(), 0);
    EXPECT_TRUE(DrawnTexts().empty());
}

TEST_F(ChatTest, ClearEmptiesStoresAndGivesTheirRowsBack) {
    Add(MessageAnnouncement, "a");
    Add(MessageAnnouncement, "b");
    AddLines(30);
    // Two announcements leave 8 rows, so 30 lines put the view at row 22 and this step moves it to
    // 21. Clear therefore has a position, two timers and two taken rows to reset.
    panel.ScrollUp();
    panel.Clear();
    EXPECT_EQ(panel.IsActive(), 0);
    EXPECT_EQ(panel.GetHistoryCount(), 0);
    EXPECT_EQ(panel.GetAnnouncementCount(), 0);
    EXPECT_EQ(panel.TotalRows(), 0);
    EXPECT_EQ(panel.FirstRow(), 0);
    EXPECT_EQ(panel.FirstMessage(), 0);
    EXPECT_EQ(panel.RowOffset(), 0);
    EXPECT_EQ(panel.AnnouncementTimer(0), 0);
    EXPECT_EQ(panel.VisibleRows(), 10);
}

} // namespace
