// The program's global allocation functions: malloc and free underneath, one count per allocation and
// per free, aligned ones included, and the usable bytes live. The programs are single-threaded while
// they count, so plain counters are exact.
#include "support/counting_allocator.h"

#include <cstdlib>
#include <new>

#include <malloc.h> // malloc_usable_size, _msize

namespace {
long long allocations = 0;
long long frees = 0;
long long liveBytes = 0;

// The block must still be allocated when this is asked, so the free path calls it before giving
// the block back.
long long UsableSize(void* p) {
#if defined(_WIN32)
    return static_cast<long long>(_msize(p));
#else
    return static_cast<long long>(malloc_usable_size(p));
#endif
}

long long UsableSizeAligned(void* p, std::size_t alignment) {
#if defined(_WIN32)
    // The C runtime the 32-bit builds use has no size query for aligned blocks: those are not counted
    // in the live bytes (the component makes none).
    (void)p;
    (void)alignment;
    return 0;
#else
    (void)alignment;
    return static_cast<long long>(malloc_usable_size(p));
#endif
}

// A request for zero bytes becomes one byte: malloc(0) may return null, which OrThrow would report
// as out of memory although operator new has to return a usable pointer. A failed allocation
// changes no counter.
void* Allocate(std::size_t size) noexcept {
    void* p = std::malloc(size ? size : 1);
    if (p) {
        ++allocations;
        liveBytes += UsableSize(p);
    }
    return p;
}

void Free(void* p) noexcept {
    if (!p) return;
    ++frees;
    // Subtracts the same measure that Allocate added, the usable size and not the requested one,
    // and does so before free because p cannot be queried afterwards.
    liveBytes -= UsableSize(p);
    std::free(p);
}

// Blocks from here must go back through FreeAligned, since on Windows _aligned_malloc and free do
// not belong together.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    const std::size_t a = static_cast<std::size_t>(alignment);
#if defined(_WIN32)
    void* p = _aligned_malloc(size ? size : 1, a);
#else
    // Size 20 with alignment 16 gives (20 + 15) / 16 * 16 = 32. Size 0 gives 0, and the next line
    // then asks for one whole alignment unit instead.
    const std::size_t rounded = (size + a - 1) / a * a; // aligned_alloc wants a multiple of the alignment
    void* p = std::aligned_alloc(a, rounded ? rounded : a);
#endif
    if (p) {
        ++allocations;
        liveBytes += UsableSizeAligned(p, a);
    }
    return p;
}

// Mirrors AllocateAligned: null is ignored and not counted, and the size is taken off before the
// block is released.
void FreeAligned(void* p, std::align_val_t alignment) noexcept {
    if (!p) return;
    ++frees;
    liveBytes -= UsableSizeAligned(p, static_cast<std::size_t>(alignment));
#if defined(_WIN32)
    _aligned_free(p);
#else
    std::free(p);
#endif
}

// Separates the throwing forms of operator new from the nothrow ones, which pass the null on to
// their caller.
void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
} // namespace

long long AllocationsSoFar() { return allocations; }
long long FreesSoFar() { return frees; }
long long LiveHeapBytes() { return liveBytes; }

// Single and array forms share one path, so a new[] counts as one allocation however many elements
// it holds.
void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
// The size the compiler passes is ignored. The runtime's own figure is used in both directions, so
// the live bytes balance whether the sized or the plain form is called.
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

// The compiler picks these overloads for types aligned more strictly than plain operator new
// guarantees, and pairs them with the align_val_t deletes below.
void* operator new(std::size_t size, std::align_val_t alignment) { return OrThrow(AllocateAligned(size, alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return OrThrow(AllocateAligned(size, alignment)); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void operator delete(void* p, std::align_val_t a) noexcept { FreeAligned(p, a); }
void operator delete[](void* p, std::align_val_t a) noexcept { FreeAligned(p, a); }
void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { FreeAligned(p, a); }
void operator delete[](void* p, std::size_t, std::align_val_t a) noexcept { FreeAligned(p, a); }
void operator delete(void* p, std::align_val_t a, const std::nothrow_t&) noexcept { FreeAligned(p, a); }
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t&) noexcept { FreeAligned(p, a); }
