#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

#if !defined(_WIN32)
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

namespace {

#if !defined(_WIN32)
// No screen is known: the default reaches as far as coordinates go.
TEST(Screen, DefaultsToTheWholeCoordinateRangeAndTestsCanSetIt) {
    EXPECT_EQ(platform::ScreenWidth(), INT_MAX);
    EXPECT_EQ(platform::ScreenHeight(), INT_MAX);
    platform::SetScreenSizeForTesting(800, 600);
    EXPECT_EQ(platform::ScreenWidth(), 800);
    EXPECT_EQ(platform::ScreenHeight(), 600);
    platform::RestoreScreenSizeForTesting();
    EXPECT_EQ(platform::ScreenWidth(), INT_MAX);
    EXPECT_EQ(platform::ScreenHeight(), INT_MAX);
}
#else
TEST(Screen, ReportsThePrimaryScreen) {
    EXPECT_GE(platform::ScreenWidth(), 0);
    EXPECT_GE(platform::ScreenHeight(), 0);
}
#endif

TEST(Rect, SetCopyAndOffset) {
    RECT r{};
    platform::SetRect(&r, 1, 2, 30, 40);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 40);
    RECT copy{};
    platform::CopyRect(&copy, &r);
    platform::OffsetRect(&copy, -5, 10);
    EXPECT_EQ(copy.left, -4);
    EXPECT_EQ(copy.top, 12);
    EXPECT_EQ(copy.right, 25);
    EXPECT_EQ(copy.bottom, 50);
    EXPECT_EQ(r.left, 1); // the source is untouched
}

TEST(Rect, NullRectanglesAreIgnored) {
    RECT r{7, 8, 9, 10};
    platform::SetRect(nullptr, 1, 2, 3, 4);
    platform::OffsetRect(nullptr, 1, 1);
    platform::CopyRect(nullptr, &r);
    platform::CopyRect(&r, nullptr);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.bottom, 10);
}

std::vector<std::string> opened;
void RecordOpen(const char* target) { opened.emplace_back(target); }

TEST(ShellOpen, GoesThroughTheTestOpener) {
    opened.clear();
    platform::SetShellOpenerForTesting(&RecordOpen);
    platform::ShellOpen("http://example.test/a?b=1");
    platform::ShellOpen(nullptr);
    platform::SetShellOpenerForTesting(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.test/a?b=1"}));
}

#if !defined(_WIN32)
// A stand-in xdg-open first on PATH writes its argument vector, one NUL-ended argument after another,
// into a file; ShellOpen must hand the target over as exactly one argument, untouched by any shell.
class RealOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/roompanels_opener_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        record_ = dir_ + "/argv";
        const std::string script = dir_ + "/xdg-open";
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f,
                     "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%%s\\0' \"$a\"; done > '%s.tmp'\n"
                     "mv '%s.tmp' '%s'\n",
                     record_.c_str(), record_.c_str(), record_.c_str());
        std::fclose(f);
        ASSERT_EQ(chmod(script.c_str(), 0700), 0);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", (dir_ + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        std::remove(record_.c_str());
        std::remove((dir_ + "/xdg-open").c_str());
        rmdir(dir_.c_str());
    }

    // The recorded arguments after the program name; waits a while for the detached opener to write them.
    std::vector<std::string> RecordedArguments() {
        for (int i = 0; i < 500; ++i) {
            std::FILE* f = std::fopen(record_.c_str(), "rb");
            if (f) {
                std::string bytes;
                char buffer[512];
                size_t n;
                while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
                    bytes.append(buffer, n);
                std::fclose(f);
                std::vector<std::string> args;
                size_t from = 0;
                for (size_t end; (end = bytes.find('\0', from)) != std::string::npos; from = end + 1)
                    args.push_back(bytes.substr(from, end - from));
                if (!args.empty()) args.erase(args.begin());
                return args;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    std::string dir_, record_, oldPath_;
};

TEST_F(RealOpenerTest, PassesTheTargetAsOneArgumentWithoutAShell) {
    const std::string target = "http://a b;c$(x)`id` 'q\" | > /dev/null & *";
    platform::ShellOpen(target.c_str());
    // The child that started the opener has been reaped; the opener itself belongs to no one of ours.
    int status = 0;
    errno = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(RecordedArguments(), std::vector<std::string>{target});
}

TEST_F(RealOpenerTest, EmptyTargetsAndOptionLikeTargetsStartNothing) {
    platform::ShellOpen("");
    platform::ShellOpen("--help");
    platform::ShellOpen(nullptr);
    platform::ShellOpen("http://after");
    EXPECT_EQ(RecordedArguments(), std::vector<std::string>{"http://after"});
}

TEST(ShellOpen, ReturnsWhenTheHostIgnoresChildren) {
    // With SIGCHLD ignored the system reaps children itself; waiting for ours must still end.
    char emptyDir[] = "/tmp/roompanels_nopath_XXXXXX";
    ASSERT_NE(mkdtemp(emptyDir), nullptr);
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    setenv("PATH", emptyDir, 1); // no opener at all: the grandchild fails its exec and exits
    void (*old)(int) = signal(SIGCHLD, SIG_IGN);
    platform::ShellOpen("http://x");
    signal(SIGCHLD, old);
    setenv("PATH", oldPath.c_str(), 1);
    rmdir(emptyDir);
    SUCCEED();
}
#endif

} // namespace
