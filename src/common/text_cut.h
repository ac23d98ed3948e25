// CutToCharBoundary: the byte length to which a text is cut for a budget of n bytes without splitting
// a double-byte (GBK) character.
//
// For 1 <= n <= length it is the offset at which the character holding byte n - 1 begins, as the
// previous-character step finds it scanning from the start (n - 1 for single-byte text, so a budget of
// 254 keeps at most 253 bytes); 0 for n <= 0; the whole length when n exceeds it. No byte at or after
// offset n is read.
#pragma once

#include "roompanels/cstring.h"

int CutToCharBoundary(const char* text, int length, int n);
int CutToCharBoundary(const CString& text, int n);

// The byte length of the character that starts at text, looking at no more than length bytes: 2 for a
// GBK lead byte (0x81..0xFE) followed by a non-zero byte, 1 for any other byte, 0 when length <= 0.
int CharLengthAt(const char* text, int length);

// The length of the zero-terminated text in field, looking at no more than size bytes.
int BoundedLength(const char* field, int size);
