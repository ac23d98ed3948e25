#include "text_module.h"

#include <cstdlib>
#include <new>

// This module's own allocation functions: on Windows the DLL carries its own runtime, on Linux the
// version script keeps them local. They count, so the test sees which module frees a buffer.
namespace {
long long allocations = 0;
long long frees = 0;

void* Allocate(std::size_t size) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void Free(void* p) noexcept {
    if (!p) return;
    ++frees;
    std::free(p);
}

CString& Kept() {
    static CString kept;
    return kept;
}
} // namespace

void* operator new(std::size_t size) {
    void* p = Allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size) {
    void* p = Allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

namespace textmodule {

CString MakeText(const char* text) { return CString(text); }
void Keep(const CString& text) { Kept() = text; }
void ReleaseKept() { Kept().Empty(); }
long long Allocations() { return allocations; }
long long Frees() { return frees; }

} // namespace textmodule
