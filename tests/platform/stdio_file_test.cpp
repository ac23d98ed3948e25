/*
 * Checks how CStdioFile splits a file into lines, by writing exact bytes to disk and comparing
 * what is read back with expected lists. The fixture writes in binary mode, so line ends reach the
 * file as given on any platform. The tables cover line ends, zero bytes and a byte limit per line.
 * The last tests fix the state between calls: a failed read empties the line, and opening again
 * starts from the first line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/stdio_file.h"

namespace {

// Writes bytes to a file of the test's own and removes it afterwards.
class StdioFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name of the running test is part of the path, so the tests of this fixture do not
        // overwrite each other's files.
        path_ = ::testing::TempDir() + "roompanels_stdio_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    }
    void TearDown() override { std::remove(path_.c_str()); }

    // A failed ASSERT returns from this function only, which is why it must return void; the
    // calling test carries on.
    void Write(const std::string& bytes) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path_;
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
    }

    std::vector<std::string> ReadAll() {
        std::vector<std::string> lines;
        CStdioFile file;
        EXPECT_TRUE(file.Open(path_.c_str()));
        CString line;
        while (file.ReadString(line))
            lines.emplace_back(line.GetString(), static_cast<size_t>(line.GetLength()));
        // The read that fails at the end must also clear line, or the last line would linger in
        // it.
        EXPECT_TRUE(line.IsEmpty());
        EXPECT_FALSE(file.ReadString(line)); // stays at the end
        return lines;
    }

    std::string path_;
};

using Lines = std::vector<std::string>;

struct LinesCase {
    const char* name;
    std::string bytes;
    Lines expected;
};

// A line end closes a line and does not open another, so "\n" gives one empty line and an empty
// file gives none. A CR is dropped only directly before the LF.
const LinesCase linesCases[] = {
    {"LF endings", "a\nbb\nccc\n", {"a", "bb", "ccc"}},
    {"CR LF endings", "a\r\nbb\r\n", {"a", "bb"}},
    {"mixed endings", "a\r\nb\nc\r\n", {"a", "b", "c"}},
    {"no final line end", "a\nlast", {"a", "last"}},
    {"empty file", "", {}},
    {"only a line end", "\n", {""}},
    {"empty lines kept", "\n\r\n\nx\n", {"", "", "", "x"}},
    {"CR inside a line kept", "a\rb\n", {"a\rb"}},
    {"NUL inside a line", std::string("a\0b\nc\n", 6), {std::string("a\0b", 3), "c"}},
    {"GBK bytes", "\xC4\xE3\xBA\xC3\r\n\xB6\xFE=1\n", {"\xC4\xE3\xBA\xC3", "\xB6\xFE=1"}},
};

TEST_F(StdioFileTest, SplitsLinesAsTextMode) {
    for (const LinesCase& c : linesCases) {
        Write(c.bytes);
        EXPECT_EQ(ReadAll(), c.expected) << c.name;
    }
}

TEST_F(StdioFileTest, ReadsALineOf100Kilobytes) {
    std::string big(100 * 1024, 'x');
    // Changing every seventh byte makes a lost, repeated or misplaced piece of the long line show
    // up in the comparison.
    for (size_t i = 0; i < big.size(); i += 7)
        big[i] = static_cast<char>('a' + i % 26);
    Write(big + "\r\nnext");
    EXPECT_EQ(ReadAll(), (Lines{big, "next"}));
}

struct LimitCase {
    const char* name;
    std::string bytes;
    int limit;
    Lines expected;
};

// A line longer than the limit keeps its first bytes; the rest of it is dropped and the next line
// starts after its end, as if it had been read whole.
const LimitCase limitCases[] = {
    {"shorter lines whole", "ab\ncd\n", 3, {"ab", "cd"}},
    {"a line of exactly the limit", "abc\nd\n", 3, {"abc", "d"}},
    {"longer lines cut", "abcdef\ngh\nijklmn", 3, {"abc", "gh", "ijk"}},
    {"CR LF after exactly the limit", "abc\r\nd\r\n", 3, {"abc", "d"}},
    {"CR LF after a cut", "abcdef\r\nd\r\n", 3, {"abc", "d"}},
    {"a CR inside the kept bytes of a cut line stays", "ab\rcd\nx\n", 3, {"ab\r", "x"}},
    {"a limit of 0 keeps nothing", "abc\n\nd", 0, {"", "", ""}},
};

// A CR before the LF does not count towards the limit, so "abc\r\n" fits a limit of 3. In "ab\rcd"
// the CR is the third byte kept and no LF follows it, so it stays.
TEST_F(StdioFileTest, KeepsAtMostTheLimitOfALine) {
    for (const LimitCase& c : limitCases) {
        Write(c.bytes);
        CStdioFile file;
        ASSERT_TRUE(file.Open(path_.c_str()));
        Lines lines;
        CString line;
        // Only the return value tells the end of the file: with a limit of 0 each line comes back
        // empty, yet "abc\n\nd" still counts as three.
        while (file.ReadString(line, c.limit))
            lines.emplace_back(line.GetString(), static_cast<size_t>(line.GetLength()));
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

TEST_F(StdioFileTest, ReopeningStartsAgainAndCloseEnds) {
    Write("one\ntwo\n");
    CStdioFile file;
    CString line;
    ASSERT_TRUE(file.Open(path_.c_str()));
    ASSERT_TRUE(file.ReadString(line));
    // Opening an object that is already open starts over, so the next read gives "one" again and
    // not "two".
    ASSERT_TRUE(file.Open(path_.c_str()));
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "one");
    file.Close();
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
    file.Close(); // twice is harmless
}

TEST(StdioFile, MissingFileOrNullPathReadsNothing) {
    CStdioFile file;
    // Starts with text in it, so that the failed read can be seen to clear it.
    CString line("stale");
    EXPECT_FALSE(file.ReadString(line)); // never opened
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_FALSE(file.Open(nullptr));
    EXPECT_FALSE(file.Open("")); // no name: not a file of the working directory either
    EXPECT_FALSE(file.Open((::testing::TempDir() + "roompanels_no_such_file.ini").c_str()));
    EXPECT_FALSE(file.ReadString(line));
}

} // namespace
