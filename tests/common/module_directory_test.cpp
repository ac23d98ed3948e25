#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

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

TEST(ExecutablePath, IsTheWholeNameOfThisProgram) {
    const CString path = platform::ExecutablePath();
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(static_cast<size_t>(path.GetLength()), std::strlen(path.GetString()));
    EXPECT_EQ(path, GetModuleDirectory() + programName);
}

#if !defined(_WIN32)
// The program, hard-linked (or copied) into a folder whose path is far longer than 260 bytes, runs this
// test again and writes the directory it finds into a file: that must be the whole long folder.
TEST(ModuleDirectory, IsWholeForAProgramPathLongerThan260Bytes) {
    const char* report = std::getenv("ROOMPANELS_TEST_REPORT_DIR");
    if (report) { // the copy in the long folder
        std::ofstream(report, std::ios::binary) << GetModuleDirectory().GetString();
        return;
    }
    const std::string program = platform::ExecutablePath().GetString();
    ASSERT_FALSE(program.empty());
    std::string base = std::string(GetModuleDirectory().GetString()) + "long-path-XXXXXX";
    ASSERT_NE(mkdtemp(&base[0]), nullptr);
    std::string folder = base;
    for (int i = 0; i < 3; ++i)
        folder += "/" + std::string(100, static_cast<char>('a' + i));
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string copy = folder + "/" + programName;
    ASSERT_GT(copy.size(), 300u);
    if (link(program.c_str(), copy.c_str()) != 0) std::filesystem::copy_file(program, copy);
    const std::string reportFile = base + "/report";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("ROOMPANELS_TEST_REPORT_DIR", reportFile.c_str(), 1);
        const std::string filter = "--gtest_filter=ModuleDirectory.IsWholeForAProgramPathLongerThan260Bytes";
        execl(copy.c_str(), copy.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(reportFile, std::ios::binary);
    const std::string reported((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(reported, folder + "/");
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}
#endif

// With no name of the executable there is no directory: empty, never "." or the working directory.
TEST(ModuleDirectory, IsEmptyWhenTheExecutablesNameCannotBeHad) {
    platform::SetExecutablePathForTesting("");
    ResetModuleDirectoryCache();
    EXPECT_TRUE(GetModuleDirectory().IsEmpty());
    platform::SetExecutablePathForTesting(nullptr);
    ResetModuleDirectoryCache();
    EXPECT_FALSE(GetModuleDirectory().IsEmpty());
}

} // namespace
