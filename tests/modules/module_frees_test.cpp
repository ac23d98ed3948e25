#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <utility>

#include "text_module.h"

// The program's own allocation functions, counting both ways, apart from the module's.
namespace {
long long programAllocations = 0;
long long programFrees = 0;

void* Allocate(std::size_t size) noexcept {
    ++programAllocations;
    return std::malloc(size ? size : 1);
}
void Free(void* p) noexcept {
    if (!p) return;
    ++programFrees;
    std::free(p);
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

namespace {

struct Counts {
    long long programNew, programDelete, moduleNew, moduleDelete;
};
Counts Now() { return {programAllocations, programFrees, textmodule::Allocations(), textmodule::Frees()}; }

// Both modules allocate and free on the one C runtime heap (malloc and free under their own
// operator new[] and delete[]), so whichever drops the last reference frees the block, as a host's
// class library frees the strings it receives.
TEST(ModuleFrees, TheProgramFreesABlockTheModuleMadeWhenItDropsTheLastReference) {
    const CString empty; // the program's empty text block exists from here on (made once, on Windows)
    Counts made{}, copied{}, dropped{};
    {
        CString text = textmodule::MakeText("\xC4\xE3\xBA\xC3 from the module");
        made = Now();
        CString copy(text);
        CString moved(std::move(text));
        copied = Now();
        EXPECT_EQ(moved.GetData()->nRefs, 2);
    } // the program drops the last copies
    dropped = Now();
    EXPECT_EQ(copied.programNew, made.programNew); // copies share the module's block
    EXPECT_EQ(copied.moduleNew, made.moduleNew);
    EXPECT_EQ(dropped.programDelete - copied.programDelete, 1);
    EXPECT_EQ(dropped.moduleDelete - copied.moduleDelete, 0);
}

TEST(ModuleFrees, TheModuleFreesABlockTheProgramMadeWhenItDropsTheLastReference) {
    Counts kept{}, released{};
    {
        CString text("made by the program");
        textmodule::Keep(text);
    } // the module now holds the only copy
    kept = Now();
    textmodule::ReleaseKept();
    released = Now();
    EXPECT_EQ(released.moduleDelete - kept.moduleDelete, 1);
    EXPECT_EQ(released.programDelete - kept.programDelete, 0);
}

TEST(ModuleFrees, TheModuleAllocatesWhatItMakes) {
    const Counts before = Now();
    CString text = textmodule::MakeText("counted");
    const Counts after = Now();
    EXPECT_EQ(text, "counted");
    EXPECT_EQ(after.moduleNew - before.moduleNew, 1);
    EXPECT_EQ(after.programNew - before.programNew, 0);
}

} // namespace
