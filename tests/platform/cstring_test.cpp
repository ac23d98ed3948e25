/*
 * Checks CString as a reference-counted byte string that copies its buffer only when a sharer is
 * changed. Sharing is judged by buffer identity, by the nRefs count and by an allocation counter
 * that must stay at zero. Tables of cases drive Format and the Left, Mid and Right slices, and
 * results that may hold zero bytes are compared through Bytes, by length. The later tests read the
 * CStringData header in front of the text, so they fix the memory layout, the block sizes and the
 * ownership of references as well as the text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "roompanels/cstring.h"
#include "support/counting_allocator.h"

namespace {

// Passes the length along, so bytes after an embedded zero take part in a comparison; built from
// the pointer alone, the result would end at the first zero.
std::string Bytes(const CString& s) { return std::string(s.GetString(), static_cast<size_t>(s.GetLength())); }

TEST(CString, EmptyStringAndCopiesAllocateNothing) {
    const CString first; // the module's one empty block, made on first use
    // Counting has to start after the shared empty block exists, or its one-time allocation could
    // be charged to the strings below.
    AllocationCounter counter;
    CString empty;
    CString alsoEmpty("");
    CString fromNull(static_cast<const char*>(nullptr));
    CString copy(empty);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_TRUE(empty.IsEmpty() && alsoEmpty.IsEmpty() && fromNull.IsEmpty() && copy.IsEmpty());
    EXPECT_STREQ(fromNull.GetString(), "");
}

TEST(CString, CopiesShareOneBufferWithoutAllocating) {
    CString original("\xC4\xE3\xBA\xC3 world");
    AllocationCounter counter;
    CString copy(original);
    CString assigned;
    assigned = copy;
    CString moved(std::move(assigned));
    CString byValue = [](CString s) { return s; }(original); // as DrawText receives its text
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_TRUE(copy.SharesBufferWith(original));
    EXPECT_TRUE(moved.SharesBufferWith(original));
    EXPECT_TRUE(byValue.SharesBufferWith(original));
    // For two char pointers EXPECT_EQ compares addresses, not text, so this holds only if both
    // strings use the same buffer.
    EXPECT_EQ(copy.GetString(), original.GetString());
    // A moved-from string must be empty and still usable, not left in an unspecified state.
    EXPECT_TRUE(assigned.IsEmpty());
}

TEST(CString, ChangingACopyLeavesTheOriginal) {
    CString original("abc");
    CString copy(original);
    // The append has to move copy to a buffer of its own first; written into the shared one, it
    // would change original too.
    copy += "def";
    EXPECT_EQ(original, "abc");
    EXPECT_EQ(copy, "abcdef");
    EXPECT_FALSE(copy.SharesBufferWith(original));
    CString self("xy");
    // Source and destination are the same buffer here, so the old text must stay readable until it
    // has been copied: "xy" becomes "xyxy".
    self += self;
    EXPECT_EQ(self, "xyxy");
    const CString& same = self;
    self = same; // assignment to itself keeps the text
    EXPECT_EQ(self, "xyxy");
}

TEST(CString, KeepsZeroBytesAndGbkBytes) {
    const char bytes[] = {'a', '\0', '\xC4', '\xE3'};
    CString s(bytes, 4);
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_EQ(Bytes(s), std::string(bytes, 4));
    EXPECT_EQ(s.GetString()[4], '\0');
    EXPECT_EQ(s.GetAt(2), '\xC4');
    // An index outside 0 to 3 gives a zero byte instead of reading out of bounds. GetAt(1) would
    // also give zero, from the stored byte, so a zero result alone does not mark the end of the
    // text.
    EXPECT_EQ(s.GetAt(-1), '\0');
    EXPECT_EQ(s.GetAt(4), '\0');
}

struct FormatCase {
    const char* format;
    const char* text;
    int number;
    const char* expected;
};

// The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before the
// minus is applied. With %x a negative number shows its two's complement bits, so -1 gives
// ffffffff.
const FormatCase formatCases[] = {
    {"%s", "\xCD\xE6\xBC\xD2", 0, "\xCD\xE6\xBC\xD2"},
    {"[%s]", "", 0, "[]"},
    {"%d", nullptr, -2147483647 - 1, "-2147483648"},
    {"%d", nullptr, 0, "0"},
    {"id %d.", nullptr, 42, "id 42."},
    {"%x", nullptr, 0xFF00AB, "ff00ab"},
    {"%x", nullptr, -1, "ffffffff"},
    {"%08x", nullptr, 0x1F, "0000001f"},
    {"no arguments", nullptr, 0, "no arguments"},
    {"", nullptr, 0, ""},
};

TEST(CString, FormatsStringsDecimalAndHexadecimal) {
    for (const FormatCase& c : formatCases) {
        CString s("old text");
        // A null text selects number as the argument, also for the formats without a conversion,
        // which leave it unused.
        if (c.text)
            s.Format(c.format, c.text);
        else
            s.Format(c.format, c.number);
        EXPECT_EQ(Bytes(s), c.expected) << c.format;
    }
    CString mixed;
    mixed.Format("%s:%d:%x", "a", 10, 10u);
    EXPECT_EQ(mixed, "a:10:a");
    // A null format empties the string; the earlier text must not survive.
    CString nothing("kept?");
    nothing.Format(nullptr);
    EXPECT_TRUE(nothing.IsEmpty());
}

TEST(CString, FormatsLongText) {
    const std::string longText(5000, 'q');
    CString s;
    s.Format("<%s>", longText.c_str());
    EXPECT_EQ(Bytes(s), "<" + longText + ">");
}

struct SliceCase {
    const char* what;
    // Lambdas without captures convert to this function pointer, so each row can carry its own
    // call.
    CString (*slice)(const CString&);
    const char* expected;
};

// A negative start moves to 0 and the count stays whole: Mid(-2, 3) gives "abc", not the "a" that
// a range from -2 to 1 would leave. With INT_MAX the sum of start and count would overflow an int,
// so the count must be limited by what remains: Mid(2, INT_MAX) gives 5 - 2 = 3 bytes.
const SliceCase sliceCases[] = {
    {"Left(0)", [](const CString& s) { return s.Left(0); }, ""},
    {"Left(2)", [](const CString& s) { return s.Left(2); }, "ab"},
    {"Left(length)", [](const CString& s) { return s.Left(5); }, "abcde"},
    {"Left(beyond)", [](const CString& s) { return s.Left(99); }, "abcde"},
    {"Left(-1)", [](const CString& s) { return s.Left(-1); }, ""},
    {"Right(2)", [](const CString& s) { return s.Right(2); }, "de"},
    {"Right(beyond)", [](const CString& s) { return s.Right(99); }, "abcde"},
    {"Right(-3)", [](const CString& s) { return s.Right(-3); }, ""},
    {"Mid(1, 3)", [](const CString& s) { return s.Mid(1, 3); }, "bcd"},
    {"Mid(3)", [](const CString& s) { return s.Mid(3); }, "de"},
    {"Mid(length)", [](const CString& s) { return s.Mid(5); }, ""},
    {"Mid(beyond)", [](const CString& s) { return s.Mid(99, 2); }, ""},
    {"Mid(-2, 3)", [](const CString& s) { return s.Mid(-2, 3); }, "abc"},
    {"Mid(2, beyond)", [](const CString& s) { return s.Mid(2, INT_MAX); }, "cde"},
    {"Mid(INT_MAX, INT_MAX)", [](const CString& s) { return s.Mid(INT_MAX, INT_MAX); }, ""},
    {"Mid(1, -1)", [](const CString& s) { return s.Mid(1, -1); }, ""},
};

TEST(CString, LeftMidRightClampToTheText) {
    const CString s("abcde");
    for (const SliceCase& c : sliceCases) {
        const CString part = c.slice(s);
        EXPECT_EQ(Bytes(part), c.expected) << c.what;
        // A slice needs a terminator at its own length: Left(2) must end where the source still
        // has 'c', so it cannot simply point into the source's text.
        EXPECT_EQ(part.GetString()[part.GetLength()], '\0') << c.what;
    }
    EXPECT_TRUE(CString().Left(3).IsEmpty());
    EXPECT_TRUE(CString().Mid(1, 1).IsEmpty());
    EXPECT_TRUE(CString().Right(1).IsEmpty());
}

TEST(CString, FindAtAndBeyondTheEnds) {
    const CString s("abcabc");
    EXPECT_EQ(s.Find('a'), 0);
    EXPECT_EQ(s.Find('c'), 2);
    EXPECT_EQ(s.Find('a', 1), 3);
    EXPECT_EQ(s.Find('c', 5), 5);
    // Starting at the length, here 6, or beyond it leaves nothing to search, while a negative
    // start counts as 0.
    EXPECT_EQ(s.Find('c', 6), -1);
    EXPECT_EQ(s.Find('a', INT_MAX), -1);
    EXPECT_EQ(s.Find('a', -5), 0);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find("bc"), 1);
    EXPECT_EQ(s.Find("bc", 2), 4);
    EXPECT_EQ(s.Find("abc", 3), 3);
    // From offset 4 only "bc" is left, which is shorter than the text sought, so nothing past the
    // end may be compared.
    EXPECT_EQ(s.Find("abc", 4), -1);
    EXPECT_EQ(s.Find("abcabcx"), -1);
    EXPECT_EQ(s.Find("bc", INT_MAX), -1);
    EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(CString().Find('a'), -1);
    EXPECT_EQ(CString().Find("a"), -1);
    // A zero byte inside the text is found like any other byte.
    EXPECT_EQ(CString("ab\0c", 4).Find('\0'), 2);
}

TEST(CString, ConcatenatesAndCompares) {
    CString a("ab");
    EXPECT_EQ(a + "cd", "abcd");
    EXPECT_EQ("x" + a, "xab");
    EXPECT_EQ(a + CString("\xC4\xE3"), "ab\xC4\xE3");
    a += 'c';
    // Null text and negative lengths append nothing; the "abc" expected below comes from the 'c'
    // added just before.
    a += static_cast<const char*>(nullptr);
    a.Append(nullptr, 5);
    a.Append("zz", -1);
    a.Append("zz", INT_MAX); // a length that cannot fit is refused before anything is read
    EXPECT_EQ(a, "abc");
    EXPECT_TRUE(CString("ab") < CString("abc"));
    // The first differing byte decides before the length does; length matters only when one text
    // is a prefix of the other, as in the line above.
    EXPECT_TRUE(CString("ab") < CString("b"));
    EXPECT_EQ(CString("\xFF").Compare("\x01"), 1); // bytes compare unsigned
    EXPECT_EQ(CString("").Compare(nullptr), 0);
    // Both read as "a" up to the first zero byte, but their lengths are 1 and 2, so they differ.
    EXPECT_NE(CString("a", 1), CString("a\0", 2));
    CString assigned("old");
    assigned = static_cast<const char*>(nullptr);
    EXPECT_TRUE(assigned.IsEmpty());
}

TEST(CString, HasTheClassLibraryLayout) {
    static_assert(sizeof(CString) == sizeof(char*), "one pointer");
    const CString text("hello");
    const CStringData* block = text.GetData();
    // The characters begin directly behind the header, so the header can be reached from the text
    // by stepping back one CStringData.
    EXPECT_EQ(reinterpret_cast<const char*>(block + 1), text.GetString());
    EXPECT_EQ(block->nRefs, 1);
    EXPECT_EQ(block->nDataLength, 5);
    EXPECT_EQ(block->nAllocLength, 5);
    {
        const CString copy(text);
        CString assigned;
        assigned = copy;
        // The three owners are text, copy and assigned; leaving the scope releases two of them.
        EXPECT_EQ(block->nRefs, 3);
    }
    EXPECT_EQ(block->nRefs, 1);
}

TEST(CString, BlocksNeverHaveTheSizesOfTheClassLibrarysPools) {
    // The class library returns blocks of room 64, 128, 256 and 512 to pools of its own instead of
    // freeing them; a block of the component's must never look like one of those.
    struct Case {
        int length;
        int room;
    };
    // Only a length that hits a pool size exactly gets one extra byte of room, so 64 becomes 65
    // while 63 and 65 keep theirs. The recorded text length does not change.
    const Case cases[] = {{1, 1}, {63, 63}, {64, 65}, {65, 65}, {128, 129}, {255, 255}, {256, 257}, {512, 513}};
    for (const Case& c : cases) {
        const std::string bytes(static_cast<size_t>(c.length), 'x');
        const CString text(bytes.c_str(), c.length);
        EXPECT_EQ(text.GetData()->nDataLength, c.length);
        EXPECT_EQ(text.GetData()->nAllocLength, c.room) << c.length;
        EXPECT_EQ(text.GetString()[c.length], '\0');
    }
}

TEST(CString, TheEmptyTextIsNeverFreed) {
    const CString empty;
    const long refs = empty.GetData()->nRefs;
    EXPECT_GE(refs, static_cast<long>(CString::EmptyRefs));
    {
        CString a, b("");
        CString c(a);
        EXPECT_TRUE(a.SharesBufferWith(empty) && b.SharesBufferWith(empty) && c.SharesBufferWith(empty));
    }
    // Three strings on the empty block have come and gone, and the count must be where it was; a
    // net loss per string would in time wear it down to a release.
    EXPECT_EQ(empty.GetData()->nRefs, refs);
    EXPECT_EQ(empty.GetData()->nDataLength, 0);
}

TEST(CString, AReferenceHandedOverAsAPointerIsOwnedOnce) {
    const CString text("abc");
    // The raw pointer now owns one reference, and Adopt takes it over without adding another, so
    // the count stays at 2 until adopted is destroyed. Adopting the same pointer twice would
    // release one reference too many.
    char* data = text.AddRefData();
    EXPECT_EQ(text.GetData()->nRefs, 2);
    {
        const CString adopted = CString::Adopt(data);
        EXPECT_TRUE(adopted.SharesBufferWith(text));
        EXPECT_EQ(text.GetData()->nRefs, 2);
    }
    EXPECT_EQ(text.GetData()->nRefs, 1);
    EXPECT_TRUE(CString::Adopt(nullptr).IsEmpty());
}

TEST(CString, ReserveGivesAFreshTerminatedBuffer) {
    CString s("old");
    const CString keep(s);
    // keep still shares the old block, so Reserve must hand out a new one. It also sets the length
    // and the terminator itself: three written bytes are enough for s to equal "new".
    char* out = s.Reserve(3);
    ASSERT_NE(out, nullptr);
    out[0] = 'n';
    out[1] = 'e';
    out[2] = 'w';
    EXPECT_EQ(s, "new");
    EXPECT_EQ(keep, "old");
    // A size of zero or less gives no buffer and also drops the text held before.
    EXPECT_EQ(s.Reserve(0), nullptr);
    EXPECT_EQ(s.Reserve(-4), nullptr);
    EXPECT_TRUE(s.IsEmpty());
}

} // namespace
