/*
 * Checks when fuzz folders are deleted: a forked child makes two, sends their paths through a pipe
 * and ends by std::exit or _exit. The parent looks at the disk only after reaping the child, so
 * any removal at exit has finished.
 */
#include "platform/testkit/fuzz_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Ending {
    const char* name;
    bool by_exit; // exit(0), as libFuzzer ends a run; else _exit(0), as a crash or a time-out
};

// Runs a child that makes two folders with a file in each and ends as asked; returns them.
std::vector<std::filesystem::path> folders_of_child(bool by_exit) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        for (int i = 0; i < 2; ++i) {
            std::filesystem::path folder = olza::testkit::fuzz_folder("olza-fuzz-folder-test");
            std::ofstream(folder / "left.txt") << "x";
            std::string line = folder.string() + "\n";
            if (::write(pipe_fds[1], line.data(), line.size()) != ssize_t(line.size()))
                ::_exit(2);
        }
        ::close(pipe_fds[1]);
        // std::exit runs the atexit handlers and static destructors; _exit skips them.
        if (by_exit)
            std::exit(0);
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    // The loop ends at end of file, which needs the parent's own write end closed first. One read
    // may split a path, so lines are cut afterwards.
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::filesystem::path> out;
    // Each newline ends one path: "/a\n/b\n" gives /a, moves at from 0 to 3, then gives /b.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        out.emplace_back(text.substr(at, end - at));
    return out;
}

} // namespace

TEST(FuzzFolder, RemovedWhenTheRunEndsByExitKeptAfterACrash) {
    for (const Ending& ending : {Ending{"exit", true}, Ending{"_exit", false}}) {
        SCOPED_TRACE(ending.name);
        auto folders = folders_of_child(ending.by_exit);
        ASSERT_EQ(folders.size(), 2u);
        EXPECT_NE(folders[0], folders[1]);
        for (const auto& folder : folders) {
            EXPECT_EQ(folder.filename().string().rfind("olza-fuzz-folder-test-", 0), 0u) << folder;
            EXPECT_EQ(std::filesystem::exists(folder / "left.txt"), !ending.by_exit) << folder;
            // After _exit the folders remain, so the test removes them itself.
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    }
}
