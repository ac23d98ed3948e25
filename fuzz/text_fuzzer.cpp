// Text type: a few CString values and a std::string beside each, driven by the fuzzer's bytes through
// construction (from C strings and from bytes with a length, embedded zeros included), copies, moves,
// Mid, Left, Right, Find, Format, +=, + and the comparisons. After every step each value holds its
// std::string's bytes, and every block is well formed: terminated, its reference count the number of
// values that share it, its allocated length never 64, 128, 256 or 512, and the empty text's count back
// where it started once no value holds it. Input: steps, each an opcode and its arguments.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "fuzz_host.h"
#include "roompanels/roompanels.h"

namespace {

// With four slots, a quarter of the byte pairs give a == b, so operations of a value on itself
// come up often.
enum { Slots = 4 };

// values[i] and models[i] describe the same text, so a step that changes one must change the other
// before the next CheckPool.
struct Pool {
    CString values[Slots];
    std::string models[Slots];
};

// The length comes from GetLength, so bytes after an embedded zero are kept; building from the
// pointer alone would stop there.
std::string Bytes(const CString& s) { return std::string(s.GetString(), static_cast<size_t>(s.GetLength())); }

// The C string view of a model: up to its first zero byte.
std::string CText(const std::string& s) { return std::string(s.c_str()); }

// Compare and std::string::compare agree in sign, not necessarily in magnitude, so results are
// reduced to -1, 0 or 1 first.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Works in two passes: the first counts how many slots point at each block, the second compares
// those counts with nRefs. The counts are exact, so no CString outside the pool may be alive
// during the call.
void CheckPool(const Pool& p, long emptyBase) {
    // Keyed by the pointer, not the characters: two blocks with equal text are separate entries.
    std::map<const char*, long> sharing;
    long empties = 0;
    for (int i = 0; i < Slots; ++i) {
        const CString& v = p.values[i];
        FUZZ_CHECK(Bytes(v) == p.models[i], "value %d holds %d bytes '%.40s', the model %zu '%.40s'", i, v.GetLength(),
                   v.GetString(), p.models[i].size(), p.models[i].c_str());
        const CStringData* block = v.GetData();
        // Reads through the pointer because GetAt returns 0 for this index without looking at
        // memory.
        FUZZ_CHECK(v.GetString()[v.GetLength()] == '\0', "value %d is not terminated", i);
        FUZZ_CHECK(block->nDataLength >= 0 && block->nDataLength <= block->nAllocLength,
                   "value %d: length %d in room for %d", i, block->nDataLength, block->nAllocLength);
        const int room = block->nAllocLength;
        // NewBlock adds one byte to such a length, so a 64-byte text sits in a block of room 65.
        FUZZ_CHECK(room != 64 && room != 128 && room != 256 && room != 512, "value %d: a block of room %d", i, room);
        FUZZ_CHECK(v.IsEmpty() == (v.GetLength() == 0), "IsEmpty disagrees with the length");
        // All default-constructed strings point at the one shared empty block, so comparing
        // pointers recognises it. The temporary is gone again before the block's count is read
        // below.
        if (v.GetString() == CString().GetString())
            ++empties;
        else
            ++sharing[v.GetString()];
    }
    for (int i = 0; i < Slots; ++i) {
        const CString& v = p.values[i];
        if (v.GetString() == CString().GetString()) continue;
        FUZZ_CHECK(v.GetData()->nRefs == sharing[v.GetString()], "value %d: %ld references, %ld values share it", i,
                   v.GetData()->nRefs, sharing[v.GetString()]);
    }
    // The extra 1 is the temporary CString() whose header is being read. With a fresh pool all
    // four slots are empty, so the count is emptyBase + 5.
    FUZZ_CHECK(CString().GetData()->nRefs == emptyBase + empties + 1, "the empty text has %ld references, expected %ld",
               CString().GetData()->nRefs - 1, emptyBase + empties);
}

// Without zeros the length asked for is 0 to 79 or 600 to 679. Callers pass such a text on as
// c_str() yet store the whole string as the model, so a zero byte in it would make the two differ.
std::string Arg(FuzzInput& in, bool withZeros) {
    if (!withZeros) return in.Text(in.Byte() % 80 + (in.Bool() ? 0 : 600));
    std::vector<uint8_t> b = in.Bytes(in.Byte() % 80);
    return std::string(b.begin(), b.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    // Taken anew for each input because the empty block is static and its count carries over
    // between calls; the 1 subtracted is the temporary itself.
    const long emptyBase = CString().GetData()->nRefs - 1;
    {
        // The pool lives in an inner block so that its destructors have returned every reference
        // before the final check.
        Pool p;
        CheckPool(p, emptyBase);
        int steps = 0;
        while (!in.Empty() && steps++ < 200) {
            // Trimming comes before the step, so a 4096-byte text may still double to 8192 and is
            // emptied only at the start of the next step.
            for (int i = 0; i < Slots; ++i) // appends double a text: keep them small
                if (p.models[i].size() > 4096) p.values[i].Empty(), p.models[i].clear();
            // The low four bits choose the case; bit 0x20 is independent of them and picks a
            // variant in cases 4, 5 and 13.
            const uint8_t op = in.Byte();
            const int a = in.Byte() % Slots;
            const int b = in.Byte() % Slots;
            CString& x = p.values[a];
            std::string& mx = p.models[a];
            const CString& y = p.values[b];
            // A copy, not a reference: when a == b, y is x itself, and the model's old text is
            // still needed after the slot changes.
            const std::string my = p.models[b];
            switch (op % 16) {
            case 0: { // from a C string
                const std::string s = Arg(in, false);
                x = CString(s.c_str());
                mx = s;
                break;
            }
            case 1: { // from bytes and a length, zeros included; a length that is not positive gives nothing
                const std::string s = Arg(in, true);
                // The constructor copies length bytes without knowing how many exist, so length
                // must not exceed s.size().
                const int length = in.Bool() ? static_cast<int>(s.size()) : in.Range(-3, static_cast<int>(s.size()));
                x = CString(s.data(), length);
                mx = length > 0 ? s.substr(0, static_cast<size_t>(length)) : std::string();
                break;
            }
            case 2: // a copy shares the block
                x = y;
                mx = my;
                FUZZ_CHECK(x.SharesBufferWith(y), "a copy does not share its block");
                break;
            case 3: { // move
                CString moved(static_cast<CString&&>(p.values[b]));
                // The move leaves slot b empty. Clearing its model must precede the assignment to
                // mx: when a == b the text goes out and comes back, and the reverse order would
                // leave the model empty.
                p.models[b].clear();
                x = static_cast<CString&&>(moved);
                mx = my;
                break;
            }
            case 4: { // Mid: the first and the count clamped to the text
                const int first = in.Int();
                const int count = in.Int();
                // Signed 64-bit values keep negative arguments negative in the comparisons. For a
                // text of 5, first 3 and count 10 give f = 3 and c = 2; first 9 gives f = 5, which
                // substr accepts, while a larger position would throw.
                const long long len = static_cast<long long>(my.size());
                const long long f = first < 0 ? 0 : (first > len ? len : first);
                const long long c = count < 0 ? 0 : (count > len - f ? len - f : count);
                x = (op & 0x20) ? y.Mid(first, count) : y.Mid(first);
                mx = (op & 0x20) ? my.substr(static_cast<size_t>(f), static_cast<size_t>(c))
                                 : my.substr(static_cast<size_t>(f));
                break;
            }
            case 5: {
                const int count = in.Int();
                const long long len = static_cast<long long>(my.size());
                const long long c = count < 0 ? 0 : (count > len ? len : count);
                x = (op & 0x20) ? y.Right(count) : y.Left(count);
                // For a text of 5 and a count of 2, Right takes the bytes from position 3 and Left
                // the first two.
                mx = (op & 0x20) ? my.substr(static_cast<size_t>(len - c)) : my.substr(0, static_cast<size_t>(c));
                break;
            }
            case 6: { // Find of a byte and of a text, from any start
                const int start = in.Int();
                const char ch = static_cast<char>(in.Byte());
                const std::string sub = in.Text(6);
                const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
                const size_t at1 = my.find(ch, from);
                // An empty sub matches at any start up to the length: in a text of 3, start 3
                // gives 3 and start 4 gives -1, the same in both classes.
                const size_t at2 = my.find(sub, from);
                FUZZ_CHECK(y.Find(ch, start) == (at1 == std::string::npos ? -1 : static_cast<int>(at1)),
                           "Find('%c', %d) gives %d", ch, start, y.Find(ch, start));
                FUZZ_CHECK(y.Find(sub.c_str(), start) == (at2 == std::string::npos ? -1 : static_cast<int>(at2)),
                           "Find('%s', %d) gives %d", sub.c_str(), start, y.Find(sub.c_str(), start));
                FUZZ_CHECK(y.Find(static_cast<const char*>(nullptr)) == -1, "Find(null) found something");
                break;
            }
            case 7: { // Format with "%s", "%d", "%x"
                const int n = in.Int();
                char buffer[64];
                switch (in.Byte() % 4) {
                case 0:
                    // "%s" stops at the first zero byte, so the model is CText(my) rather than my.
                    x.Format("%s", CText(my).c_str());
                    mx = CText(my);
                    break;
                case 1:
                    x.Format("%d", n);
                    std::snprintf(buffer, sizeof buffer, "%d", n);
                    mx = buffer;
                    break;
                case 2:
                    x.Format("%x", static_cast<unsigned>(n));
                    std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(n));
                    mx = buffer;
                    break;
                default: {
                    const std::string s = CText(my);
                    x.Format("[%s]: %d/%x", s.c_str(), n, static_cast<unsigned>(n));
                    // Only the bounded tail goes through buffer: at most 3 + 11 + 1 + 8 = 23
                    // characters. The text, which can be far longer than 64 bytes, is joined
                    // outside it.
                    std::snprintf(buffer, sizeof buffer, "]: %d/%x", n, static_cast<unsigned>(n));
                    mx = "[" + s + buffer;
                }
                }
                break;
            }
            case 8: // += a text (itself included), a C string, a byte
                x += y;
                mx += my;
                break;
            case 9: {
                const std::string s = Arg(in, false);
                x += s.c_str();
                mx += s;
                break;
            }
            case 10: {
                const char ch = static_cast<char>(in.Byte());
                // Appended with a length of 1, so a zero byte lengthens the text like any other.
                x += ch;
                mx += ch;
                break;
            }
            case 11: { // +, three ways
                const std::string s = Arg(in, false);
                switch (in.Byte() % 3) {
                case 0:
                    x = x + y;
                    mx = mx + my;
                    break;
                case 1:
                    // When s is empty, Append returns early and x ends up sharing y's block, which
                    // CheckPool then counts as two holders.
                    x = y + s.c_str();
                    mx = my + s;
                    break;
                default:
                    x = s.c_str() + y;
                    mx = s + my;
                }
                break;
            }
            case 12: { // comparisons
                const std::string s = Arg(in, false);
                FUZZ_CHECK(Sign(y.Compare(s.c_str())) == Sign(my.compare(s)), "Compare('%.30s') gives %d", s.c_str(),
                           y.Compare(s.c_str()));
                FUZZ_CHECK((x == y) == (mx == my), "== of two values");
                FUZZ_CHECK((x != y) == (mx != my), "!= of two values");
                FUZZ_CHECK((y == s.c_str()) == (my == s), "== of a C string");
                // operator< passes the right side as a C string, so it ends at its first zero
                // while the left side counts in full. With x "a" and y "a", zero, "b", x < y is
                // false.
                FUZZ_CHECK((x < y) == (mx.compare(CText(my)) < 0), "< of two values");
                FUZZ_CHECK(y.GetAt(in.Int() % 300) == '\0' || !my.empty(), "GetAt of an empty text");
                break;
            }
            case 13: // Empty, and a reference handed over as a bare pointer and taken back
                if (op & 0x20) {
                    x.Empty();
                    mx.clear();
                } else {
                    // AddRefData raises the count and Adopt does not, so the pair adds exactly one
                    // reference; an Adopt that also counted would show as one too many in
                    // CheckPool.
                    char* bare = y.AddRefData();
                    x = CString::Adopt(bare);
                    mx = my;
                }
                break;
            case 14: { // Reserve and fill
                // The range spans 64, 128, 256 and 512, the lengths at which NewBlock adds a byte.
                const int n = in.Range(-2, 700);
                const uint8_t fill = in.Byte();
                char* out = x.Reserve(n);
                FUZZ_CHECK((out != nullptr) == (n > 0), "Reserve(%d) gave %s", n, out ? "room" : "none");
                // Fills exactly n bytes, since Reserve has already put the terminator at out[n]. A
                // fill of 0 still leaves a text of length n.
                if (out) std::memset(out, fill, static_cast<size_t>(n));
                mx = n > 0 ? std::string(static_cast<size_t>(n), static_cast<char>(fill)) : std::string();
                break;
            }
            default: { // self-assignment and a temporary copy
                CString& same = x;
                // Assignment raises the count before dropping the old reference. For a sole holder
                // it goes 1, 2, 1; dropping first would reach zero and free the block still in
                // use.
                x = same;
                // copy ends with this case's scope, before CheckPool, which would otherwise find
                // one reference too many.
                CString copy(y);
                FUZZ_CHECK(copy.GetData()->nRefs >= 2 || copy.GetString() == CString().GetString(),
                           "a copy did not take a reference");
                break;
            }
            }
            CheckPool(p, emptyBase);
        }
    }
    FUZZ_CHECK(CString().GetData()->nRefs - 1 == emptyBase, "the empty text's count moved by %ld",
               CString().GetData()->nRefs - 1 - emptyBase);
    return 0;
}
