/*
 * Spawns a program, waits for its end, and gives either the wall time between or the CPU time the
 * kernel charged to that child. A failed spawn or wait, a death by signal and a nonzero exit
 * status all give -1.
 */
#include "bench/support/process_start.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace olza::bench {

ProcessStart::ProcessStart(std::vector<std::string> argv) : m_argv(std::move(argv)) {}

std::string ProcessStart::missing() const {
    if (m_argv.empty() || ::access(m_argv[0].c_str(), X_OK) != 0)
        return (m_argv.empty() ? std::string("no program") : m_argv[0]) + " cannot be run";
    return {};
}

double ProcessStart::run(Clock clock) {
    // posix_spawn wants mutable pointers ended by a null one; these point into m_argv, which must
    // not change until the spawn.
    std::vector<char*> argv;
    for (std::string& a : m_argv)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output is dropped, so that it cannot mix with the benchmark's report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const double start = now(Clock::wall);
    pid_t child = -1;
    const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
        return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    if (clock == Clock::wall)
        return now(Clock::wall) - start;
    // The caller's own CPU clocks leave the child out, hence its rusage: 700 µs of user and 500 µs
    // of system time give 0.0012.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

} // namespace olza::bench
