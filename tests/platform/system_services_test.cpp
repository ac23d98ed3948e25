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
#include <fcntl.h>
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

// The stand-in opener reports what it got of the host's process instead: each descriptor it holds as
// "number target", and its signal mask and ignored signals from /proc.
class OpenerInheritanceTest : public RealOpenerTest {
protected:
    void SetUp() override {
        RealOpenerTest::SetUp();
        const std::string script = dir_ + "/xdg-open";
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f,
                     "#!/bin/sh\n{ printf '%%s\\0' \"$0\"\n"
                     "for d in /proc/$$/fd/*; do printf '%%s %%s\\0' \"${d##*/}\" \"$(readlink \"$d\")\"; done\n"
                     "grep -E '^Sig(Blk|Ign):' /proc/$$/status | tr '\\n' '\\0'; } > '%s.tmp'\n"
                     "mv '%s.tmp' '%s'\n",
                     record_.c_str(), record_.c_str(), record_.c_str());
        std::fclose(f);
    }
    // The target of one of this process's descriptors, as the opener would report it.
    static std::string Target(int fd) {
        char buffer[4096];
        const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }
    // Whether signal sig is in the hexadecimal mask of the report line that starts with field.
    static bool InMask(const std::vector<std::string>& report, const std::string& field, int sig) {
        for (const std::string& line : report)
            if (line.compare(0, field.size(), field) == 0)
                return (std::strtoull(line.c_str() + field.size(), nullptr, 16) >> (sig - 1)) & 1u;
        ADD_FAILURE() << "no " << field << " line";
        return true;
    }
};

// A host's open descriptors (here a pipe and a file, neither close-on-exec), its blocked and its
// ignored signals do not reach the opener; its standard input is /dev/null.
TEST_F(OpenerInheritanceTest, TheOpenerGetsNoDescriptorOrSignalStateOfTheHost) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const std::string file = dir_ + "/held";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const int held = open(file.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    const std::vector<std::string> hostTargets = {Target(pipeEnds[0]), Target(pipeEnds[1]), Target(held)};
    for (const std::string& target : hostTargets)
        ASSERT_FALSE(target.empty());

    sigset_t blocked, old;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigprocmask(SIG_BLOCK, &blocked, &old);
    void (*oldUsr2)(int) = signal(SIGUSR2, SIG_IGN);
    platform::ShellOpen("http://x");
    signal(SIGUSR2, oldUsr2);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    const std::vector<std::string> report = RecordedArguments();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    close(held);
    std::remove(file.c_str());

    ASSERT_FALSE(report.empty());
    bool stdinIsNull = false;
    for (const std::string& entry : report) {
        stdinIsNull = stdinIsNull || entry == "0 /dev/null";
        for (const std::string& target : hostTargets)
            EXPECT_EQ(entry.find(target), std::string::npos) << entry;
    }
    EXPECT_TRUE(stdinIsNull);
    EXPECT_FALSE(InMask(report, "SigBlk:", SIGUSR1));
    EXPECT_FALSE(InMask(report, "SigIgn:", SIGUSR2));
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
