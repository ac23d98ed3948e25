// Bit masks over a line's bytes for the markup scan: which bytes are GBK lead bytes (0x81..0xFE) and
// which may start a construct (SpecialBytes below). With them the scan jumps from one such byte to the
// next, and whether a byte is the second byte of a double-byte character follows from the lead bytes
// just before it: a run of lead bytes that starts at a character boundary pairs up from its start.
//
// The masks cover texts of up to MaxBytes bytes (longer texts are scanned byte by byte instead).
#pragma once

#include <cstdint>

struct ByteMasks {
    enum : int { MaxBytes = 1024, Words = MaxBytes / 64 };

    // The bytes that may start a construct of the markup: a line break, the first letter of "http" and
    // of "www", and the first byte of the tags.
    static constexpr char SpecialBytes[] = {'\n', 'h', 'w', '<', '/'};

    uint64_t lead[Words];
    uint64_t special[Words];
    int length = 0;
    int words = 0;        // words that hold bits of the text
    bool anyLead = false; // some byte of the text is a lead byte

    // Fills the masks for the length bytes at text; false (masks unusable) when length > MaxBytes.
    bool Build(const char* text, int length);

    // The special bytes from a position on, in order. The bits of the current word not yet passed are
    // held here, so a scan steps from one to the next without looking its position up again.
    class Specials {
    public:
        Specials(const ByteMasks& masks, int from) : special_(masks.special), length_(masks.length) { Reload(from); }
        // The next special byte, or the text's length when none is left. The bits past the length are
        // clear, so a bit found lies inside the text.
        int Next() {
            while (!bits_) {
                base_ += 64;
                if (base_ >= length_) return length_;
                bits_ = special_[base_ >> 6];
            }
            const int at = base_ + __builtin_ctzll(bits_);
            bits_ &= bits_ - 1;
            return at;
        }
        // Passes the special bytes before at, which lies after every byte Next has given.
        void SkipTo(int at) {
            if (at - base_ < 64)
                bits_ &= ~uint64_t{0} << (at - base_);
            else
                Reload(at);
        }

    private:
        void Reload(int at) {
            base_ = at & ~63;
            bits_ = at < length_ ? special_[base_ >> 6] & (~uint64_t{0} << (at & 63)) : 0;
        }

        const uint64_t* special_;
        int length_;
        int base_ = 0; // the first byte of the current word
        uint64_t bits_ = 0;
    };

    // The first byte at or after from that may start a construct, or length.
    int NextSpecial(int from) const { return Specials(*this, from).Next(); }

    // How many lead bytes come right before byte p, counting no further back than from.
    int LeadRunBefore(int p, int from) const;

    // True when byte p is the second byte of a double-byte character, for a scan that knows from to
    // be a character boundary and has passed no construct since.
    bool IsSecondByte(int p, int from) const { return (LeadRunBefore(p, from) & 1) != 0; }

    // True when byte p - 1 is a lead byte (a quick test before IsSecondByte for bytes that seldom are).
    bool FollowsLeadByte(int p) const { return p > 0 && ((lead[(p - 1) >> 6] >> ((p - 1) & 63)) & 1) != 0; }
};
