// Reusing the blocks whose last reference the component itself drops (a line's text when it is given
// a new one, its runs' records when it is parsed again, the texts made for drawing a line when it
// leaves the view): such a block goes to a small free list of its size, and the next request of that
// size takes it instead of a new allocation.
//
// String blocks stay their own allocations, made by CString with a room of exactly their class (7, 23,
// 39, 55, 71, 103, 135, 199, 255 or 511 bytes: never 64, 128, 256 or 512), so whoever ends up holding
// one frees it as any other block; a block another string still holds is never listed. Plain blocks
// (storage the component keeps to itself) are listed by their size in whole granules. The lists hold
// at most MaxListedBytes in all; FreeAll empties them (the panel pair's destructor, and the module's
// static destruction, after which blocks are freed at once). Single-threaded, like the text type.
#pragma once

#include "roompanels/cstring.h"

namespace block_recycler {

// A stored line holds two blocks (its text and its runs' records), so a history fed a random mix of
// lines moves two blocks between sizes with each line: lists of 16 KB in all keep that stream under
// 0.1 allocations per stored line (bench: Stream/parse) while a history's memory after a long stream
// of other lines stays near its own size.
enum : int { MaxPerClass = 24, LargestRoom = 511, MaxListedBytes = 16 * 1024 };

// What CString::Rewrite does (s keeps its block when it is the only holder and the block is of the
// class length needs: never one sized for a longer text), except that a block s lets go of is listed
// and a new one comes from the lists when one of its class is there.
// A new block has the room of its class; a text longer than LargestRoom gets a block of its own size.
// Null (and s empty) when length <= 0 or memory runs out.
char* Rewrite(CString& s, int length);

// s becomes empty; its block is listed when s was its only holder.
void Release(CString& s);

// Plain storage the component keeps to itself (a line's run records), in sizes of whole granules, so
// that a block given back serves the next request of the same rounded size. Sizes up to
// LargestPlainBytes are listed, at most MaxPerClass blocks a size, like the strings.
enum : int { PlainGranule = 16, LargestPlainBytes = 4096 };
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
