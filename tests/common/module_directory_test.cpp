#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/module_directory.h"
#include "platform/platform.h"
#include "support/counting_allocator.h"

namespace {

#if defined(_WIN32)
const char* const programName = "common_tests.exe";
#else
const char* const programName = "common_tests";
#endif

TEST(ModuleDirectory, IsTheTestProgramsDirectoryEndingInTheSeparator) {
    ResetModuleDirectoryCache();
    const CString dir = GetModuleDirectory();
    ASSERT_FALSE(dir.IsEmpty());
    EXPECT_EQ(dir.GetAt(dir.GetLength() - 1), platform::PathSeparator());
    // Appending the program's own name names this very program.
    const std::string program = std::string(dir.GetString()) + programName;
    std::FILE* f = std::fopen(program.c_str(), "rb");
    EXPECT_NE(f, nullptr) << program;
    if (f) std::fclose(f);
    // Relative names are appended unchanged and still reach the file.
    const std::string dotted = std::string(dir.GetString()) + "." + platform::PathSeparator() + programName;
    f = std::fopen(dotted.c_str(), "rb");
    EXPECT_NE(f, nullptr) << dotted;
    if (f) std::fclose(f);
}

TEST(ModuleDirectory, IsCachedAndRecomputedWhenTheCacheIsEmpty) {
    ResetModuleDirectoryCache();
    const CString first = GetModuleDirectory();
    AllocationCounter counter;
    const CString second = GetModuleDirectory();
    EXPECT_EQ(counter.Count(), 0); // the cached string, shared
    EXPECT_TRUE(second.SharesBufferWith(first));

    ResetModuleDirectoryCache();
    const CString third = GetModuleDirectory();
    EXPECT_FALSE(third.SharesBufferWith(first)); // computed again
    EXPECT_EQ(third, first);
}

TEST(ExecutablePath, RefusesMissingOrShortBuffers) {
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(platform::GetExecutablePath(nullptr, 100), 0);
    EXPECT_EQ(platform::GetExecutablePath(small, 0), 0);
    EXPECT_EQ(small[0], 'x');
    // A buffer too small for the whole name gives no name rather than a cut one.
    EXPECT_EQ(platform::GetExecutablePath(small, static_cast<int>(sizeof(small))), 0);
    EXPECT_EQ(small[0], '\0');
    char full[261];
    const int n = platform::GetExecutablePath(full, static_cast<int>(sizeof(full)));
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(full).size(), static_cast<size_t>(n));
}

} // namespace
