// CString: the byte string (GBK text) that crosses the host boundary, for example as the text argument
// of IHostRenderer::DrawText, which the host receives by value.
//
// - Immutable text in a reference-counted buffer: a copy shares the buffer and allocates nothing; the
//   empty string allocates nothing either. Every operation that makes new text makes a new buffer.
// - Each buffer carries the function that frees it, so the module that allocated it also frees it,
//   whichever module drops the last copy (a Windows DLL and its host may have separate heaps).
// - A string may also be a view of part of another string's buffer (Share): it keeps that buffer
//   alive. Its bytes are always followed by a zero byte, so GetString() is a C string.
// - Single-threaded: the reference count is a plain int.
#pragma once

#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#if defined(__GNUC__)
#define ROOMPANELS_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ROOMPANELS_PRINTF_FORMAT(fmt, args)
#endif

class CString {
public:
    CString() noexcept : block_(nullptr), data_(EmptyText()), length_(0) {}
    CString(const char* text) : CString() { Assign(text, text ? static_cast<int>(std::strlen(text)) : 0); }
    CString(const char* text, int length) : CString() { Assign(text, length); }
    CString(const CString& other) noexcept : block_(other.block_), data_(other.data_), length_(other.length_) {
        if (block_) ++block_->refs;
    }
    CString(CString&& other) noexcept : block_(other.block_), data_(other.data_), length_(other.length_) {
        other.block_ = nullptr;
        other.data_ = EmptyText();
        other.length_ = 0;
    }
    ~CString() { Drop(); }

    CString& operator=(const CString& other) noexcept {
        if (other.block_) ++other.block_->refs;
        Drop();
        block_ = other.block_;
        data_ = other.data_;
        length_ = other.length_;
        return *this;
    }
    CString& operator=(CString&& other) noexcept {
        if (this != &other) {
            Drop();
            block_ = other.block_;
            data_ = other.data_;
            length_ = other.length_;
            other.block_ = nullptr;
            other.data_ = EmptyText();
            other.length_ = 0;
        }
        return *this;
    }
    CString& operator=(const char* text) {
        CString copy(text);
        return *this = static_cast<CString&&>(copy);
    }

    int GetLength() const noexcept { return length_; }
    bool IsEmpty() const noexcept { return length_ == 0; }
    const char* GetString() const noexcept { return data_; }
    operator const char*() const noexcept { return data_; }
    // The byte at index, or 0 outside the text.
    char GetAt(int index) const noexcept { return index >= 0 && index < length_ ? data_[index] : '\0'; }
    void Empty() noexcept {
        Drop();
        block_ = nullptr;
        data_ = EmptyText();
        length_ = 0;
    }

    // Replaces the text with printf-style formatted text ("%s", "%d", "%x", ...).
    void Format(const char* format, ...) ROOMPANELS_PRINTF_FORMAT(2, 3) {
        if (!format) {
            Empty();
            return;
        }
        va_list args;
        va_start(args, format);
        va_list measure;
        va_copy(measure, args);
        const int needed = std::vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        CString result;
        char* out = needed > 0 ? result.Reserve(needed) : nullptr;
        if (out) std::vsnprintf(out, static_cast<size_t>(needed) + 1, format, args);
        va_end(args);
        *this = static_cast<CString&&>(result);
    }

    // Substrings. Counts and positions are clamped to the text.
    CString Left(int count) const { return Mid(0, count); }
    CString Right(int count) const {
        if (count < 0) count = 0;
        if (count > length_) count = length_;
        return Mid(length_ - count, count);
    }
    CString Mid(int first) const { return Mid(first, length_); }
    CString Mid(int first, int count) const {
        if (first < 0) first = 0;
        if (first > length_) first = length_;
        if (count < 0) count = 0;
        if (count > length_ - first) count = length_ - first;
        if (first == 0 && count == length_) return *this;
        return CString(data_ + first, count);
    }

    // Position of the first match at or after start, or -1.
    int Find(char ch, int start = 0) const noexcept {
        if (start < 0) start = 0;
        for (int i = start; i < length_; ++i)
            if (data_[i] == ch) return i;
        return -1;
    }
    int Find(const char* sub, int start = 0) const noexcept {
        if (!sub) return -1;
        if (start < 0) start = 0;
        const size_t size = std::strlen(sub);
        if (size > static_cast<size_t>(length_)) return -1;
        const int n = static_cast<int>(size);
        for (int i = start; i <= length_ - n; ++i) // no i + n: start may be as large as INT_MAX
            if (std::memcmp(data_ + i, sub, static_cast<size_t>(n)) == 0) return i;
        return -1;
    }

    CString& operator+=(const CString& other) { return Append(other.data_, other.length_); }
    CString& operator+=(const char* text) { return Append(text, text ? static_cast<int>(std::strlen(text)) : 0); }
    CString& operator+=(char ch) { return Append(&ch, 1); }
    CString& Append(const char* text, int length) {
        if (!text || length <= 0 || length > INT_MAX - length_) return *this;
        CString result;
        char* out = result.Reserve(length_ + length);
        if (!out) return *this;
        std::memcpy(out, data_, static_cast<size_t>(length_));
        std::memcpy(out + length_, text, static_cast<size_t>(length));
        return *this = static_cast<CString&&>(result);
    }

    friend CString operator+(const CString& a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, const char* b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const char* a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }

    int Compare(const char* text) const noexcept {
        if (!text) text = "";
        const size_t n = std::strlen(text);
        const size_t have = length_ > 0 ? static_cast<size_t>(length_) : 0;
        const int c = std::memcmp(data_, text, n < have ? n : have);
        if (c != 0) return c < 0 ? -1 : 1;
        return have == n ? 0 : (have < n ? -1 : 1);
    }
    friend bool operator==(const CString& a, const CString& b) noexcept {
        return a.length_ == b.length_ && std::memcmp(a.data_, b.data_, static_cast<size_t>(a.length_)) == 0;
    }
    friend bool operator==(const CString& a, const char* b) noexcept { return a.Compare(b) == 0; }
    friend bool operator!=(const CString& a, const CString& b) noexcept { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) noexcept { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) noexcept { return a.Compare(b.data_) < 0; }

    // Makes this string own a new buffer of length bytes (plus the terminator) and returns it for
    // the caller to fill; null (and an empty string) if length <= 0 or the allocation fails.
    char* Reserve(int length) {
        Empty();
        if (length <= 0) return nullptr;
        void* memory = ::operator new(sizeof(Block) + static_cast<size_t>(length) + 1, std::nothrow);
        if (!memory) return nullptr;
        Block* block = static_cast<Block*>(memory);
        block->refs = 1;
        block->capacity = length;
        block->release = &ReleaseBlock;
        char* text = reinterpret_cast<char*>(block + 1);
        text[0] = '\0';
        text[length] = '\0';
        block_ = block;
        data_ = text;
        length_ = length;
        return text;
    }

    // A view of length bytes at offset inside owner's buffer, sharing that buffer (no allocation).
    // The byte just past the view must be zero; otherwise, or when the range is outside owner,
    // the result is an independent copy.
    static CString Share(const CString& owner, int offset, int length) {
        if (offset < 0 || length <= 0 || offset > owner.length_ || length > owner.length_ - offset) return CString();
        if (!owner.block_ || owner.data_[offset + length] != '\0') return CString(owner.data_ + offset, length);
        CString view;
        view.block_ = owner.block_;
        ++view.block_->refs;
        view.data_ = owner.data_ + offset;
        view.length_ = length;
        return view;
    }

    // True when both strings hold the same buffer (copies and views share one).
    bool SharesBufferWith(const CString& other) const noexcept { return block_ && block_ == other.block_; }

private:
    struct Block {
        int refs;
        int capacity;
        void (*release)(Block*);
    };

    // The buffer remembers this function, so it is freed by the copy compiled into the module that
    // allocated it (a DLL never shares it; the shared library keeps its copy hidden).
    static const char* EmptyText() noexcept { return ""; }
    static void ReleaseBlock(Block* block) noexcept { ::operator delete(static_cast<void*>(block)); }

    void Assign(const char* text, int length) {
        if (!text || length <= 0) return;
        char* out = Reserve(length);
        if (out) std::memcpy(out, text, static_cast<size_t>(length));
    }
    void Drop() noexcept {
        if (block_ && --block_->refs == 0) block_->release(block_);
    }

    Block* block_;
    const char* data_;
    int length_;
};
