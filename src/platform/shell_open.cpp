#include "platform/platform.h"

#if defined(_WIN32)
#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace platform {

namespace {
ShellOpener testOpener = nullptr;

#if defined(_WIN32)
void SystemOpen(const char* target) { ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_HIDE); }
#else
// xdg-open from a grandchild, so the browser outlives nothing of ours and the child is reaped at once.
// The target is one argument of the argument vector: no shell ever sees it.
void SystemOpen(const char* target) {
    // An empty target or one that xdg-open would read as an option ("--help") opens nothing.
    if (target[0] == '\0' || target[0] == '-') return;
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        if (fork() == 0) {
            setsid();
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, 0);
                dup2(devnull, 1);
                dup2(devnull, 2);
                if (devnull > 2) close(devnull);
            }
            char program[] = "xdg-open";
            char* argv[] = {program, const_cast<char*>(target), nullptr};
            execvp(program, argv);
        }
        _exit(0);
    }
    // Only an interrupted wait is retried: with SIGCHLD ignored by the host the system reaps the child
    // itself and the wait fails with ECHILD.
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}
#endif
} // namespace

void ShellOpen(const char* target) {
    if (!target) return;
    if (testOpener) {
        testOpener(target);
        return;
    }
    SystemOpen(target);
}

void SetShellOpenerForTesting(ShellOpener opener) { testOpener = opener; }

} // namespace platform
