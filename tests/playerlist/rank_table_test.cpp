/*
 * Checks that a rank file is taken or refused as a whole, and which title a score then gets. A
 * test writes its bytes to a temporary file, loads it into a RankTable and asks for titles, so
 * parsing and lookup are checked together; the last test loads the rank.ini beside the executable
 * instead. The loaded flag links the two steps: once a load has failed, a lookup returns 0 and
 * leaves the caller's string as it was. A score under every threshold of a loaded table still gets
 * a title, that of the lowest one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "common/module_directory.h"
#include "list_fixture.h"
#include "playerlist/rank_table.h"

namespace {

// Gives the lines T0=0, T1=1 and so on, so an entry's threshold is its index: with 30 entries,
// score 15 finds T15 and 29 the last. The header is left to the caller, which states the count
// itself.
std::string Entries(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "T" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    return text;
}

// One file and what loading it must give. A refused file lists no lookups, since the test itself
// checks that such a table answers nothing.
struct LoadCase {
    const char* name;
    std::string file;
    bool loaded;
    std::vector<std::pair<int, std::string>> lookups; // score -> title, checked when loaded
};

// Makes file bytes printable for the trace, as the cases hold line ends, zero bytes and GBK text:
// a line feed comes out as \x0A.
std::string Describe(const std::string& bytes) {
    std::string out;
    for (const char ch : bytes) {
        // Where char is signed, 0xC2 would be negative and widen to FFFFFFC2 when printed, which
        // the buffer would cut to \xFF.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // Room for the backslash, the x, two digits and the ending zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// The longest title accepted and the shortest refused; one title too long refuses the whole file,
// even when the entry before it is good.
const std::string kTitle21(21, 'a');
const std::string kTitle22(22, 'b');

// Cases with zero bytes pass a length to std::string, because a bare literal would stop at the
// first zero. In the padded cases the blanks set where the digit falls: A= with 252 blanks puts
// the 7 at byte 255, which is read, while 254 blanks put it at byte 257, so no digits are left and
// the threshold reads as 0.
std::vector<LoadCase> LoadCases() {
    return {
        {"count 0", "Ranks=0\nA=1\n", false, {}},
        {"count 1", "Ranks=1\nA=5\n", true, {{0, "A"}, {5, "A"}}},
        {"count 30", "Ranks=30\n" + Entries(30), true, {{29, "T29"}, {-1, "T0"}, {15, "T15"}}},
        {"count 31", "Ranks=31\n" + Entries(31), false, {}},
        {"count below zero", "Ranks=-1\nA=1\n", false, {}},
        {"count without digits", "Ranks=x\nA=0\n", false, {}},
        {"count after blanks and a sign", "Ranks= +2\nA=0\nB=9\n", true, {{9, "B"}}},
        // Four bytes of key: the seventh byte on is "2", so the count is 2, not 12.
        {"key of four bytes", "Rank=12\nA=0\nB=10\n", true, {{10, "B"}, {3, "A"}}},
        {"header without '='", "Ranks 2\nA=0\nB=1\n", false, {}},
        {"empty file", "", false, {}},
        {"title of 21 bytes before another entry",
         "Ranks=2\n" + kTitle21 + "=0\nB=10\n",
         true,
         {{5, kTitle21}, {10, "B"}}},
        {"title of 22 bytes", "Ranks=2\nA=0\n" + kTitle22 + "=10\n", false, {}},
        {"'=' first", "Ranks=1\n=5\n", false, {}},
        {"empty threshold reads as 0", "Ranks=2\nA=\nB=-3\n", true, {{0, "A"}, {-1, "B"}}},
        {"blank before '=' kept, blanks after skipped", "Ranks=2\nA =  7\nB=3\n", true, {{7, "A "}, {6, "B"}}},
        {"threshold stops at the first other byte", "Ranks=2\nA=0\nB=12abc\n", true, {{12, "B"}, {11, "A"}}},
        {"threshold beyond 32 bits saturates",
         "Ranks=2\nA=0\nB=99999999999\n",
         true,
         {{INT_MAX, "B"}, {INT_MAX - 1, "A"}}},
        {"fewer lines than the count", "Ranks=3\nA=0\nB=1\n", false, {}},
        {"blank entry line", "Ranks=2\nA=0\n\nB=1\n", false, {}},
        {"entry without '='", "Ranks=2\nA=0\nB 1\n", false, {}},
        {"malformed lines after the last entry",
         "Ranks=1\nA=0\ngarbage\n=\n\n" + kTitle22 + "=1\n",
         true,
         {{100, "A"}}},
        {"CR LF line ends", "Ranks=2\r\nA=0\r\nB=10\r\n", true, {{10, "B"}, {9, "A"}}},
        {"last line without an end", "Ranks=1\nA=4", true, {{4, "A"}}},
        {"GBK titles",
         "Ranks=2\n\xC2\xE4\xC6\xC7=0\n\xD6\xC1\xD7\xF0=50\n",
         true,
         {{0, "\xC2\xE4\xC6\xC7"}, {50, "\xD6\xC1\xD7\xF0"}}},
        {"binary file", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0", 20), false, {}},
        // The title is drawn as a counted text: it must end where its C string ends.
        {"zero byte inside a title", std::string("Ranks=2\nA\0b=0\nB=10\n", 20), true, {{0, "A"}, {10, "B"}}},
        {"binary with '=' in the header", std::string("\x01\x02\x03\x04\x05=\0\xFF\n=\0\n", 12), false, {}},
        // A line is read up to 256 bytes, the rest skipped: padding beyond them is not looked at.
        {"lines padded to 256 bytes read whole",
         "Ranks=2" + std::string(249, ' ') + "\nA=" + std::string(252, ' ') + "7\nB=3\n",
         true,
         {{7, "A"}, {6, "B"}}},
        {"a threshold beyond the 256th byte is not read",
         "Ranks=2\nA=" + std::string(254, ' ') + "7\nB=3\n",
         true,
         {{0, "A"}, {3, "B"}}},
        {"a header whose '=' lies beyond the 256th byte", "Ranks" + std::string(300, ' ') + "=1\nA=0\n", false, {}},
    };
}

TEST(RankTableLoad, FilesFromTheTable) {
    for (const LoadCase& c : LoadCases()) {
        SCOPED_TRACE(std::string(c.name) + ": " + Describe(c.file));
        TempFile file(c.file);
        // A new table for each case, so the outcome of one cannot pass for that of the next.
        RankTable table;
        LoadRankTable(file.Path(), table);
        EXPECT_EQ(table.loaded, c.loaded);
        for (const auto& lookup : c.lookups) {
            CString title("unchanged");
            EXPECT_EQ(LookupRankTitle(table, lookup.first, title), 1) << "score " << lookup.first;
            // Compared by length and not as a C string: a title kept as A, zero, b would look like
            // A to a C string comparison.
            EXPECT_EQ(std::string(title.GetString(), static_cast<size_t>(title.GetLength())), lookup.second)
                << "score " << lookup.first;
        }
        // Several refused files contain A=0, which score 0 would reach, so a title here would come
        // from the entries of a failed load.
        if (!c.loaded) {
            CString title("unchanged");
            EXPECT_EQ(LookupRankTitle(table, 0, title), 0);
            EXPECT_STREQ(title.GetString(), "unchanged");
        }
    }
}

TEST(RankTableLoad, MissingFileLeavesTheTableUnloaded) {
    TempFile loaded("Ranks=1\nA=0\n");
    RankTable table;
    LoadRankTable(loaded.Path(), table);
    // Without a successful load first, the check after the missing file would also hold for a
    // table that was never filled.
    ASSERT_TRUE(table.loaded);
    // A second load that fails clears the earlier outcome.
    LoadRankTable((std::string(loaded.Path()) + ".missing").c_str(), table);
    EXPECT_FALSE(table.loaded);
    LoadRankTable(nullptr, table);
    EXPECT_FALSE(table.loaded);
}

// A file whose first entry line runs on for 50 MB: the entry is read from its first bytes, the rest of
// the line is skipped, and the lines after it still count.
TEST(RankTableLoad, AHugeLineIsSkippedAndTheLinesAfterItParse) {
    // The threshold 0 stands before the blanks, so cutting the line does not change it. Were the
    // remainder taken for a line of its own, it would be an entry without '=' and refuse the file.
    TempFile file("Ranks=3\nLow=0" + std::string(50 * 1024 * 1024, ' ') + "\nMid=100\nHigh=500\n");
    RankTable table;
    LoadRankTable(file.Path(), table);
    ASSERT_TRUE(table.loaded);
    const std::pair<int, const char*> cases[] = {{0, "Low"}, {100, "Mid"}, {499, "Mid"}, {500, "High"}};
    for (const auto& c : cases) {
        CString title;
        EXPECT_EQ(LookupRankTitle(table, c.first, title), 1);
        EXPECT_STREQ(title.GetString(), c.second) << "score " << c.first;
    }
}

TEST(RankTableLookup, ChoosesTheGreatestThresholdAtMostTheScore) {
    // The thresholds are out of order, so a lookup cannot stop at the first one too high: for
    // score 70, T1 fits, T2 at 100 does not, and T3 at 50 beats T1.
    TempFile file("Ranks=3\nT1=0\nT2=100\nT3=50\n");
    RankTable table;
    LoadRankTable(file.Path(), table);
    ASSERT_TRUE(table.loaded);
    const std::pair<int, const char*> cases[] = {{70, "T3"}, {50, "T3"}, {99, "T3"}, {100, "T2"},     {1000, "T2"},
                                                 {0, "T1"},  {49, "T1"}, {-5, "T1"}, {INT_MIN, "T1"}, {INT_MAX, "T2"}};
    for (const auto& c : cases) {
        CString title;
        EXPECT_EQ(LookupRankTitle(table, c.first, title), 1);
        EXPECT_STREQ(title.GetString(), c.second) << "score " << c.first;
    }
}

TEST(RankTableLookup, EqualThresholdsGiveTheFirstInTheFile) {
    TempFile file("Ranks=3\nFirst=10\nSecond=10\nHigh=90\n");
    RankTable table;
    LoadRankTable(file.Path(), table);
    ASSERT_TRUE(table.loaded);
    // 10, 11 and 89 reach the two equal thresholds but not 90. 9 and -100 reach none and fall back
    // to the lowest, where the tie again goes to the earlier entry.
    for (int score : {10, 11, 89, 9, -100}) {
        CString title;
        LookupRankTitle(table, score, title);
        EXPECT_STREQ(title.GetString(), "First") << "score " << score;
    }
}

TEST(RankTableLookup, UnloadedTableLeavesTheOutputAlone) {
    RankTable never;
    CString title("kept");
    EXPECT_EQ(LookupRankTitle(never, 5, title), 0);
    EXPECT_STREQ(title.GetString(), "kept");

    // Entries read before a fault stay in the table but are not used.
    TempFile partial("Ranks=3\nA=0\nB=1\n");
    RankTable table;
    LoadRankTable(partial.Path(), table);
    // Score 5 would reach B=1 if the two entries read were used.
    EXPECT_EQ(LookupRankTitle(table, 5, title), 0);
    EXPECT_STREQ(title.GetString(), "kept");
}

// The shipped ladder, as the list finds it next to the executable.
TEST(ShippedRankFile, LoadsAsAnIncreasingLadderOfGbkTitles) {
    // The directory and the file name are joined with nothing between them, so the directory must
    // end in a separator.
    RankTable table;
    LoadRankTable((GetModuleDirectory() + "rank.ini").GetString(), table);
    ASSERT_TRUE(table.loaded);
    EXPECT_GE(table.count, 10);
    EXPECT_LE(table.count, 30);
    EXPECT_LT(table.thresholds[0], 0);
    for (int i = 0; i < table.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(table.titles[i].GetLength(), 1);
        EXPECT_LE(table.titles[i].GetLength(), RankTitleMaxBytes);
        // Chinese text: every byte of a title belongs to a double-byte character.
        for (int b = 0; b < table.titles[i].GetLength(); ++b)
            EXPECT_GE(static_cast<unsigned char>(table.titles[i].GetAt(b)), 0x40);
        if (i > 0) {
            // Strictly increasing thresholds rule out ties, which would leave the later title
            // unreachable, and make entry 0 the lowest.
            EXPECT_GT(table.thresholds[i], table.thresholds[i - 1]);
        }
    }
    CString lowest;
    LookupRankTitle(table, INT_MIN, lowest);
    EXPECT_STREQ(lowest.GetString(), table.titles[0].GetString());
}

} // namespace
