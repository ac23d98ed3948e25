#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <utility>

#include "text_module.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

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
    // Each module's empty text block exists from here on (made once, on first use, and never freed).
    const CString empty;
    const CString moduleEmpty = textmodule::MakeText("");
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
    const CString moduleEmpty = textmodule::MakeText(""); // the module's empty block, made on first use
    const Counts before = Now();
    CString text = textmodule::MakeText("counted");
    const Counts after = Now();
    EXPECT_EQ(text, "counted");
    EXPECT_EQ(after.moduleNew - before.moduleNew, 1);
    EXPECT_EQ(after.programNew - before.programNew, 0);
}

// Whether address lies in the image of a loaded module (program or library, its data included).
bool InsideAModule(const void* address) {
#if defined(_WIN32)
    HMODULE module = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCSTR>(address), &module) != 0;
#else
    Dl_info info;
    return dladdr(address, &info) != 0;
#endif
}

// The empty text of each module is a heap block, not a static of the module: a host keeps the
// library's empty texts safely past unloading it.
TEST(ModuleFrees, EveryModulesEmptyTextIsOnTheHeap) {
    const CString programEmpty;
    const CString moduleEmpty = textmodule::MakeText("");
    static const int inTheProgram = 0;
    ASSERT_TRUE(InsideAModule(&inTheProgram)); // the check sees a module's data
    EXPECT_FALSE(InsideAModule(programEmpty.GetData()));
    EXPECT_FALSE(InsideAModule(moduleEmpty.GetData()));
    EXPECT_FALSE(moduleEmpty.SharesBufferWith(programEmpty)); // a block of each module's own
    EXPECT_GE(moduleEmpty.GetData()->nRefs, static_cast<long>(CString::EmptyRefs));
}

} // namespace
