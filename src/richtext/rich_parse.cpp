// Parsing a line's markup into runs in one left-to-right pass: the scan jumps from one byte that may
// start a construct to the next (byte_masks.h), never starting one at the second byte of a double-byte
// character, and each run is placed into its row, split at the row's end and laid out as it arrives.
// The text holds no zero byte (SetText stops at the first), so a lead byte pairs with any byte after it.
//
// The constructs and their limits (every look at a byte is guarded by the text's length; a construct
// whose bytes are not all there is plain text):
//   line break    '\n': the next run starts a row.
//   web address   "http" or "www" (any case, first byte a lower-case 'h' or 'w'), outside a tagged link:
//                 a link run over the bytes that may stand in an address; with ParseLinks off the
//                 address is dropped. A target without "http://" or "https://" gets "http://" in front.
//   image         "/img" (any case) and four more bytes, eight in all: the image number from the two
//                 bytes after "/img" (-1 when they hold no number), the width in cells from the next two
//                 (4 when they hold none). Resets the colour.
//   colour        "/<c=RRGGBB>", eleven bytes, only with ParseColours: the colour of what follows (left
//                 as it was when the six bytes hold no hexadecimal number).
//   link open     "/<e" '0' any two bytes '1', seven bytes, then the target up to a '>' (at most the
//                 text's end; a '<' after its first two bytes also ends it) and one byte more: what
//                 follows is a link run. An unclosed tag keeps the previous target.
//   link close    "</e>", four bytes: the text since the last construct in the link colour, then defaults.
// Numbers inside tags are read from exactly the bytes the tag names, like a formatted scan of them.
#include <climits>
#include <cstring>

#include "common/ascii.h"
#include "common/text_cut.h"
#include "common/web_address.h"
#include "platform/platform.h"
#include "richtext/byte_masks.h"
#include "richtext/markup_number.h"
#include "richtext/rich_append.h"
#include "richtext/rich_line.h"
#include "richtext/rich_line_pool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Byte classes of the scan: everything but Plain may start a construct or a double-byte character.
enum ByteClass : unsigned char { Plain, Lead, Newline, AddressStart, Angle, Slash };

struct ClassTable {
    unsigned char of[256];
    constexpr ClassTable() : of() {
        for (int c = 0; c < 256; ++c)
            if (platform::IsLeadByte(static_cast<unsigned char>(c))) of[c] = Lead;
        of[static_cast<unsigned char>('\n')] = Newline;
        of[static_cast<unsigned char>('h')] = AddressStart;
        of[static_cast<unsigned char>('w')] = AddressStart;
        of[static_cast<unsigned char>('<')] = Angle;
        of[static_cast<unsigned char>('/')] = Slash;
    }
};
constexpr ClassTable Classes;

// The scan dispatches on exactly the bytes the masks mark.
constexpr bool ClassesMatchTheMasks() {
    int marked = 0;
    for (char special : ByteMasks::SpecialBytes)
        if (Classes.of[static_cast<unsigned char>(special)] != Plain &&
            Classes.of[static_cast<unsigned char>(special)] != Lead)
            ++marked;
    int classed = 0;
    for (int c = 0; c < 256; ++c)
        if (Classes.of[c] != Plain && Classes.of[c] != Lead) ++classed;
    return marked == classed && marked == static_cast<int>(sizeof ByteMasks::SpecialBytes);
}
static_assert(ClassesMatchTheMasks(), "every byte the masks mark has a construct, and no other byte has one");

// The bytes that may stand in a web address: letters, digits and "/.:&?=-_%$", stated once as ranges
// for both tests below: "$%&" and "-./0123456789:", the letters once bit 0x20 folds their case, and three
// bytes of their own.
struct ByteRange {
    unsigned char low, high;
};
constexpr ByteRange AddressRanges[] = {{'$', '&'}, {'-', ':'}};
constexpr ByteRange AddressLetters = {'a', 'z'}; // after folding
constexpr unsigned char AddressSingles[] = {'=', '?', '_'};

constexpr bool IsAddressByte(unsigned char c) {
    for (const ByteRange& r : AddressRanges)
        if (c >= r.low && c <= r.high) return true;
    const unsigned char folded = static_cast<unsigned char>(c | 0x20);
    if (folded >= AddressLetters.low && folded <= AddressLetters.high) return true;
    for (unsigned char single : AddressSingles)
        if (c == single) return true;
    return false;
}

struct AddressTable {
    bool of[256];
    constexpr AddressTable() : of() {
        for (int c = 0; c < 256; ++c)
            of[c] = IsAddressByte(static_cast<unsigned char>(c));
    }
};
constexpr AddressTable AddressBytes;

#if defined(__SSE2__)
// Bytes from r.low to r.high (unsigned, inclusive) as 0xFF, others as 0.
inline __m128i InRange(__m128i bytes, ByteRange r) {
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(r.low)));
    const __m128i span = _mm_set1_epi8(static_cast<char>(r.high - r.low));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, span), offset);
}

// IsAddressByte of sixteen bytes, one bit per byte.
inline unsigned AddressMask(const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i ok = InRange(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), AddressLetters);
    for (const ByteRange& r : AddressRanges)
        ok = _mm_or_si128(ok, InRange(bytes, r));
    for (unsigned char single : AddressSingles)
        ok = _mm_or_si128(ok, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(single))));
    return static_cast<unsigned>(_mm_movemask_epi8(ok));
}
#endif

#if defined(__SSE2__)
// Where a walk from byte k stops in a text of length bytes (at least sixteen): the first byte that
// stops(at)'s bits mark among the sixteen from at, or length. Sixteen bytes at a time; the last few
// come from the text's last sixteen bytes, the bits of those before k dropped. -1 for a shorter text.
template <typename Stops> inline int FirstStop(int k, int length, Stops stops) {
    if (length < 16) return -1;
    while (k < length) {
        const int at = k + 16 <= length ? k : length - 16;
        const unsigned found = stops(at) & (~0u << (k - at));
        if (found) return at + __builtin_ctz(found);
        k = at + 16;
    }
    return length;
}
#endif

// How many bytes from s[from] on (before s[length]) may stand in a web address.
int AddressLength(const char* s, int from, int length) {
    int k = from;
#if defined(__SSE2__)
    const int stop = FirstStop(k, length, [s](int at) { return ~AddressMask(s + at) & 0xFFFFu; });
    if (stop >= 0) return stop - from;
#endif
    while (k < length && AddressBytes.of[static_cast<unsigned char>(s[k])])
        ++k;
    return k - from;
}

// Tag lengths, in bytes.
enum : int {
    HttpLength = 4,       // "http"
    WwwLength = 3,        // "www"
    LinkCloseLength = 4,  // "</e>"
    ImageTagLength = 8,   // "/img" NN WW
    ImageNumberAt = 4,    // NN: the image number
    ImageCellsAt = 6,     // WW: the width in cells
    ImageFieldLength = 2, // bytes of NN and of WW
    ImageDefaultCells = 4,
    ColourTagLength = 11, // "/<c=" RRGGBB ">"
    ColourDigitsAt = 4,
    ColourDigits = 6,
    LinkOpenLength = 7,    // "/<e0" two bytes "1"
    LinkTargetMinimum = 2, // bytes of target before a '<' can end it
};

// A two-byte decimal field, as a formatted scan reads it.
bool ReadField(const char* text, int* value) { return ReadDecimal(text, ImageFieldLength, value); }

// The image's two fields NN WW at text: four digits are read at once, anything else field by field.
void ReadImageFields(const char* text, int* number, int* cells) {
    // Each byte less '0' is a digit when it is at most 9: adding 0x76 then sets no top bit, and neither
    // does the subtraction's borrow.
    const uint32_t values = Word4(text) - 0x30303030u;
    if ((((values + 0x76767676u) | values) & 0x80808080u) == 0) {
        unsigned char d[4];
        std::memcpy(d, &values, sizeof d);
        *number = d[0] * 10 + d[1];
        *cells = d[2] * 10 + d[3];
        return;
    }
    if (!ReadField(text, number)) *number = -1;
    if (!ReadField(text + ImageFieldLength, cells)) *cells = ImageDefaultCells;
}

// The value of each byte as a hexadecimal digit, -1 for the others.
struct HexTable {
    signed char of[256];
    constexpr HexTable() : of() {
        for (int c = 0; c < 256; ++c)
            of[c] = -1;
        for (int c = '0'; c <= '9'; ++c)
            of[c] = static_cast<signed char>(c - '0');
        for (int c = 'a'; c <= 'f'; ++c)
            of[c] = static_cast<signed char>(c - 'a' + 10);
        for (int c = 'A'; c <= 'F'; ++c)
            of[c] = static_cast<signed char>(c - 'A' + 10);
    }
};
constexpr HexTable HexDigits;

// The six colour digits; six hexadecimal digits are read directly, anything else as a formatted scan.
bool ReadColour(const char* text, unsigned* value) {
    unsigned sum = 0;
    int any = 0; // negative once a byte is no digit
    for (int k = 0; k < ColourDigits; ++k) {
        const int digit = HexDigits.of[static_cast<unsigned char>(text[k])];
        any |= digit;
        sum = sum * 16u + static_cast<unsigned>(digit & 15);
    }
    if (any < 0) return ReadHex(text, ColourDigits, value);
    *value = sum;
    return true;
}

} // namespace

// The state of one scan: the text, where the pending run began, and the second bytes of the double-byte
// characters passed so far (for the cuts of the run being wrapped).
struct CRichLine::Scanner {
    CRichLine& line;
    const char* s;
    int length;
    int flags;
    RichSegment pending;

    Scanner(CRichLine& owner, int parseFlags)
        : line(owner), s(owner.text_.GetString()), length(owner.text_.GetLength()), flags(parseFlags) {}

    // Back to a plain run in the default colour from offset on, with no row break pending. The image
    // width stays, and the fields only the append sets (text, box, link id, links) are left as they are.
    void Restart(int offset) {
        if (!pending.linkTarget.IsEmpty()) pending.linkTarget.Empty();
        pending.offset = offset;
        pending.colour = DefaultColour;
        pending.startsRow = 0;
        pending.image = 0;
        pending.kind = KindText;
    }

    void Emit(int end) {
        if (pending.offset >= end) return;
        line.AppendPieces(&pending, s + pending.offset, end - pending.offset, nullptr);
    }

    // Each construct at i: the index after it, or -1 when the bytes there are not that construct.
    int LineBreak(int i) {
        Emit(i);
        pending.offset = i + 1;
        pending.startsRow = 1;
        return i + 1;
    }

    int WebAddress(int i) {
        if (pending.kind == KindLink) return -1;
        // The text ends in a zero byte, so four bytes may be read wherever three remain.
        if (!((i + HttpLength <= length && WordMatchesNoCase(s + i, "http", HttpLength)) ||
              (i + WwwLength <= length && WordMatchesNoCase(s + i, "www\0", WwwLength))))
            return -1;
        Emit(i);
        const int k = AddressLength(s, i, length);
        Restart(i);
        pending.kind = KindLink;
        pending.colour = LinkColour;
        if (flags & ParseLinks) {
            const bool prefixed = HasWebPrefix(s + i, k);
            line.Keep(pending.linkTarget, WebPrefix, prefixed ? 0 : WebPrefixLength, s + i, k);
            line.AppendPieces(&pending, s + i, k, nullptr);
        }
        Restart(i + k);
        return i + k;
    }

    int LinkClose(int i) {
        if (!(i + LinkCloseLength <= length && s[i + 1] == '/' && s[i + 2] == 'e' && s[i + 3] == '>')) return -1;
        if (pending.offset < i) {
            pending.colour = LinkColour;
            Emit(i);
        }
        Restart(i + LinkCloseLength);
        return i + LinkCloseLength;
    }

    int Image(int i) {
        if (!(i + ImageTagLength <= length && WordMatchesNoCase(s + i, "/img", 4))) return -1;
        int number = -1;
        int cells = ImageDefaultCells;
        ReadImageFields(s + i + ImageNumberAt, &number, &cells);
        Emit(i);
        line.AppendImage(i, number, cells);
        Restart(i + ImageTagLength);
        pending.widthChars = cells; // the next runs carry the image's width, as they always have
        return i + ImageTagLength;
    }

    int Colour(int i) {
        if (!(i + ColourTagLength <= length && (flags & ParseColours) && s[i + 2] == 'c' && s[i + 3] == '=' &&
              s[i + ColourTagLength - 1] == '>'))
            return -1;
        Emit(i);
        unsigned colour = 0;
        if (ReadColour(s + i + ColourDigitsAt, &colour)) pending.colour = static_cast<int>(colour & 0xFFFFFFu);
        pending.colour &= 0xFFFFFF;
        pending.offset = i + ColourTagLength;
        return i + ColourTagLength;
    }

    int LinkOpen(int i) {
        if (!(i + LinkOpenLength < length && s[i + 2] == 'e' && s[i + 3] == '0' && s[i + 6] == '1')) return -1;
        Emit(i);
        pending.kind = KindLink;
        const int from = i + LinkOpenLength;
        const int end = LinkTargetEnd(from); // the target is s[from, end)
        const int k = end - from;
        const bool closed = end < length && s[end] == '>';
        if (flags & ParseLinks) {
            if (closed) {
                const bool prefixed = HasWebPrefix(s + from, k);
                line.Keep(pending.linkTarget, WebPrefix, prefixed ? 0 : WebPrefixLength, s + from, k);
            } else if (!HasWebPrefix(pending.linkTarget.GetString(), pending.linkTarget.GetLength())) {
                const CString old = pending.linkTarget;
                line.Keep(pending.linkTarget, WebPrefix, WebPrefixLength, old.GetString(), old.GetLength());
            }
        } else {
            Restart(end + 1);
        }
        // One byte past the target: its '>' (or '<'); past the end of the text for an unclosed tag.
        pending.offset = end + 1;
        return end + 1;
    }

    // Where a link target that starts at from ends: its first '>', or a '<' after its first
    // LinkTargetMinimum bytes, whichever comes first; the text's end when there is neither.
    int LinkTargetEnd(int from) const {
        const int openFrom = from + LinkTargetMinimum;
        int k = from;
#if defined(__SSE2__)
        const int stop = FirstStop(k, length, [text = s, openFrom](int at) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            const unsigned close = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('>'))));
            unsigned open = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))));
            if (openFrom > at) open &= openFrom - at < 16 ? ~0u << (openFrom - at) : 0u;
            return close | open;
        });
        if (stop >= 0) return stop;
#endif
        for (; k < length; ++k)
            if (s[k] == '>' || (s[k] == '<' && k >= openFrom)) return k;
        return length;
    }

    int SlashTag(int i) {
        const int image = Image(i);
        if (image >= 0) return image;
        if (!(i + 1 < length && s[i + 1] == '<')) return -1;
        const int colour = Colour(i);
        if (colour >= 0) return colour;
        return LinkOpen(i);
    }

    // The construct that may start at the special byte i: the index after it, or -1.
    int ConstructAt(int i, unsigned char cls) {
        switch (cls) {
        case Newline:
            return LineBreak(i);
        case AddressStart:
            return WebAddress(i);
        case Angle:
            return LinkClose(i);
        case Slash:
            return SlashTag(i);
        default:
            return -1;
        }
    }

    // With the masks: from one byte that may start a construct to the next, skipping those that are the
    // second byte of a double-byte character. boundary is a character boundary the scan has reached with
    // no construct after it (the end of the last construct).
    // Flattened: every construct is inlined into the loop, which runs once per special byte.
    __attribute__((flatten)) void RunWithMasks(const ByteMasks& masks) {
        ByteMasks::Specials specials(masks, 0);
        int boundary = 0;
        // A text without double-byte characters has no second bytes to skip.
        const bool anyLead = masks.anyLead;
        for (;;) {
            const int p = specials.Next();
            if (p >= length) break;
            if (anyLead && masks.FollowsLeadByte(p) && masks.IsSecondByte(p, boundary)) continue;
            const int next = ConstructAt(p, Classes.of[static_cast<unsigned char>(s[p])]);
            if (next < 0) continue;
            boundary = next;
            specials.SkipTo(next); // constructs end after the byte they start at
        }
        Emit(length);
    }

    // Without: byte by byte, double-byte characters stepped over whole.
    void RunByBytes() {
        int i = 0;
        while (i < length) {
            const unsigned char cls = Classes.of[static_cast<unsigned char>(s[i])];
            int next = -1;
            if (cls == Lead) {
                if (i + 1 < length && s[i + 1] != '\0') next = i + 2;
            } else {
                next = ConstructAt(i, cls);
            }
            i = next >= 0 ? next : i + 1;
        }
        Emit(i < length ? i : length);
    }
};

void CRichLine::Parse(int flags, int width) {
    if (width < 0 || width > MaxWrapWidth) return;
    if (text_.IsEmpty()) return;
    // The nodes keep whatever blocks they hold: the parse writes into those only it holds and lets go
    // of the others as it reaches them (Rewrite, Keep), and DropUnused frees those it leaves.
    if (segments_) DropRuns();
    lastFlags_ = flags;
    if (width == 0) {
        if (pool_) pool_->DropUnused();
        return;
    }
    wrapWidth_ = width;
    if (!pool_) pool_ = new (std::nothrow) Pool;
    if (!pool_) return;

    // The lead-byte masks give each cut in constant time and let the scan jump between special bytes.
    ByteMasks masks;
    masks_ = masks.Build(text_.GetString(), text_.GetLength()) ? &masks : nullptr;
    if (flags == 0) {
        // No markup: the whole text is one run, wrapped.
        RichSegment pending;
        pending.offset = 0;
        pending.text = text_;
        AppendSegment(&pending);
    } else {
        Scanner scanner(*this, flags);
        if (masks_)
            scanner.RunWithMasks(masks);
        else
            scanner.RunByBytes();
    }
    masks_ = nullptr;
    RunsChanged();
    pool_->DropUnused();
    if (segments_) {
        rowCount_ = last_->row + 1;
        pixelHeight_ = last_->box.bottom - segments_->box.top;
        pixelWidth_ = layoutRight_ - segments_->box.left;
    }
}
