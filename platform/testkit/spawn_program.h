#pragma once
// For tests that run one of the build's programs beside the code under test: the program is
// started directly (never through a shell) with its standard output and error going to a file.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace olza::testkit {

// args[0] is the program's path; the child's process id, -1 when it could not be started. env:
// the child's environment (this process's when null).
inline pid_t spawn_program(std::vector<std::string> args, const std::filesystem::path& output,
                           char** env = nullptr) {
    if (args.empty())
        return -1;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), env != nullptr ? env : environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The exit status of a started program once it has ended; -1 when a signal ended it or it had
// to be killed after limit (real time).
inline int wait_program_end(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < give_up) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// For a script that marks how far it got with a file (a screenshot) and then waits: the started
// program is killed (SIGKILL) once the file exists, when it has not ended by itself first, or
// after limit (real time). True when the file appeared; `wait_status` (when given) takes the
// program's wait status, for a test that checks it was the kill that ended it.
inline bool kill_when_file_exists(pid_t pid, const std::filesystem::path& file,
                                  std::chrono::milliseconds limit, int* wait_status = nullptr) {
    int ignored = 0;
    int& status = wait_status != nullptr ? *wait_status : ignored;
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < give_up) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return std::filesystem::exists(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::filesystem::exists(file);
}

// For a script that marks how far it got with a file (a screenshot) and goes on: true once the
// file exists; false when the program ended first or limit (real time) passed.
inline bool wait_for_file(pid_t pid, const std::filesystem::path& file, std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > give_up || ::waitpid(pid, nullptr, WNOHANG) == pid)
            return std::filesystem::exists(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// What a program wrote to its output file, for a failing test's message.
inline std::string read_output(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace olza::testkit
