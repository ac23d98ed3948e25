#include "platform/platform.h"

#if defined(_WIN32)
#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace platform {

namespace {
ShellOpener testOpener = nullptr;

#if defined(_WIN32)
void SystemOpen(const char* target) { ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_HIDE); }
#else
// Closes every descriptor above standard error, so that the opener (and the browser it starts) holds
// none of the host's files, sockets or pipes. One system call where the kernel has it; otherwise each
// number up to the process's limit. Only system calls: this runs between fork and exec.
void CloseDescriptorsAbove2() {
#if defined(SYS_close_range)
    if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0) return;
#endif
    struct rlimit limit = {};
    const rlim_t last = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? limit.rlim_cur
                            : static_cast<rlim_t>(65536);
    for (rlim_t fd = 3; fd < last; ++fd)
        close(static_cast<int>(fd));
}

// The host's signal mask and ignored signals would pass through exec: the opener starts with none.
void ResetSignals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig)
        signal(sig, SIG_DFL); // fails harmlessly for SIGKILL, SIGSTOP and numbers that are not signals
}

// xdg-open from a grandchild, so the browser outlives nothing of ours and the child is reaped at once.
// The target is one argument of the argument vector: no shell ever sees it. The grandchild gets
// nothing of the host's process but its environment: standard input, output and error are /dev/null,
// every other descriptor is closed, signals are as a new program's.
void SystemOpen(const char* target) {
    // An empty target or one that xdg-open would read as an option ("--help") opens nothing.
    if (target[0] == '\0' || target[0] == '-') return;
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        if (fork() == 0) {
            setsid();
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull < 0) _exit(127); // no stand-in for the host's standard descriptors: start nothing
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
            CloseDescriptorsAbove2();
            ResetSignals();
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
