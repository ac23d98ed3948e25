#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "richtext/rich_line.h"
#include "richtext_fixture.h"

namespace {

// Texts made of the bytes markup is built from, so that tags, half tags and addresses meet at every
// position, the end of the text included.
std::string MarkupSoup(uint32_t seed, int length) {
    static const char* pieces[] = {"/",    "<",       ">",        "e",    "0",    "1",   "c", "=",  "img",
                                   "/img", "/<e0001", "/<c=",     "</e>", "http", "www", ".", "\n", "a",
                                   "F",    " ",       "\xC4\xE3", "\xC4", "\x80", "-",   "x"};
    std::string s;
    while (static_cast<int>(s.size()) < length) {
        seed = seed * 1103515245u + 12345u;
        s += pieces[(seed >> 16) % (sizeof(pieces) / sizeof(pieces[0]))];
    }
    s.resize(static_cast<size_t>(length));
    return s;
}

TEST(RobustParseTest, AnyMarkupGivesAConsistentLine) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const std::string text = MarkupSoup(seed, 1 + static_cast<int>(seed * 37 % 253));
        for (int flags : {0, 1, 3, 5, 7}) {
            for (int width : {1, 2, 3, 40, 300}) {
                CRichLine line;
                ParseLine(line, text, flags, width);
                ExpectListConsistent(line);
                const CString& all = line.GetText();
                for (const RichRun& s : line.Runs()) {
                    // Every run's bytes are the line's own bytes at the run's offset.
                    ASSERT_LE(s.offset + s.text.GetLength(), all.GetLength());
                    EXPECT_EQ(Str(s.text),
                              Str(all).substr(static_cast<size_t>(s.offset), static_cast<size_t>(s.text.GetLength())));
                    if (s.kind == KindLink) {
                        // Link targets are web addresses, whatever the markup held.
                        std::string head = Str(s.linkTarget).substr(0, 8);
                        for (char& ch : head)
                            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                        EXPECT_TRUE(head.rfind("http://", 0) == 0 || head == "https://") << Str(s.linkTarget);
                    }
                }
                CRichLine copy;
                copy.CopyFrom(line);
                EXPECT_EQ(RunsOf(copy), RunsOf(line));
                EXPECT_EQ(copy.GetRowCount(), line.GetRowCount());
            }
        }
    }
}

} // namespace
