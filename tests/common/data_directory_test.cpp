#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/data_directory.h"
#include "common/module_directory.h"
#include "platform/platform.h"

namespace {

// Sets the environment variable for the test's duration (null: unset), restoring what was there.
class DataDirVariable {
public:
    explicit DataDirVariable(const char* value) {
        const char* old = std::getenv(Name);
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        Set(value);
    }
    ~DataDirVariable() { Set(hadOld_ ? old_.c_str() : nullptr); }
    DataDirVariable(const DataDirVariable&) = delete;
    DataDirVariable& operator=(const DataDirVariable&) = delete;

private:
    static constexpr const char* Name = "ROOMPANELS_DATA_DIR";
    static void Set(const char* value) {
#if defined(_WIN32)
        _putenv_s(Name, value ? value : ""); // an empty value removes it
#else
        if (value)
            setenv(Name, value, 1);
        else
            unsetenv(Name);
#endif
    }
    bool hadOld_ = false;
    std::string old_;
};

std::string Text(const CString& s) { return std::string(s.GetString(), static_cast<size_t>(s.GetLength())); }

struct DirectoryCase {
    const char* name;
    const char* value;    // null: unset
    const char* expected; // null: the executable's directory
};

#if !defined(_WIN32)
const DirectoryCase directoryCases[] = {
    {"unset", nullptr, nullptr},
    {"absolute", "/usr/share/roompanels", "/usr/share/roompanels/"},
    {"absolute with its separator", "/opt/rp/data/", "/opt/rp/data/"},
    {"the root", "/", "/"},
    {"relative: ignored", "share/roompanels", nullptr},
    {"dot-relative: ignored", "./share", nullptr},
    {"empty: ignored", "", nullptr},
};
#else
// Windows keeps the executable's directory whatever the environment says.
const DirectoryCase directoryCases[] = {
    {"unset", nullptr, nullptr},
    {"absolute", "C:\\roompanels\\share", nullptr},
    {"posix absolute", "/usr/share/roompanels", nullptr},
};
#endif

TEST(DataDirectory, TheVariableReplacesTheExecutablesDirectoryOnLinuxOnly) {
    ResetModuleDirectoryCache();
    const std::string executableDir = Text(GetModuleDirectory());
    ASSERT_FALSE(executableDir.empty());
    for (const DirectoryCase& c : directoryCases) {
        const DataDirVariable variable(c.value);
        const std::string expected = c.expected ? c.expected : executableDir;
        EXPECT_EQ(Text(GetDataDirectory()), expected) << c.name;
        EXPECT_EQ(Text(DataFilePath("./data/gamevip.tga")), expected + "./data/gamevip.tga") << c.name;
    }
}

// With no executable directory there is no data directory (unless the variable names one on Linux):
// the data file paths are empty, never a name relative to the working directory.
TEST(DataDirectory, IsEmptyWithoutAnExecutableDirectory) {
    platform::SetExecutablePathForTesting("");
    ResetModuleDirectoryCache();
    {
        const DataDirVariable variable(nullptr);
        EXPECT_TRUE(GetDataDirectory().IsEmpty());
        EXPECT_TRUE(DataFilePath("rank.ini").IsEmpty());
    }
    {
        const DataDirVariable variable("relative");
        EXPECT_TRUE(DataFilePath("rank.ini").IsEmpty());
    }
#if !defined(_WIN32)
    {
        const DataDirVariable variable("/srv/rp");
        EXPECT_EQ(Text(DataFilePath("rank.ini")), "/srv/rp/rank.ini");
    }
#endif
    platform::SetExecutablePathForTesting(nullptr);
    ResetModuleDirectoryCache();
}

} // namespace
