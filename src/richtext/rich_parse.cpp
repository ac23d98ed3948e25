// Parsing a line's markup into runs in one left-to-right pass, byte by byte over a class table: a
// double-byte character is stepped over whole, so no construct starts at its second byte. Each run is
// placed into its row, split at the row's end and laid out as it arrives (rich_wrap.cpp).
//
// The constructs and their limits (every read is guarded by the text's length; a construct whose bytes
// are not all there is plain text):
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
#include "common/ascii.h"
#include "common/block_recycler.h"
#include "common/web_address.h"
#include "platform/platform.h"
#include "richtext/markup_number.h"
#include "richtext/rich_builder.h"
#include "richtext/rich_line.h"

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

// The bytes that may stand in a web address: letters, digits and "/.:&?=-_%$".
struct AddressTable {
    bool of[256];
    constexpr AddressTable() : of() {
        for (int c = 'a'; c <= 'z'; ++c)
            of[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c)
            of[c] = true;
        for (int c = '0'; c <= '9'; ++c)
            of[c] = true;
        for (const char* p = "/.:&?=-_%$"; *p; ++p)
            of[static_cast<unsigned char>(*p)] = true;
    }
};
constexpr AddressTable AddressBytes;

// Tag lengths, in bytes.
enum : int {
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

// True when the bytes of word (lower case) stand at s[at] in a text of length bytes, letters compared
// without regard to case.
bool MatchesNoCase(const char* s, int at, int length, const char* word) {
    for (int k = 0; word[k] != '\0'; ++k)
        if (!(at + k < length && LowerAscii(s[at + k]) == word[k])) return false;
    return true;
}

} // namespace

// The state of one scan: the text, its length, the flags and the pending run.
struct CRichLine::Scanner {
    Builder& out;
    const char* s;
    int length;
    int flags;
    Pending pending;

    Scanner(Builder& builder, const CString& text, int parseFlags)
        : out(builder), s(text.GetString()), length(text.GetLength()), flags(parseFlags) {}

    // Back to a plain run in the default colour from offset on, with no row break pending.
    void Restart(int offset) {
        pending.ClearTarget();
        pending.offset = offset;
        pending.colour = DefaultColour;
        pending.startsRow = 0;
        pending.kind = KindText;
    }

    void Emit(int end) {
        if (pending.offset >= end) return;
        out.AppendPieces(pending, s + pending.offset, end - pending.offset);
    }

    // A link's target: the bytes s[from, from + k), with "http://" first when prefixed or when they do
    // not begin with a web prefix.
    void Keep(int from, int k, bool prefixed = false) {
        pending.target = TargetRecord::Of(from, k, prefixed || !HasWebPrefix(s + from, k));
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
        if (!MatchesNoCase(s, i, length, "http") && !MatchesNoCase(s, i, length, "www")) return -1;
        Emit(i);
        int end = i;
        while (end < length && AddressBytes.of[static_cast<unsigned char>(s[end])])
            ++end;
        const int k = end - i;
        Restart(i);
        pending.kind = KindLink;
        pending.colour = LinkColour;
        if (flags & ParseLinks) {
            Keep(i, k);
            out.AppendPieces(pending, s + i, k);
        }
        Restart(end);
        return end;
    }

    int LinkClose(int i) {
        if (!(i + 3 < length && s[i + 1] == '/' && s[i + 2] == 'e' && s[i + 3] == '>')) return -1;
        if (pending.offset < i) {
            pending.colour = LinkColour;
            Emit(i);
        }
        Restart(i + LinkCloseLength);
        return i + LinkCloseLength;
    }

    // A two-byte decimal field of an image tag, as a formatted scan reads it.
    int ImageField(int at, int otherwise) const {
        int value = 0;
        return ReadDecimal(s + at, ImageFieldLength, &value) ? value : otherwise;
    }

    int Image(int i) {
        if (!(i + ImageTagLength - 1 < length && MatchesNoCase(s, i + 1, length, "img"))) return -1;
        const int number = ImageField(i + ImageNumberAt, -1);
        const int cells = ImageField(i + ImageCellsAt, ImageDefaultCells);
        Emit(i);
        out.AppendImage(i, number, cells);
        Restart(i + ImageTagLength);
        return i + ImageTagLength;
    }

    int Colour(int i) {
        if (!(i + ColourTagLength - 1 < length && (flags & ParseColours) && s[i + 2] == 'c' && s[i + 3] == '=' &&
              s[i + ColourTagLength - 1] == '>'))
            return -1;
        Emit(i);
        unsigned colour = 0;
        if (ReadHex(s + i + ColourDigitsAt, ColourDigits, &colour))
            pending.colour = static_cast<int>(colour & 0xFFFFFFu);
        pending.colour &= 0xFFFFFF;
        pending.offset = i + ColourTagLength;
        return i + ColourTagLength;
    }

    // Where a link target that starts at from ends: its first '>', or a '<' after its first
    // LinkTargetMinimum bytes, whichever comes first; the text's end when there is neither.
    int LinkTargetEnd(int from) const {
        for (int k = from; k < length; ++k)
            if (s[k] == '>' || (s[k] == '<' && k >= from + LinkTargetMinimum)) return k;
        return length;
    }

    int LinkOpen(int i) {
        if (!(i + LinkOpenLength < length && s[i + 2] == 'e' && s[i + 3] == '0' && s[i + 6] == '1')) return -1;
        Emit(i);
        pending.kind = KindLink;
        const int from = i + LinkOpenLength;
        const int end = LinkTargetEnd(from); // the target is s[from, end)
        const bool closed = end < length && s[end] == '>';
        if (flags & ParseLinks) {
            if (closed)
                Keep(from, end - from);
            else
                // The last target, with "http://" first unless its bytes begin with a web prefix.
                Keep(static_cast<int>(pending.target.offset), pending.target.Length(), pending.target.Prefixed());
        } else {
            Restart(end + 1);
        }
        // One byte past the target: its '>' (or '<'); past the end of the text for an unclosed tag.
        pending.offset = end + 1;
        return end + 1;
    }

    int SlashTag(int i) {
        const int image = Image(i);
        if (image >= 0) return image;
        if (!(i + 1 < length && s[i + 1] == '<')) return -1;
        const int colour = Colour(i);
        if (colour >= 0) return colour;
        return LinkOpen(i);
    }

    // The construct or character that starts at i: the index after it.
    int Step(int i) {
        int next = -1;
        switch (Classes.of[static_cast<unsigned char>(s[i])]) {
        case Lead: // a lead byte pairs with the byte after it (the text holds no zero byte)
            if (i + 1 < length) next = i + 2;
            break;
        case Newline:
            next = LineBreak(i);
            break;
        case AddressStart:
            next = WebAddress(i);
            break;
        case Angle:
            next = LinkClose(i);
            break;
        case Slash:
            next = SlashTag(i);
            break;
        default:
            break;
        }
        return next >= 0 ? next : i + 1;
    }

    void Run() {
        int i = 0;
        while (i < length)
            i = Step(i);
        Emit(length);
    }
};

void CRichLine::Parse(int flags, int width) {
    if (width < 0 || width > MaxWrapWidth) return;
    if (text_.IsEmpty()) return;
    if (runs_)
        DropRuns();
    else if (!parsedText_.IsEmpty())
        block_recycler::Release(parsedText_);
    lastFlags_ = flags;
    if (width == 0) return;
    wrapWidth_ = width;
    // The runs hold the text they are parsed from: a SetText before the next parse leaves them whole.
    parsedText_ = text_;
    Builder& built = builder_;
    built.Begin(width);
    if (flags == 0) {
        // No markup: the whole text is one run, wrapped.
        Pending pending;
        built.AppendPieces(pending, parsedText_.GetString(), parsedText_.GetLength());
    } else {
        Scanner scanner(built, parsedText_, flags);
        scanner.Run();
    }
    StoreRuns(built);
    built.Trim();
}
