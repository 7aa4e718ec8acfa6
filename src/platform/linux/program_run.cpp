/*
 * Starts helper programs found on PATH in one of two ways: runProgram waits a bounded time and
 * captures their combined standard output and error, while startProgram detaches them completely
 * and returns at once. Both first call reapPending, so children that outlived an earlier wait are
 * collected at the next start. spawnFailure turns an errno from a failed start into the NotFound,
 * NotPermitted or Failed status that both paths report.
 */
#include "platform/linux/program_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vonalor {

namespace {

// Children that outlived their wait (or were never waited for); reaped whenever another starts.
std::vector<pid_t>& pendingChildren() {
    // A function-local static, created on first use and shared by both entry points through
    // reapPending.
    static std::vector<pid_t> pids;
    return pids;
}

void reapPending() {
    // With WNOHANG, waitpid returns 0 while the child still runs, so the pid is kept. Its pid
    // comes back once it is reaped, and -1 when it can no longer be waited for; any nonzero result
    // drops the pid.
    std::erase_if(pendingChildren(), [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

ProgramRun::Status spawnFailure(int error) {
    if (error == ENOENT || error == ENOTDIR)
        return ProgramRun::Status::NotFound;
    if (error == EACCES || error == EPERM)
        return ProgramRun::Status::NotPermitted;
    return ProgramRun::Status::Failed;
}

int exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A signal follows the shell convention, so SIGTERM (15) gives 143. A status that is neither
    // exit nor signal gives -1.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// The pointers point into the strings' own buffers, so `words` must outlive the result and must
// not be changed meanwhile. Callers therefore copy the command into a local first. The trailing
// nullptr ends the list, as exec requires.
std::vector<char*> argvOf(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

} // namespace

ProgramRun runProgram(const std::vector<std::string>& command, int waitMilliseconds) {
    reapPending();
    ProgramRun run;
    int fds[2];
    // An empty command or a failed pipe returns the default run, whose status is Failed.
    if (command.empty() || ::pipe2(fds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so a helper cannot wait on the terminal. dup2 clears
    // close-on-exec on fds 1 and 2, so both stay on the pipe while the originals close at exec.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<std::string> words = command;
    std::vector<char*> argv = argvOf(words);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (error != 0) {
        ::close(fds[0]);
        run.status = spawnFailure(error);
        return run;
    }
    // The output is read in small slices, so a program whose own children keep the pipe open
    // (a daemon that did not close it) cannot hold the caller past the program's own end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    bool open = true;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            run.status = ProgramRun::Status::Finished;
            run.exitCode = exitCodeOf(status);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Once the child has ended, a zero slice drains what is buffered without blocking.
        // Otherwise the slice is at most 50 ms and never more than the time left: with 30 ms left
        // it is 30.
        const int slice = done == pid ? 0 : static_cast<int>(std::clamp<long long>(left.count(), 0, 50));
        pollfd item{fds[0], POLLIN, 0};
        // When the pipe has closed, poll with no descriptors just sleeps the slice, so the loop
        // does not spin.
        if (!open && done != pid)
            ::poll(nullptr, 0, slice);
        while (open && ::poll(&item, 1, slice) > 0) {
            char buffer[1024];
            const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
            if (got <= 0) {
                open = false;
                break;
            }
            // The cap is checked before appending, so output can reach 4095 + 1024 = 5119 bytes.
            // Reading goes on past the cap so the pipe keeps draining.
            if (run.output.size() < 4096)
                run.output.append(buffer, static_cast<std::size_t>(got));
            // While the child runs, one read per slice, then waitpid is asked again; after it
            // ended, reading continues until poll finds nothing.
            if (done != pid)
                break;
        }
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            run.status = ProgramRun::Status::Failed;
            break;
        }
        // Past the deadline the pid is queued, so a later call reaps it.
        if (left.count() <= 0) {
            run.status = ProgramRun::Status::StillRunning;
            pendingChildren().push_back(pid);
            break;
        }
    }
    ::close(fds[0]);
    return run;
}

ProgramRun startProgram(const std::vector<std::string>& command) {
    reapPending();
    ProgramRun run;
    if (command.empty())
        return run;
    std::vector<std::string> words = command;
    std::vector<char*> argv = argvOf(words);
    // The program is started by a short-lived middle child, so init adopts it and reaps it; the
    // middle child is reaped here at once. A failed exec sends its error back over the pipe.
    int fds[2];
    // O_CLOEXEC makes a successful exec close the grandchild's write end, which the parent reads
    // as zero bytes.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return run;
    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (middle == 0) {
        ::close(fds[0]);
        const pid_t program = ::fork();
        // A new session detaches the program from the caller's terminal and process group.
        if (program == 0) {
            ::setsid();
            ::execvp(argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] const ssize_t sent = ::write(fds[1], &error, sizeof error);
            ::_exit(127);
        }
        // A failed second fork is reported through the pipe like a failed exec.
        if (program < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t sent = ::write(fds[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // The middle child exits at once, so this wait is short; only interruptions are retried.
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(fds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(fds[0]);
    // Nothing read: the pipe closed on a successful exec.
    run.status =
        got == static_cast<ssize_t>(sizeof error) ? spawnFailure(error) : ProgramRun::Status::StillRunning;
    return run;
}

} // namespace vonalor
