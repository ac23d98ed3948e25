// AddText: plain lines for the history or the announcements. The 256-byte text field is never written
// or read past, whatever length says; long texts keep a character-safe prefix of at most 253 bytes.
// Texts come in buffers of exactly their own size, so a sanitizer build sees any read beyond them.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "boundary/facade_fixture.h"

namespace {

// "\xC4\xE3" is one double-byte GBK character.
std::string Doubles(int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "\xC4\xE3";
    return s;
}

struct TextRow {
    const char* name;
    std::string text;
    bool terminated; // false: the buffer holds the text without a terminating zero
    int length;
    std::string shown;
};

void PrintTo(const TextRow& row, std::ostream* out) { *out << row.name; }

const TextRow textRows[] = {
    {"ShortText", "hello", true, 5, "hello"},
    {"Length255KeepsWhatTheStoreKeeps", std::string(255, 'a'), true, 255, std::string(253, 'a')},
    {"Length300Keeps253", std::string(300, 'a'), true, 300, std::string(253, 'a')},
    {"DoubleByteTextIsNotSplit", Doubles(150), true, 300, Doubles(126)},
    {"DoubleByteTextAfterOneByte", "a" + Doubles(150), true, 301, "a" + Doubles(126)},
    {"LengthTooShortForTheText", std::string(300, 'b'), true, 10, std::string(10, 'b')},
    {"UnterminatedBufferOfLength", std::string(10, 'e'), false, 10, std::string(10, 'e')},
    {"LengthTooLongForTheText", "hello", true, 300, "hello"},
    {"NegativeLength", "hi", true, -1, "hi"},
    {"UnterminatedFieldOf256", std::string(256, 'c'), false, 256, std::string(253, 'c')},
    {"UnterminatedFieldWithSmallLength", std::string(256, 'd'), false, 3, "ddd"},
    {"LengthZero", "zero", true, 0, ""},
    {"GbkText", "\xC4\xE3\xBA\xC3 ok", true, 7, "\xC4\xE3\xBA\xC3 ok"},
};

// A panel 300 cells wide: a 253-byte line fits one row and is drawn as one text.
class FacadeAddText : public FacadeTest, public ::testing::WithParamInterface<TextRow> {};

TEST_P(FacadeAddText, StoresABoundedCharacterSafeText) {
    const TextRow& row = GetParam();
    InitPair(10, 3, 1800);
    std::vector<char> buffer(row.text.begin(), row.text.end());
    if (row.terminated) buffer.push_back('\0');

    pair.AddText(buffer.data(), row.length, 0);

    EXPECT_EQ(Chat().GetHistoryCount(), 1);
    EXPECT_EQ(Chat().GetAnnouncementCount(), 0);
    EXPECT_EQ(AllChatText(), row.shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, FacadeAddText, ::testing::ValuesIn(textRows),
                         [](const ::testing::TestParamInfo<TextRow>& param) { return param.param.name; });

class FacadeAddTextKind : public FacadeTest, public ::testing::WithParamInterface<int> {};

TEST_P(FacadeAddTextKind, AnyNonZeroFlagMakesAnAnnouncement) {
    const int asAnnouncement = GetParam();
    InitPair(10, 3, 1800);
    pair.AddText("news", 4, asAnnouncement);
    EXPECT_EQ(Chat().GetAnnouncementCount(), 1);
    EXPECT_EQ(Chat().GetHistoryCount(), 0);
    // An ordinary announcement: the announcement badge, then the text.
    EXPECT_EQ(ChatImageDraws("data/KEMUser.tga"), 1);
    EXPECT_EQ(AllChatText(), "news");
}

INSTANTIATE_TEST_SUITE_P(Flags, FacadeAddTextKind, ::testing::Values(1, 7, -1, INT_MIN));

TEST_F(FacadeTest, ZeroFlagMakesAPlainHistoryLine) {
    InitPair(10, 3, 1800);
    pair.AddText("/<c=ff0000>red http://example.com", 33, 0);
    EXPECT_EQ(Chat().GetHistoryCount(), 1);
    EXPECT_EQ(Chat().GetAnnouncementCount(), 0);
    const std::vector<HostCall> calls = PaintChat();
    // No badge, markup colours honoured, web addresses dropped (no link zone, no underline).
    for (const HostCall& c : calls) {
        EXPECT_NE(c.op, HostCall::ImageDraw);
        EXPECT_NE(c.op, HostCall::AddZone);
        EXPECT_NE(c.op, HostCall::DrawLine);
    }
    std::vector<HostCall> texts;
    for (const HostCall& c : calls)
        if (c.op == HostCall::DrawText) texts.push_back(c);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].colour, 0xFF0000u);
}

TEST_F(FacadeTest, NullTextAddsNothing) {
    InitPair();
    pair.AddText(nullptr, 5, 0);
    pair.AddText(nullptr, 5, 1);
    EXPECT_EQ(Chat().GetHistoryCount(), 0);
    EXPECT_EQ(Chat().GetAnnouncementCount(), 0);
}

} // namespace
