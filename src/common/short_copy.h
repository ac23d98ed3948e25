// Copying the few bytes of a short piece of text without a call into the C runtime: most pieces of a
// chat line are a handful of bytes, for which a call costs more than the copy.
#pragma once

#include <cstdint>
#include <cstring>

// The first and last sizeof(Word) bytes of n >= sizeof(Word), which cover all n when n <= 2 * sizeof(Word).
template <typename Word> void CopyEnds(char* to, const char* from, int n) {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - static_cast<int>(sizeof tail), sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - static_cast<int>(sizeof tail), &tail, sizeof tail);
}

// Sixteen bytes, copied as one.
struct Bytes16 {
    uint64_t low, high;
};

// memcpy for the short pieces a line is made of, without a call for up to 32 bytes.
inline void CopyPiece(char* to, const char* from, int n) {
    if (n >= 8) {
        if (n <= 16)
            CopyEnds<uint64_t>(to, from, n);
        else if (n <= 32)
            CopyEnds<Bytes16>(to, from, n);
        else
            std::memcpy(to, from, static_cast<size_t>(n));
    } else if (n >= 4) {
        CopyEnds<uint32_t>(to, from, n);
    } else {
        for (int k = 0; k < n; ++k)
            to[k] = from[k];
    }
}
