// Where the panels read their data files from: the executable's directory, the packaged data
// directory (Linux), and nothing at all when neither is known.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/module_directory.h"
#include "facade_fixture.h"
#include "platform/platform.h"

namespace {

const char* const BadgeFiles[] = {"./data/gamevip.tga", "data/KEMUser.tga",       "./data/highadmin.tga",
                                  "./data/system.tga",  "./data/globaladmin.tga", "./data/gamevip.tga"};

void SetDataDirVariable(const char* value) {
#if defined(_WIN32)
    _putenv_s("ROOMPANELS_DATA_DIR", value ? value : "");
#else
    if (value)
        setenv("ROOMPANELS_DATA_DIR", value, 1);
    else
        unsetenv("ROOMPANELS_DATA_DIR");
#endif
}

// A facade over a scratch folder that holds a rank.ini of one title, "Scratch"; the test may make it
// the working directory or the packaged data directory. The variable is unset and the executable's
// name the system's again afterwards.
class DataFilesTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        scratch = std::filesystem::temp_directory_path() / (std::string("roompanels-data-") + info->name());
        std::filesystem::create_directories(scratch / "data");
        std::ofstream(scratch / "rank.ini", std::ios::binary) << "Ranks=1\nScratch=0\n";
        std::ofstream(scratch / "data" / "gamevip.tga", std::ios::binary) << "x";
        oldWorkingDir = std::filesystem::current_path();
        SetDataDirVariable(nullptr);
    }
    void TearDown() override {
        FacadeTest::TearDown();
        SetDataDirVariable(nullptr);
        platform::SetExecutablePathForTesting(nullptr);
        ResetModuleDirectoryCache();
        std::filesystem::current_path(oldWorkingDir);
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    // One player with a rank title column; the title the list draws, or "" when it draws none.
    std::string DrawnTitle() {
        List().SetColumn(ColumnRankTitle, 150, 0, 1);
        const PlayerInfo p = PlayerRecord(1, "p").Score(10);
        pair.UpdateUser(&p);
        List().SetActive(1);
        host.ClearCalls();
        List().Paint(frame);
        for (const HostCall& c : host.Only(HostCall::DrawText))
            if (c.a == 150) return c.text;
        return std::string();
    }
    std::vector<std::string> ExpectedBadges(const std::string& directory) {
        std::vector<std::string> paths;
        for (const char* f : BadgeFiles)
            paths.push_back(directory + f);
        return paths;
    }

    std::filesystem::path scratch, oldWorkingDir;
};

// No executable directory: not one badge is asked for, and the rank.ini of the working directory is
// not read. Release hands back every (empty) slot as it always does.
TEST_F(DataFilesTest, WithoutAnExecutableDirectoryNothingIsLoadedFromTheWorkingDirectory) {
    std::filesystem::current_path(scratch);
    platform::SetExecutablePathForTesting("");
    ResetModuleDirectoryCache();
    InitPair();
    EXPECT_TRUE(host.loadedPaths.empty());
    EXPECT_EQ(host.counts[HostCall::LoadImage], 0);
    EXPECT_EQ(DrawnTitle(), "");
    pair.Release();
    EXPECT_GE(host.counts[HostCall::ReleaseImage], 6); // the five badges and the list's
    EXPECT_EQ(host.emptyReleases, host.counts[HostCall::ReleaseImage]);
}

TEST_F(DataFilesTest, TheExecutablesDirectoryByDefault) {
    std::filesystem::current_path(scratch); // not the place the files are read from
    InitPair();
    EXPECT_EQ(host.loadedPaths, ExpectedBadges(GetModuleDirectory().GetString()));
    EXPECT_NE(DrawnTitle(), "Scratch"); // the shipped rank.ini beside the test program
}

#if !defined(_WIN32)
TEST_F(DataFilesTest, TheVariableNamesThePackagedDataDirectory) {
    SetDataDirVariable(scratch.string().c_str());
    InitPair();
    EXPECT_EQ(host.loadedPaths, ExpectedBadges(scratch.string() + "/"));
    EXPECT_EQ(DrawnTitle(), "Scratch");
}

TEST_F(DataFilesTest, TheVariableServesAlsoWithoutAnExecutableDirectory) {
    platform::SetExecutablePathForTesting("");
    ResetModuleDirectoryCache();
    SetDataDirVariable(scratch.string().c_str());
    InitPair();
    EXPECT_EQ(host.loadedPaths, ExpectedBadges(scratch.string() + "/"));
    EXPECT_EQ(DrawnTitle(), "Scratch");
}

TEST_F(DataFilesTest, ARelativeVariableIsIgnored) {
    std::filesystem::current_path(scratch.parent_path());
    SetDataDirVariable(scratch.filename().string().c_str());
    InitPair();
    EXPECT_EQ(host.loadedPaths, ExpectedBadges(GetModuleDirectory().GetString()));
    EXPECT_NE(DrawnTitle(), "Scratch");
}
#else
TEST_F(DataFilesTest, TheVariableIsIgnoredOnWindows) {
    SetDataDirVariable(scratch.string().c_str());
    InitPair();
    EXPECT_EQ(host.loadedPaths, ExpectedBadges(GetModuleDirectory().GetString()));
    EXPECT_NE(DrawnTitle(), "Scratch");
}
#endif

} // namespace
