#include "gbk_text.h"

namespace {

// Scenario texts are at most 1000 GBK bytes; UTF-16 never needs more units than UTF-8 has bytes.
constexpr int MaxUnits = 2048;

} // namespace

int Utf16ToGbk(const wchar_t* text, int length, char* out, int capacity) {
    if (!out || capacity <= 0) return -1;
    out[0] = '\0';
    if (length == 0) return 0;
    BOOL lossy = FALSE;
    const int n =
        WideCharToMultiByte(GbkCodePage, WC_NO_BEST_FIT_CHARS, text, length, out, capacity - 1, nullptr, &lossy);
    if (n <= 0 || lossy) {
        out[0] = '\0';
        return -1;
    }
    out[n] = '\0';
    return n;
}

int Utf8ToGbk(const char* utf8, int length, char* out, int capacity) {
    if (!out || capacity <= 0) return -1;
    out[0] = '\0';
    if (length == 0) return 0;
    if (!utf8 || length < 0 || length > MaxUnits) return -1;
    // On the heap: frames over a page would need the stack probe of a runtime the host does not have.
    wchar_t* wide = static_cast<wchar_t*>(malloc(sizeof(wchar_t) * MaxUnits));
    if (!wide) return -1;
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, length, wide, MaxUnits);
    const int n = units > 0 ? Utf16ToGbk(wide, units, out, capacity) : -1;
    free(wide);
    return n;
}
