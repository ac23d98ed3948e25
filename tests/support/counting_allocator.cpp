// The program's global allocation functions: malloc and free underneath, one count per allocation,
// aligned ones included. The programs are single-threaded while they count, so a plain counter is exact.
#include "support/counting_allocator.h"

#include <cstdlib>
#include <new>

namespace {
long long allocations = 0;

// The count goes up before malloc runs, so a request that fails is counted as well. Failure comes
// back as null: the nothrow forms hand it on, the throwing forms pass it through OrThrow.
void* Allocate(std::size_t size) noexcept {
    ++allocations;
    // A zero-size new must still return a non-null pointer, but malloc(0) may return null, which
    // OrThrow would turn into bad_alloc.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    ++allocations;
    const std::size_t a = static_cast<std::size_t>(alignment);
#if defined(_WIN32)
    return _aligned_malloc(size ? size : 1, a);
#else
    // With a = 32, size 40 gives 71 / 32 * 32 = 64, and size 64 gives 95 / 32 * 32 = 64,
    // unchanged. Size 0 gives 0, so the next line asks for one whole alignment unit instead.
    const std::size_t rounded = (size + a - 1) / a * a; // aligned_alloc wants a multiple of the alignment
    return std::aligned_alloc(a, rounded ? rounded : a);
#endif
}

// Must mirror the branch AllocateAligned took: a block from _aligned_malloc can't go to plain
// free.
void FreeAligned(void* p) noexcept {
#if defined(_WIN32)
    _aligned_free(p);
#else
    std::free(p);
#endif
}

void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
} // namespace

long long AllocationsSoFar() { return allocations; }

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// The delete forms leave the count alone, so AllocationsSoFar only grows and a difference between
// two readings is the number of allocations, not of live blocks. Null is fine here, as free
// ignores it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

void* operator new(std::size_t size, std::align_val_t alignment) { return OrThrow(AllocateAligned(size, alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return OrThrow(AllocateAligned(size, alignment)); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
// The aligned forms need their own path because the block may not have come from malloc.
void operator delete(void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(p); }
