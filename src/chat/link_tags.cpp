#include "chat/link_tags.h"

#include <cstring>

namespace {

// The first place of sub (n bytes) in the length bytes of text, or -1.
int FindBytes(const char* text, int length, const char* sub, int n) {
    for (int i = 0; i + n <= length; ++i)
        if (std::memcmp(text + i, sub, static_cast<size_t>(n)) == 0) return i;
    return -1;
}

} // namespace

// Removes "/<e0001...>" and "</e...>" tags: the first opening tag of the rest if there is one, else its
// first closing tag, each up to and including its '>'. A tag without a '>' stays, with all after it.
int StripLinkTagsInto(const char* text, int length, char* out) {
    static const char open[] = "/<e0001";
    static const char close[] = "</e";
    int written = 0;
    const auto put = [&](const char* bytes, int n) {
        if (n <= 0) return;
        if (out) std::memcpy(out + written, bytes, static_cast<size_t>(n)); // written + n <= length
        written += n;
    };
    int rest = 0;
    for (;;) {
        int p = FindBytes(text + rest, length - rest, open, static_cast<int>(sizeof(open) - 1));
        if (p < 0) p = FindBytes(text + rest, length - rest, close, static_cast<int>(sizeof(close) - 1));
        if (p < 0) break;
        put(text + rest, p);
        rest += p;
        const void* end = std::memchr(text + rest, '>', static_cast<size_t>(length - rest));
        if (!end) break;
        rest = static_cast<int>(static_cast<const char*>(end) - text) + 1;
    }
    put(text + rest, length - rest);
    if (out) out[written] = '\0';
    return written;
}

CString StripLinkTags(const CString& text) {
    const int length = StripLinkTagsInto(text.GetString(), text.GetLength(), nullptr);
    CString result;
    if (char* out = result.Reserve(length)) StripLinkTagsInto(text.GetString(), text.GetLength(), out);
    return result;
}
