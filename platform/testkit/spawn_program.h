#pragma once
// For tests that run one of the build's programs beside the code under test: the program is
// started directly (never through a shell) with its standard output and error going to a file.

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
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

} // namespace olza::testkit
