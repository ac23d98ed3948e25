/*
 * Finds the places where a line of markup does something its writer may not expect. FindWarnings
 * makes one Scan, whose Run walks the GBK bytes once and hands each possible construct to a method
 * by its first byte. Those methods add warnings and say where to go on, and they share one piece
 * of state, the link that is still open. FindCharacterWithoutGbk is a separate check on UTF-8
 * text.
 */
#include "markup_warnings.h"

#include <cstdio>

#include "platform/platform.h"
#include "render/gbk_text.h"
#include "richtext/markup_number.h"
#include "richtext/rich_line.h"

namespace markup {
namespace {

// Tag lengths of the markup, in bytes.
enum : int {
    ImageTag = 8,     // "/img" NN WW
    ImageFields = 4,  // NN WW
    ColourTag = 11,   // "/<c=" RRGGBB ">"
    ColourDigits = 6, // RRGGBB
    LinkOpen = 7,     // "/<e0" two bytes "1", then the target
    LinkClose = 4,    // "</e>"
};

// Written out by hand for the messages, so it has to change together with BadgeCount.
const char* const BadgeNames = "0 VIP, 1 user, 2 administrator, 3 system, 4 global administrator";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), so one range test covers both cases.
bool IsHexDigit(char c) { return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
bool IsLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// The bytes a web address may hold: letters, digits and "/.:&?=-_%$".
bool IsAddressByte(char c) {
    if (IsLetter(c) || IsDigit(c)) return true;
    for (const char* p = "/.:&?=-_%$"; *p; ++p)
        if (c == *p) return true;
    return false;
}

// True when the bytes at s[at] begin with word, letters compared without regard to case.
bool MatchesNoCase(const std::string& s, size_t at, const char* word) {
    // The word must be given in lower case, since only the line's bytes are folded. A line that
    // ends inside the word does not match.
    for (size_t k = 0; word[k]; ++k)
        if (at + k >= s.size() || (s[at + k] | 0x20) != word[k]) return false;
    return true;
}

// One pass over one line. It keeps a reference to the string, which must outlive it.
class Scan {
public:
    Scan(const std::string& line, int flags) : s_(line), n_(static_cast<int>(line.size())), flags_(flags) {}

    std::vector<Warning> Run() {
        if (flags_ == 0) return warnings_; // no markup: the line is shown as it is
        int i = 0;
        while (i < n_) {
            const unsigned char c = static_cast<unsigned char>(s_[i]);
            // The second byte of a GBK character can equal 'h' or 'w', so it must not be looked at
            // alone. A lead byte at the very end moves i past n_, which just ends the loop.
            if (platform::IsLeadByte(c)) {
                i += 2; // a double-byte character: its second byte starts nothing
                continue;
            }
            // A method returns the offset after what it consumed, or -1 when nothing starts here;
            // then the scan moves on by one byte.
            int next = -1;
            if (c == 'h' || c == 'w')
                next = WebAddress(i);
            else if (c == '<')
                next = Close(i);
            else if (c == '/')
                next = Slash(i);
            i = next >= 0 ? next : i + 1;
        }
        if (linkOpenAt_ >= 0 && (flags_ & ParseLinks))
            Warn(linkOpenAt_, Quote(linkOpenAt_, linkTagEnd_) +
                                  " opens a link that no \"</e>\" closes: the rest of the line is part of the link");
        return warnings_;
    }

private:
    int WebAddress(int i) {
        if (linkOpenAt_ >= 0 || !(MatchesNoCase(s_, i, "http") || MatchesNoCase(s_, i, "www"))) return -1;
        int end = i;
        while (end < n_ && IsAddressByte(s_[end]))
            ++end;
        if (!(flags_ & ParseLinks))
            Warn(i, "the web address " + Quote(i, end) + " is not shown: these flags leave out links (2)");
        return end;
    }

    // Consumes the closing tag even when no link is open.
    int Close(int i) {
        if (!(i + LinkClose <= n_ && s_.compare(i, LinkClose, "</e>") == 0)) return -1;
        linkOpenAt_ = -1;
        return i + LinkClose;
    }

    int Slash(int i) {
        if (MatchesNoCase(s_, i + 1, "img")) return Image(i);
        if (!(i + 1 < n_ && s_[i + 1] == '<')) return -1;
        const bool colourShape = i + 3 < n_ && s_[i + 2] == 'c' && s_[i + 3] == '=';
        // Only the length and the final '>' (byte 10 of the tag) are checked here; Colour looks at
        // the digits.
        if (colourShape && i + ColourTag <= n_ && (flags_ & ParseColours) && s_[i + ColourTag - 1] == '>')
            return Colour(i);
        // Bytes 4 and 5 may be anything, and at least one byte must follow the seven of the
        // opening.
        if (i + LinkOpen < n_ && s_[i + 2] == 'e' && s_[i + 3] == '0' && s_[i + 6] == '1') return Link(i);
        if (colourShape) {
            const bool complete = i + ColourTag <= n_ && s_[i + ColourTag - 1] == '>';
            // Quoted up to its '>' when one comes soon after, else its first four bytes.
            const size_t close = s_.find('>', static_cast<size_t>(i) + 4);
            // For "/<c=F00>" the '>' is at i + 7, so all eight bytes are quoted. When there is no
            // '>', find returns npos, which fails the comparison and leaves four.
            int end = i + 4;
            if (complete)
                end = i + ColourTag;
            else if (close < static_cast<size_t>(i) + 16)
                end = static_cast<int>(close) + 1;
            Warn(i, Quote(i, end) + " is shown as text: " +
                        (complete ? "these flags leave out colours (4)"
                                  : "a colour tag is \"/<c=\", six hexadecimal digits and '>'"));
        }
        return -1;
    }

    int Image(int i) {
        if (i + ImageTag > n_) {
            Warn(i, Quote(i, n_) + " is shown as text: an image tag is \"/img\" and four digits");
            return -1;
        }
        const char* fields = s_.data() + i + 4;
        int number = -1;
        if (!ReadDecimal(fields, 2, &number))
            Warn(i, Quote(i, i + ImageTag) + " has no image number: no badge is drawn (badges are " + BadgeNames + ")");
        else if (number < 0 || number >= BadgeCount)
            Warn(i, Quote(i, i + ImageTag) + " names image " + std::to_string(number) +
                        ", which no badge has: nothing is drawn (badges are " + BadgeNames + ")");
        int firstOther = 0;
        // For "/img00ab" this stops at 2, so 'ab' is quoted as the swallowed part. One tag can get
        // this warning as well as one about its number.
        while (firstOther < ImageFields && IsDigit(fields[firstOther]))
            ++firstOther;
        if (firstOther < ImageFields)
            Warn(i, Quote(i, i + ImageTag) +
                        " is read as an image tag of eight bytes: " + Quote(i + 4 + firstOther, i + ImageTag) +
                        " is taken as its number and width and not shown (write the four digits, as in /img0004)");
        linkOpenAt_ = -1; // an image ends an open link's run
        return i + ImageTag;
    }

    int Colour(int i) {
        const char* digits = s_.data() + i + 4;
        bool hex = true;
        for (int k = 0; k < ColourDigits; ++k)
            hex = hex && IsHexDigit(digits[k]);
        if (!hex) {
            // ReadHex decides what the message says: if it accepts the digits, the value it gives
            // is shown. An open link stays open across a colour tag.
            unsigned value = 0;
            std::string effect;
            if (ReadHex(digits, ColourDigits, &value)) {
                char colour[16];
                std::snprintf(colour, sizeof colour, "#%06X", value & 0xFFFFFFu);
                effect = std::string("only its first digits are read: the colour becomes ") + colour;
            } else {
                effect = "it does not read: the colour stays as it was";
            }
            Warn(i, Quote(i, i + ColourTag) + " is not six hexadecimal digits (0-9, A-F): " + effect);
        }
        return i + ColourTag;
    }

    int Link(int i) {
        const int from = i + LinkOpen;
        int end = from;
        // A '<' among the first two bytes counts as part of the target: in "/<e0ab1xy<" the target
        // starts at 7 and the '<' at 9 ends it. Going byte by byte is enough, as the second byte
        // of a GBK character is 0x40 or above, beyond both '<' and '>'.
        while (end < n_ && s_[end] != '>' && !(s_[end] == '<' && end >= from + 2))
            ++end;
        if (!(flags_ & ParseLinks) && end < n_)
            Warn(i, Quote(i, end + 1) + " is dropped and its text is plain: these flags leave out links (2)");
        if (end >= n_) {
            Warn(i, Quote(i, n_) + ": the link tag has no '>', so it swallows the rest of the line (none of it "
                                   "is shown)");
        } else if (s_[end] == '<') {
            Warn(i, Quote(i, end + 1) + ": the link tag has no '>'; it ends at the '<' at character " +
                        std::to_string(CharacterAt(end)) + " and swallows everything up to there");
        }
        // A new opening replaces one that was still open, so only the latest can be reported as
        // unclosed.
        if ((flags_ & ParseLinks) && end < n_) {
            linkOpenAt_ = i;
            linkTagEnd_ = end + 1;
        } else {
            // Without links the tag is dropped and what follows is plain text; a tag that ran to the end
            // left nothing to follow.
            linkOpenAt_ = -1;
        }
        return end + 1;
    }

    // The line's character that holds byte offset, counted from 1.
    int CharacterAt(int offset) const {
        int character = 1;
        // After one double-byte character, offset 2 is character 2.
        for (int i = 0; i < offset; ++character)
            i += platform::IsLeadByte(static_cast<unsigned char>(s_[i])) ? 2 : 1;
        return character;
    }

    // The bytes [from, to) as UTF-8 in quotes, a line break as \n.
    std::string Quote(int from, int to) const {
        std::string out = "'";
        for (char ch : demo::GbkToUtf8(s_.data() + from, static_cast<size_t>(to - from)))
            out += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        return out + "'";
    }

    // Takes a byte offset and stores the character position, so callers pass offsets into s_.
    void Warn(int offset, const std::string& message) { warnings_.push_back({CharacterAt(offset), message}); }

    const std::string& s_;
    const int n_;
    const int flags_;
    int linkOpenAt_ = -1; // the link opening whose text runs on, while no "</e>" or image has ended it
    // Means something only while linkOpenAt_ is not negative.
    int linkTagEnd_ = 0;
    std::vector<Warning> warnings_;
};

} // namespace

std::vector<Warning> FindWarnings(const std::string& gbk, int flags) { return Scan(gbk, flags).Run(); }

// Converts one character at a time, because the place of the first failure is wanted. The outputs
// are written only when the result is true; empty text gives false.
bool FindCharacterWithoutGbk(const std::string& utf8, uint32_t* codepoint, int* character) {
    int place = 0;
    for (uint32_t cp : demo::DecodeUtf8(utf8)) {
        ++place;
        std::string gbk;
        if (!demo::Utf8ToGbk(demo::EncodeUtf8(cp), &gbk)) {
            *codepoint = cp;
            *character = place;
            return true;
        }
    }
    return false;
}

} // namespace markup
