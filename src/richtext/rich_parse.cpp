// Parsing a line's markup into runs, in one left-to-right scan over the bytes. Every look at a byte is
// guarded by the text's length; the numbers inside tags are read from exactly the bytes the tag names.
#include "common/text_cut.h"
#include "richtext/markup_number.h"
#include "richtext/rich_line.h"
#include "richtext/rich_line_pool.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The n bytes at text equal word (lower case), letters compared without regard to case.
bool EqualsNoCase(const char* text, const char* word, int n) {
    for (int i = 0; i < n; ++i)
        if (Lower(text[i]) != word[i]) return false;
    return true;
}

bool IsAddressByte(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '/':
    case '.':
    case ':':
    case '&':
    case '?':
    case '=':
    case '-':
    case '_':
    case '%':
    case '$':
        return true;
    default:
        return false;
    }
}

// Targets are web addresses: those without "http://" or "https://" in front get "http://".
bool HasWebPrefix(const char* text, int length) {
    return (length >= 7 && EqualsNoCase(text, "http://", 7)) || (length >= 8 && EqualsNoCase(text, "https://", 8));
}

const char WebPrefix[] = "http://";
const int WebPrefixLength = 7;

} // namespace

void CRichLine::Emit(RichSegment& pending, int end) {
    if (pending.offset >= end) return;
    AppendPieces(&pending, text_.GetString() + pending.offset, end - pending.offset, nullptr);
}

void CRichLine::Parse(int flags, int width) {
    RichSegment pending;
    if (width < 0 || width > MaxWrapWidth) return;
    if (text_.IsEmpty()) return;
    if (segments_) ClearSegments();
    lastFlags_ = flags;
    if (width == 0) return;
    wrapWidth_ = width;
    if (!pool_) pool_ = new (std::nothrow) Pool;
    if (!pool_) return;

    if (flags == 0) {
        pending.offset = 0;
        pending.text = text_;
        AppendSegment(&pending);
    } else {
        Scan(flags, pending);
    }
    if (segments_) {
        Layout(0, 0);
        rowCount_ = last_->row + 1;
    }
}

void CRichLine::Scan(int flags, RichSegment& pending) {
    const char* s = text_.GetString();
    const int length = text_.GetLength();
    int i = 0;
    while (i < length) {
        // A double-byte character is stepped over whole: no construct starts at its second byte.
        if (CharLengthAt(s + i, length - i) == 2) {
            i += 2;
            continue;
        }
        const char c = s[i];
        if (c == '\n') {
            Emit(pending, i);
            i += 1;
            pending.offset = i;
            pending.startsRow = 1;
            continue;
        }
        if ((c == 'h' || c == 'w') && pending.kind != KindLink &&
            ((i + 3 < length && EqualsNoCase(s + i, "http", 4)) || (i + 2 < length && EqualsNoCase(s + i, "www", 3)))) {
            Emit(pending, i);
            int k = 0;
            while (i + k < length && IsAddressByte(static_cast<unsigned char>(s[i + k])))
                ++k;
            pending.Reset();
            pending.kind = KindLink;
            pending.colour = LinkColour;
            pending.offset = i;
            if (flags & ParseLinks) {
                const bool prefixed = HasWebPrefix(s + i, k);
                pending.linkTarget = Keep(WebPrefix, prefixed ? 0 : WebPrefixLength, s + i, k);
                AppendPieces(&pending, s + i, k, nullptr);
            }
            pending.Reset();
            i += k;
            pending.offset = i;
            continue;
        }
        if (c == '<' && i + 3 < length && s[i + 1] == '/' && s[i + 2] == 'e' && s[i + 3] == '>') {
            if (pending.offset < i) {
                pending.colour = LinkColour;
                Emit(pending, i);
            }
            pending.Reset();
            i += 4;
            pending.offset = i;
            continue;
        }
        if (c != '/') {
            i += 1;
            continue;
        }
        if (i + 3 < length && EqualsNoCase(s + i + 1, "img", 3) && i + 7 < length) {
            int number = -1;
            if (!ReadDecimal(s + i + 4, 2, &number)) number = -1;
            int cells = 4;
            if (!ReadDecimal(s + i + 6, 2, &cells)) cells = 4;
            Emit(pending, i);
            pending.Reset();
            pending.offset = i;
            pending.kind = KindImage;
            pending.image = number;
            pending.widthChars = cells;
            AppendSegment(&pending);
            i += 8;
            pending.Reset();
            pending.offset = i;
            continue;
        }
        if (!(i + 1 < length && s[i + 1] == '<')) {
            i += 1;
            continue;
        }
        if (i + 10 < length && (flags & ParseColours) && s[i + 2] == 'c' && s[i + 3] == '=' && s[i + 10] == '>') {
            Emit(pending, i);
            unsigned colour = 0;
            if (ReadHex(s + i + 4, 6, &colour)) pending.colour = static_cast<int>(colour & 0xFFFFFFu);
            pending.colour &= 0xFFFFFF;
            i += 11;
            pending.offset = i;
            continue;
        }
        if (i + 7 < length && s[i + 2] == 'e' && s[i + 3] == '0' && s[i + 6] == '1') {
            Emit(pending, i);
            pending.kind = KindLink;
            int k = 0;
            for (;;) {
                const int at = i + k + 7;
                if (at >= length || s[at] == '>' || (k >= 2 && s[at] == '<')) break;
                ++k;
            }
            const bool closed = i + k + 7 < length && s[i + k + 7] == '>';
            if (flags & ParseLinks) {
                if (closed) {
                    const bool prefixed = HasWebPrefix(s + i + 7, k);
                    pending.linkTarget = Keep(WebPrefix, prefixed ? 0 : WebPrefixLength, s + i + 7, k);
                } else if (!HasWebPrefix(pending.linkTarget.GetString(), pending.linkTarget.GetLength())) {
                    const CString old = pending.linkTarget;
                    pending.linkTarget = Keep(WebPrefix, WebPrefixLength, old.GetString(), old.GetLength());
                }
            } else {
                pending.Reset();
            }
            i += k + 8;
            pending.offset = i;
            continue;
        }
        i += 1;
    }
    Emit(pending, i < length ? i : length);
}
