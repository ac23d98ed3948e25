// Packet intake: classification, what each packet kind stores (exact GBK bytes), the listener's calls
// in order, and packets whose text or sender name runs to the end of the given length.
#include <string>
#include <vector>

#include "chat/chat_fixture.h"
#include "chat/link_tags.h"

namespace {

const std::string colon = "\xA3\xBA"; // full-width colon
// These words reach the listener in the SystemMessage row, while the stored line for the same
// packet carries the tag /img0310 in their place, so the two expected strings differ on purpose.
const std::string systemWords = "\xA1\xBE\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2\xA1\xBF";
// The colour tag that user chat lines carry in front of the sender's name, after the badge tag if
// there is one.
const std::string white = "/<c=ffffff>";

using L = ListenerCall;

// A marker for PacketRow::length. It has to be a value that no row passes as a real length: 0 and
// -5 are lengths under test, so neither they nor a plain "negative means whole" rule could serve.
const int Whole = -1000000;

// One packet and everything it must cause. The three expectations are compared in full, so an
// empty list asserts that nothing was stored or heard; a rejected packet is a row with all three
// empty.
struct PacketRow {
    // Also becomes the test's name, so it must be unique among the rows and hold letters, digits
    // or underscores only, as GoogleTest demands.
    const char* name;
    std::vector<unsigned char> packet;
    // The length told to the panel, which may be shorter than the packet but must not be longer,
    // since the test copies that many bytes out of it.
    int length; // Whole: the whole packet
    bool withListener;
    // The stored text with its markup tags still in it, not the text as drawn.
    std::vector<std::string> history;
    std::vector<std::string> announcements;
    // Each entry ends with the history count at the moment of the call. User chat gives 0 for
    // UserChat and 1 for UserChatShown: the first call comes before the line is stored, the second
    // after. SystemNotice gives 0, so it too comes before its line.
    std::vector<ListenerCall> calls;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// PacketRow. Failures then show the row's name instead of a dump of the struct.
void PrintTo(const PacketRow& row, std::ostream* out) { *out << row.name; }

// A broadcast from sender 7 whose text "hi" is followed by 30 name bytes without a terminator and no
// trailer: the name is read for at most 20 bytes.
std::vector<unsigned char> UnterminatedName() {
    std::vector<unsigned char> p = Packet(7, ChatFlagChat, 0, BroadcastFlagBroadcast, "hi");
    // Keeps the header, the two bytes of "hi" and their terminator, and cuts off the name and
    // trailer that Packet wrote. The 3 is tied to that text: another text needs its own length
    // plus one.
    p.resize(ChatPacketText + 3);
    p.insert(p.end(), 30, 'N');
    return p;
}

// A broadcast "hi" from sender 7 followed by count name bytes and nothing after them (no terminator,
// no trailer).
std::vector<unsigned char> NameOfBytes(size_t count) {
    // The text starts at byte 11, as the 14-byte row that yields "hel" shows, so the name starts
    // at 11 + 3 = 14. With count 21 the packet has 35 bytes and 20 of the 21 name bytes are kept;
    // with 30 name bytes and a given length of 15, one is left.
    std::vector<unsigned char> p = Packet(7, ChatFlagChat, 0, BroadcastFlagBroadcast, "hi");
    p.resize(ChatPacketText + 3);
    p.insert(p.end(), count, 'N');
    return p;
}

// User chat keeps 127 bytes of text. In the row built from a126 a double-byte character would fill
// bytes 127 and 128, so the cut falls before it and 126 bytes remain. These strings must stay
// above packetRows, because objects at namespace scope are initialised in the order of their
// definition.
const std::string a200(200, 'a');
const std::string a127(127, 'a');
const std::string a126(126, 'a');

// The rows also fix which rule wins. A notice flag of exactly 1 stores the text whatever the chat
// flags or sender, so 0x41 is a notice with it and nothing without it. Flags 0x50 and 0x51 make a
// system message. Plain chat needs a sender in the directory. The byte limits differ: a notice is
// cut to 253 bytes of text, whereas for a broadcast the whole line is 253 bytes, so the 25 bytes
// of "/img0104/<c=00ff00>[GM]: " leave 228 for the text.
const PacketRow packetRows[] = {
    // Users' chat.
    {"UserChat",
     Packet(7, ChatFlagChat, 0, 0, "hello"),
     Whole,
     true,
     {white + "alice" + colon + " hello"},
     {},
     {{L::UserChat, 7, "hello", 0}, {L::UserChatShown, 7, "", 1}}},
    {"TwelveByteEmptyChat",
     Packet(7, ChatFlagChat, 0, 0, ""),
     12,
     true,
     {white + "alice" + colon + " "},
     {},
     {{L::UserChat, 7, "", 0}, {L::UserChatShown, 7, "", 1}}},
    {"UserChatWithoutListener",
     Packet(7, ChatFlagChat, 0, 0, "hello"),
     Whole,
     false,
     {white + "alice" + colon + " hello"},
     {},
     {}},
    {"UnknownSender", Packet(99, ChatFlagChat, 0, 0, "hello"), Whole, true, {}, {}, {}},
    {"Status6KeepsTextFromListener",
     Packet(11, ChatFlagChat, 0, 0, "hi"),
     Whole,
     true,
     {white + "muted" + colon + " hi"},
     {},
     {{L::UserChatShown, 11, "", 1}}},
    {"AdminBadge",
     Packet(8, ChatFlagChat, 0, 0, "hi"),
     Whole,
     true,
     {"/img0209 " + white + "boss" + colon + " hi"},
     {},
     {{L::UserChat, 8, "hi", 0}, {L::UserChatShown, 8, "", 1}}},
    {"VipBadge",
     Packet(9, ChatFlagChat, 0, 0, "hi"),
     Whole,
     false,
     {"/img0004" + white + "vip" + colon + " hi"},
     {},
     {}},
    {"AdminWinsOverVip",
     Packet(10, ChatFlagChat, 0, 0, "hi"),
     Whole,
     false,
     {"/img0209 " + white + "both" + colon + " hi"},
     {},
     {}},
    {"ListenerHearsNoLinkTags",
     Packet(7, ChatFlagChat, 0, 0, "see /<e0001x>here</e> now"),
     Whole,
     true,
     {white + "alice" + colon + " see /<e0001x>here</e> now"},
     {},
     {{L::UserChat, 7, "see here now", 0}, {L::UserChatShown, 7, "", 1}}},
    {"ChatCutTo127Bytes",
     Packet(7, ChatFlagChat, 0, 0, a200),
     Whole,
     true,
     {white + "alice" + colon + " " + a127},
     {},
     {{L::UserChat, 7, a127, 0}, {L::UserChatShown, 7, "", 1}}},
    {"ChatCutKeepsDoubleByteWhole",
     Packet(7, ChatFlagChat, 0, 0,
            a126 + "\xC4\xE3"
                   "bb"),
     Whole,
     true,
     {white + "alice" + colon + " " + a126},
     {},
     {{L::UserChat, 7, a126, 0}, {L::UserChatShown, 7, "", 1}}},
    {"ChatTextRunsToEndOfLength",
     Packet(7, ChatFlagChat, 0, 0, "hello"),
     14,
     true,
     {white + "alice" + colon + " hel"},
     {},
     {{L::UserChat, 7, "hel", 0}, {L::UserChatShown, 7, "", 1}}},

    // Rejections.
    {"SystemBitHidesChatBit", Packet(7, 0x41, 0, 0, "hi"), Whole, true, {}, {}, {}},
    {"SystemBitAlone", Packet(7, 0x40, 0, 1, "hi"), Whole, true, {}, {}, {}},
    {"NoChatBit", Packet(7, 0x12, 0, 1, "hi"), Whole, true, {}, {}, {}},
    {"NoticeFlagTwoIsNoNotice", Packet(7, 0, 2, 0, "hi"), Whole, true, {}, {}, {}},
    {"ElevenBytes", Packet(7, ChatFlagChat, 1, 0, "hello"), 11, true, {}, {}, {}},
    {"ZeroLength", Packet(7, ChatFlagChat, 1, 0, "hello"), 0, true, {}, {}, {}},
    {"NegativeLength", Packet(7, ChatFlagChat, 1, 0, "hello"), -5, true, {}, {}, {}},

    // Notices: any chat flags, any sender, markup kept.
    {"NoticeWithSystemAndChatBits",
     Packet(7, 0x41, 1, 0, "/<c=ff0000>news"),
     Whole,
     true,
     {"/<c=ff0000>news"},
     {},
     {{L::SystemNotice, 0, "/<c=ff0000>news", 0}}},
    {"NoticeFromUnknownSender", Packet(99, 0, 1, 1, "n"), Whole, true, {"n"}, {}, {{L::SystemNotice, 0, "n", 0}}},
    {"NoticeWithoutListener", Packet(7, 0, 1, 0, "n"), Whole, false, {"n"}, {}, {}},
    {"NoticeCutTo253Bytes",
     Packet(7, 0, 1, 0, std::string(300, 'n')),
     Whole,
     true,
     {std::string(253, 'n')},
     {},
     {{L::SystemNotice, 0, std::string(253, 'n'), 0}}},

    // System messages.
    {"SystemMessage",
     Packet(1, 0x50, 0, 0, "hello"),
     Whole,
     true,
     {"/img0310/<c=00ffff> : hello"},
     {},
     {{L::SystemNotice, 0, "/<c=00ffff>" + systemWords + ": hello", 0}}},
    {"SystemMessageWithChatBit", Packet(1, 0x51, 0, 1, "hello"), Whole, false, {"/img0310/<c=00ffff> : hello"}, {}, {}},
    {"SystemMessageWithoutListener",
     Packet(1, 0x50, 0, 0, "hello"),
     Whole,
     false,
     {"/img0310/<c=00ffff> : hello"},
     {},
     {}},

    // Broadcasts: announcements, never heard by the listener.
    {"BroadcastFromGlobalAdmin",
     Packet(GlobalAdminSenderId, ChatFlagChat, 0, BroadcastFlagBroadcast, "hi", "GM"),
     Whole,
     true,
     {},
     {"/img0410/<c=00ff00>[GM]: :hi"},
     {}},
    {"BroadcastFromAnotherSender",
     Packet(7, ChatFlagChat, 0, BroadcastFlagBroadcast, "hi", "GM"),
     Whole,
     true,
     {},
     {"/img0104/<c=00ff00>[GM]: hi"},
     {}},
    {"OwnBroadcastAsAdmin",
     Packet(8, ChatFlagChat, 0, BroadcastFlagBroadcast, "hello", "boss"),
     Whole,
     true,
     {},
     {"/img0209/<c=00ff00>[boss]: hello"},
     {}},
    {"AdminBroadcastOfAnotherUser",
     Packet(10, ChatFlagChat, 0, BroadcastFlagBroadcast, "hello", "both"),
     Whole,
     true,
     {},
     {"/img0104/<c=00ff00>[both]: hello"},
     {}},
    {"BroadcastNameCutByLength",
     Packet(7, ChatFlagChat, 0, BroadcastFlagBroadcast, "hi", "GMX"),
     16,
     true,
     {},
     {"/img0104/<c=00ff00>[GM]: hi"},
     {}},
    {"BroadcastEndsAtTextTerminator",
     Packet(7, ChatFlagChat, 0, BroadcastFlagBroadcast, "hi", "GM"),
     14,
     true,
     {},
     {"/img0104/<c=00ff00>[]: hi"},
     {}},
    {"BroadcastTextRunsToEndOfLength",
     Packet(7, ChatFlagChat, 0, BroadcastFlagBroadcast, "hi", "GM"),
     13,
     true,
     {},
     {"/img0104/<c=00ff00>[]: hi"},
     {}},
    {"BroadcastNameReadFor20Bytes",
     UnterminatedName(),
     Whole,
     true,
     {},
     {"/img0104/<c=00ff00>[" + std::string(20, 'N') + "]: hi"},
     {}},
    // The name's bound: 20 bytes, its terminator inside the 21-byte field or not, and never past the
    // length the caller gives.
    {"BroadcastName19Bytes",
     Packet(7, ChatFlagChat, 0, BroadcastFlagBroadcast, "hi", std::string(19, 'N')),
     Whole,
     true,
     {},
     {"/img0104/<c=00ff00>[" + std::string(19, 'N') + "]: hi"},
     {}},
    {"BroadcastName20Bytes",
     Packet(7, ChatFlagChat, 0, BroadcastFlagBroadcast, "hi", std::string(20, 'N')),
     Whole,
     true,
     {},
     {"/img0104/<c=00ff00>[" + std::string(20, 'N') + "]: hi"},
     {}},
    {"BroadcastName21BytesKeeps20",
     NameOfBytes(21),
     Whole,
     true,
     {},
     {"/img0104/<c=00ff00>[" + std::string(20, 'N') + "]: hi"},
     {}},
    {"BroadcastNameCutByLengthAt20",
     NameOfBytes(30),
     ChatPacketText + 3 + 20,
     true,
     {},
     {"/img0104/<c=00ff00>[" + std::string(20, 'N') + "]: hi"},
     {}},
    {"BroadcastNameCutByLengthAt1",
     NameOfBytes(30),
     ChatPacketText + 3 + 1,
     true,
     {},
     {"/img0104/<c=00ff00>[N]: hi"},
     {}},
    {"BroadcastNameWithDoubleByteCharacters",
     Packet(7, ChatFlagChat, 0, BroadcastFlagBroadcast, "hi", "\xC4\xE3\xBA\xC3GM"),
     Whole,
     true,
     {},
     {"/img0104/<c=00ff00>[\xC4\xE3\xBA\xC3GM]: hi"},
     {}},
    {"Broadcast253Bytes",
     Packet(7, ChatFlagChat, 0, BroadcastFlagBroadcast, std::string(253, 'b'), "GM"),
     Whole,
     true,
     {},
     {"/img0104/<c=00ff00>[GM]: " + std::string(253 - 25, 'b')},
     {}},
};

// Runs each row on a fresh panel, as GoogleTest builds a new fixture object for every parameter;
// no row sees the lines or users of another.
class PacketIntake : public ChatTest, public ::testing::WithParamInterface<PacketRow> {
protected:
    void SetUp() override {
        // Must come first: it initialises the panel that the lines below configure, and sets an
        // announcement capacity that the next line replaces.
        ChatTest::SetUp();
        panel.SetAnnouncementCapacity(4);
        // The rows refer to these ids. 99 is left out on purpose: chat from it is dropped, while a
        // notice from it is still stored. User 10 has both flags, which shows that the admin badge
        // wins over the VIP one.
        const PlayerInfo users[] = {MakeUser(7, "alice"), MakeUser(8, "boss", PlayerAdmin),
                                    MakeUser(9, "vip", PlayerVip), MakeUser(10, "both", PlayerAdmin | PlayerVip),
                                    MakeUser(11, "muted", 0, PlayerStatusChatMuted)};
        for (const PlayerInfo& u : users)
            panel.UpdateUser(&u);
        // Decides the badge of an admin's broadcast: 8 is the panel's own user and gets /img0209,
        // while 10, an admin too, gets /img0104 like an ordinary sender.
        panel.SetSelfId(8);
    }
};

TEST_P(PacketIntake, StoresExactLinesAndTellsTheListener) {
    const PacketRow& row = GetParam();
    // Made even for rows without a listener, so that the last comparison holds for them too: never
    // attached, it must have heard nothing. It is given the panel to read the history count at
    // each call.
    RecordingListener listener(&panel);
    if (row.withListener) panel.SetListener(&listener);
    // The panel is handed a copy holding exactly the given length, so reads past it are caught.
    const int length = row.length == Whole ? static_cast<int>(row.packet.size()) : row.length;
    // A negative length would put the end of the range before its beginning, so the copy is empty
    // then; the panel still receives the negative number itself.
    std::vector<unsigned char> exact(row.packet.begin(), row.packet.begin() + (length > 0 ? length : 0));
    // Asks for a buffer without spare capacity, so that a read one byte too far leaves the
    // allocation and a memory checker can see it. The standard makes this a request, not a
    // guarantee.
    exact.shrink_to_fit();
    panel.HandlePacket(length, exact.data());

    EXPECT_EQ(HistoryTexts(), row.history);
    EXPECT_EQ(AnnouncementTexts(), row.announcements);
    EXPECT_EQ(listener.calls, row.calls);
}

// The generator turns the row's name into the test's suffix, so one row can be picked with a
// filter and inserting a row does not rename the others.
INSTANTIATE_TEST_SUITE_P(Rows, PacketIntake, ::testing::ValuesIn(packetRows),
                         [](const ::testing::TestParamInfo<PacketRow>& param) { return param.param.name; });

TEST_F(ChatTest, NullPacketIsIgnored) {
    // The length is well above the 12 bytes that suffice for a packet, so the length check cannot
    // be what rejects this one; the null pointer must be noticed by itself.
    panel.HandlePacket(64, nullptr);
    EXPECT_EQ(panel.GetHistoryCount(), 0);
    EXPECT_EQ(panel.GetAnnouncementCount(), 0);
}

// A stored user chat line draws its badge, white name part and text: the markup of the line works
// while web addresses in it are dropped.
TEST_F(ChatTest, UserChatLineDrawsBadgeAndTextWithoutAddresses) {
    // The sender must be in the directory before the packet arrives, or its chat is dropped and
    // there is nothing to paint.
    const PlayerInfo boss = MakeUser(8, "boss", PlayerAdmin);
    panel.UpdateUser(&boss);
    Send(Packet(8, ChatFlagChat, 0, 0, "go www.example.com now"));
    const std::vector<HostCall> calls = PaintFrame();
    const std::string badge = host.ImageBySuffix("./data/highadmin.tga")->Path();
    std::vector<std::string> texts;
    int images = 0, zones = 0;
    for (const HostCall& c : calls) {
        if (c.op == HostCall::DrawText) {
            texts.push_back(c.text);
            EXPECT_EQ(c.colour, 0xFFFFFFu);
        }
        // Counts draws of this one badge by its path; another image in the frame would not disturb
        // the result.
        images += c.op == HostCall::ImageDraw && c.text == badge;
        zones += c.op == HostCall::AddZone;
    }
    // The stored line is "/img0209 ", the colour tag, then the name and text. The first piece is
    // the space behind the badge tag, which is drawn as text. The dropped address splits the rest
    // in two, and the spaces on both sides of it stay.
    EXPECT_EQ(texts, (std::vector<std::string>{" ", "boss" + colon + " go ", " now"}));
    EXPECT_EQ(images, 1);
    EXPECT_EQ(zones, 0);
}

// The listener may change the directory while it hears the chat: the line is still built from the
// sender as it was when the packet arrived.
TEST_F(ChatTest, ListenerRemovingTheSenderDoesNotDisturbTheLine) {
    // Removes the sender in OnUserChat, which comes before the line is stored. A panel that looked
    // the sender up again afterwards would find no name for the line.
    struct Remover : IChatListener {
        CChatPanel* panel;
        void OnUserChat(int id, const char*) override { panel->RemoveUser(id); }
        void OnUserChatShown(int) override {}
        void OnSystemNotice(const char*) override {}
    } remover;
    // A local class cannot reach the fixture's members by itself, so it needs this pointer, set
    // before the packet can trigger a callback.
    remover.panel = &panel;
    const PlayerInfo alice = MakeUser(7, "alice");
    panel.UpdateUser(&alice);
    panel.SetListener(&remover);
    Send(Packet(7, ChatFlagChat, 0, 0, "bye"));
    EXPECT_EQ(HistoryTexts(), (std::vector<std::string>{white + "alice" + colon + " bye"}));
    // Proves that the removal really happened; without it the test would also pass if the callback
    // had never run.
    EXPECT_EQ(panel.FindUser(7), nullptr);
}

struct StripRow {
    const char* name;
    const char* in;
    const char* out;
};

void PrintTo(const StripRow& row, std::ostream* out) { *out << row.name; }

// A tag pair is removed only when it is complete; a lone close tag or an unfinished open tag stays
// as text. In GreaterThanBeforeLink the first '>' stands before the link, so the end of the open
// tag has to be sought from the tag onwards, not from the start of the string: "x>y " is kept and
// "z" follows.
const StripRow stripRows[] = {
    {"TaggedLink", "see /<e0001x>here</e> now", "see here now"},
    {"CloseWithoutOpen", "a > b </e", "a > b </e"},
    {"GreaterThanBeforeLink", "x>y /<e0001t>z</e>", "x>y z"},
    {"OpenWithoutGreaterThan", "a /<e0001never", "a /<e0001never"},
    {"NoTags", "plain", "plain"},
    {"Empty", "", ""},
};

// Needs no panel or host, since the stripping is a free function from text to text.
class LinkTags : public ::testing::TestWithParam<StripRow> {};

TEST_P(LinkTags, StrippingKeepsTheLinkedWords) {
    // Building a std::string makes the comparison one of contents; two char pointers would be
    // compared by address.
    EXPECT_EQ(std::string(StripLinkTags(GetParam().in).GetString()), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Rows, LinkTags, ::testing::ValuesIn(stripRows),
                         [](const ::testing::TestParamInfo<StripRow>& param) { return param.param.name; });

} // namespace
