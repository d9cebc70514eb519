#pragma once
// A writer process for kill tests: this test program again, running one child half (a case named
// CHILD_..., left out of every other run: platform/testkit/gtest_main.cpp) of its own with its standard
// output captured, killed with SIGKILL as soon as its output holds a mark, or after five minutes.
// The child's temporary folders (its own TempDevice, say) go into a folder of the parent's, which
// is removed after the kill: the killed child removes nothing itself.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace olza::testkit {

// The child's output up to the kill.
inline std::string run_self_until(const std::string& test, const std::string& mark) {
    // Where TempDevice would make the child's folders: TMPDIR, else tmpfs where there is one.
    std::filesystem::path temp = std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string scratch = (temp / "olza-child-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr)
        return {};
    int out[2];
    if (::pipe(out) != 0) {
        std::filesystem::remove(scratch);
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("TMPDIR", scratch.c_str(), 1);
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string filter = "--gtest_filter=" + test;
        ::execl(self.c_str(), self.c_str(), filter.c_str(), "--olza-child", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (text.find(mark) == std::string::npos && std::chrono::steady_clock::now() < give_up) {
        pollfd p{out[0], POLLIN, 0};
        char buffer[512];
        ssize_t n = 0;
        if (::poll(&p, 1, 100) > 0 && (n = ::read(out[0], buffer, sizeof buffer)) <= 0)
            break;
        text.append(buffer, static_cast<size_t>(std::max<ssize_t>(n, 0)));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(out[0]);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return text;
}

} // namespace olza::testkit
