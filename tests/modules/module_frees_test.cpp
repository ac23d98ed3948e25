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

TEST(ModuleFrees, ABufferMadeInTheModuleIsFreedByTheModule) {
    Counts made{}, copied{}, dropped{};
    {
        CString text = textmodule::MakeText("\xC4\xE3\xBA\xC3 from the module");
        made = Now();
        CString copy(text);
        CString moved(std::move(text));
        copied = Now();
    } // the program drops the last copies
    dropped = Now();
    EXPECT_EQ(copied.programNew, made.programNew); // copies share the module's buffer
    EXPECT_EQ(copied.moduleNew, made.moduleNew);
    EXPECT_EQ(dropped.moduleDelete - copied.moduleDelete, 1);   // the module's release function freed it
    EXPECT_EQ(dropped.programDelete - copied.programDelete, 0); // and not the program's
}

TEST(ModuleFrees, ABufferMadeInTheProgramIsFreedByTheProgram) {
    Counts kept{}, released{};
    {
        CString text("made by the program");
        textmodule::Keep(text);
    } // the module now holds the only copy
    kept = Now();
    textmodule::ReleaseKept();
    released = Now();
    EXPECT_EQ(released.programDelete - kept.programDelete, 1);
    EXPECT_EQ(released.moduleDelete - kept.moduleDelete, 0);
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
