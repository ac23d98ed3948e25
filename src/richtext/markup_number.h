// Reading the numbers inside markup tags from a fixed number of bytes, the way a formatted scan reads
// "%d" or "%x" (leading blanks, an optional sign, "%x" also an optional 0x prefix; reading stops at the
// first byte that does not belong), but never looking past the bytes it is given: the text around a tag
// is not zero-terminated there.
#pragma once

// Reads a decimal number from the first length bytes of text; false when no digit is read.
bool ReadDecimal(const char* text, int length, int* value);
// Reads a hexadecimal number from the first length bytes of text; false when no digit is read.
bool ReadHex(const char* text, int length, unsigned* value);
