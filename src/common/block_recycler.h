// Reusing the string blocks whose last reference the component itself drops (a line's run texts and
// its own text when it is parsed again, cleared or given a new text): such a block goes to a small free
// list of its size class, and the next string of that class takes it instead of a new allocation.
//
// Each block stays its own allocation, made by CString with a room of exactly its class (7, 23, 39, 55,
// 71, 103, 135, 199, 255 or 511 bytes: never 64, 128, 256 or 512), so whoever ends up holding it frees it as any other
// block. A block another string still holds is never listed. The lists hold at most MaxPerClass blocks
// each; FreeAll empties them (the panel pair's destructor, and the module's static destruction, after
// which blocks are freed at once). Single-threaded, like the text type.
#pragma once

#include "roompanels/cstring.h"

namespace block_recycler {

// A stream of mixed lines moves a few dozen blocks between classes with each line: with 32 blocks per
// class a 128-line history fed a random mix of lines still allocated 1.1 blocks per stored line, with
// 256 0.04 (at most about 400 KB listed on 64-bit, all ten classes full; a stream lists far fewer).
enum : int { MaxPerClass = 256, LargestRoom = 511 };

// What CString::Rewrite does (s keeps its block when it is the only holder and it has room), except
// that a block s lets go of is listed and a new one comes from the lists when one of its class is there.
// A new block has the room of its class; a text longer than LargestRoom gets a block of its own size.
// Null (and s empty) when length <= 0 or memory runs out.
char* Rewrite(CString& s, int length);

// s becomes empty; its block is listed when s was its only holder.
void Release(CString& s);

// Plain storage the component keeps to itself (a line's run records), in sizes of whole granules, so
// that a block given back serves the next request of the same rounded size. Sizes up to
// LargestPlainBytes are listed, at most MaxPlainPerClass blocks a size and MaxPlainListedBytes in all.
enum : int { PlainGranule = 16, LargestPlainBytes = 4096, MaxPlainPerClass = 32, MaxPlainListedBytes = 1 << 17 };
// bytes rounded up to whole granules (0 for bytes <= 0 or too many to round).
int PlainSize(int bytes);
// A block of size bytes (a PlainSize): a listed one when there is, else a new one; null when memory
// runs out.
void* TakePlain(int size);
// Gives back a block TakePlain gave for size: listed, or freed when its list is full.
void GivePlain(void* block, int size);

// Frees every listed block.
void FreeAll();

// Blocks listed now (for tests).
int ListedForTesting();

} // namespace block_recycler
