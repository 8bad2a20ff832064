/*
 * Starts child processes with posix_spawn and collects their output on a single thread, using poll
 * over one pipe per child. Run keeps up to `jobs` children in `running`; Spawn adds one, and end
 * of file on its pipe leads to Finish, which reaps it and frees the slot. Results are written by
 * command index, so their order does not depend on which child ends first.
 */
#include "app/prove/FlightProcesses.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {
struct Running {
    std::size_t index = 0;
    pid_t pid = -1;
    int fd = -1;  // the read end of its output pipe
};

bool Spawn(const std::vector<std::string>& command, Running& child, std::string& error) {
    int pipeFds[2];
    // Close-on-exec keeps a child from inheriting the pipes of its siblings. The dup2 copies made
    // for standard output and error do not carry the flag, so those two stay open in the program.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end: while it stays open, the pipe never reports end of file
    // and Run would never reap the child.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        error = "could not start " + command[0] + ": " + std::strerror(rc);
        return false;
    }
    child.pid = pid;
    child.fd = pipeFds[0];
    return true;
}

void Finish(Running& child, FlightProcesses::Result& result) {
    close(child.fd);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.exitCode = -1;
        result.error = std::string("ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                       strsignal(WTERMSIG(status)) + ")";
    }
}
}  // namespace

std::vector<FlightProcesses::Result> FlightProcesses::Run(const std::vector<std::vector<std::string>>& commands,
                                                          int jobs,
                                                          const std::function<void(std::size_t, const Result&)>& done) {
    std::vector<Result> results(commands.size());
    std::vector<Running> running;
    std::size_t next = 0;
    if (jobs < 1) jobs = 1;
    while (next < commands.size() || !running.empty()) {
        while (next < commands.size() && static_cast<int>(running.size()) < jobs) {
            Running child;
            child.index = next;
            // A command that fails to start is reported at once and takes no slot, so the loop
            // goes on to the next one.
            if (Spawn(commands[next], child, results[next].error)) {
                running.push_back(child);
            } else if (done) {
                done(next, results[next]);
            }
            ++next;
        }
        // If the remaining commands all failed to start, there is nothing to poll, and poll
        // without descriptors or a timeout would block for good.
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const Running& r : running) fds.push_back({r.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Going backwards keeps fds[i] matched to running[i], since an erase shifts only entries
        // already handled.
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[8192];
            const ssize_t n = read(running[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                results[running[i].index].output.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            Result& result = results[running[i].index];
            Finish(running[i], result);
            if (done) done(running[i].index, result);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Only a failed poll leaves children here: they are waited for, not left behind.
    for (Running& r : running) Finish(r, results[r.index]);
    return results;
}
