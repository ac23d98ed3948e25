/*
 * Measures GBK text in bytes within the length the caller gives.
 */
#include "common/text_cut.h"

#include "platform/platform.h"

int CutToCharBoundary(const char* text, int length, int n) {
    if (!text || n <= 0 || length <= 0) return 0;
    // Strictly greater: at n == length the step back still happens, so "abcde" with n 5 gives 4.
    if (n > length) return length;
    return static_cast<int>(platform::PreviousChar(text, text + n) - text);
}

int CutToCharBoundary(const CString& text, int n) { return CutToCharBoundary(text.GetString(), text.GetLength(), n); }

int CharLengthAt(const char* text, int length) {
    if (!text || length <= 0) return 0;
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    // A lead byte at the end or before a zero counts as 1, so stepping never skips the terminator.
    return platform::IsLeadByte(lead) && length >= 2 && text[1] != '\0' ? 2 : 1;
}

int BoundedLength(const char* field, int size) {
    if (!field) return 0;
    int n = 0;
    while (n < size && field[n] != '\0')
        ++n;
    return n;
}
