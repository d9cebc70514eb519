// A process changing the registry is killed at random moments: every change it acknowledged
// reads back in the next process; a process that ends normally leaves it all in the snapshot.

#include "registry_files.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <sstream>
#include <thread>

namespace olza {
namespace {

using RegistryKillTest = testing::RegistryFilesTest;

struct ChildRun {
    std::vector<int> steps;
    int status = 0;
};

// Runs the child from step `first` (for `steps` steps, or until killed after about kill_ms once
// it has acknowledged a first step).
ChildRun run_child(const std::filesystem::path& root, int first, long steps, int kill_ms) {
    ChildRun run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("OLZA_DEVICE_ROOT", root.c_str(), 1);
        std::string start = std::to_string(first);
        std::string count = std::to_string(steps);
        ::execl(REGISTRY_KILL_CHILD, REGISTRY_KILL_CHILD, start.c_str(), count.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    auto read_some = [&](int timeout_ms) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, timeout_ms) <= 0)
            return false;
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            return false;
        text.append(buffer, static_cast<size_t>(n));
        return true;
    };
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    if (steps < 0) {
        while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < give_up)
            read_some(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(kill_ms));
        ::kill(child, SIGKILL);
    } else {
        while (std::chrono::steady_clock::now() < give_up && read_some(1000)) {
        }
        ::kill(child, SIGKILL); // only when it hangs
    }
    ::waitpid(child, &run.status, 0);
    while (read_some(0)) {
    }
    ::close(out[0]);
    std::istringstream lines(text);
    for (int step; lines >> step;)
        run.steps.push_back(step);
    return run;
}

DWORD number(const std::u16string& path, const char16_t* name) {
    HKEY key = nullptr;
    DWORD value = 0, size = 4;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, 0, &key) != ERROR_SUCCESS)
        return 0;
    RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return value;
}

std::vector<std::u16string> step_keys() {
    std::vector<std::u16string> out;
    HKEY kill = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Kill", 0, 0, &kill) != ERROR_SUCCESS)
        return out;
    for (DWORD i = 0;; ++i) {
        char16_t name[256];
        DWORD size = 256;
        if (RegEnumKeyEx(kill, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (std::u16string_view(name, size).substr(0, 4) == u"Step")
            out.emplace_back(name, size);
    }
    RegCloseKey(kill);
    return out;
}

std::u16string u16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// What a new process finds after the child acknowledged every step up to last (and may have
// made part of step last + 1).
void expect_steps_up_to(int last) {
    registry_reset_for_tests();
    DWORD found = number(u"Kill", u"last");
    ASSERT_TRUE(found == static_cast<DWORD>(last) || found == static_cast<DWORD>(last + 1)) << found;
    for (int slot = 0; slot < 64 && slot <= last; ++slot) {
        int expected = last - ((last - slot) % 64);
        DWORD n = number(u16("Kill\\S" + std::to_string(slot)), u"n");
        EXPECT_TRUE(n == static_cast<DWORD>(expected) || n == static_cast<DWORD>(last + 1))
            << slot << ": " << n;
    }
    std::vector<std::u16string> steps = step_keys();
    std::u16string mine = u16("Step" + std::to_string(last));
    std::u16string next = u16("Step" + std::to_string(last + 1));
    // Step last was created; the next step may have created its key and deleted this one.
    ASSERT_GE(steps.size(), 1u);
    ASSERT_LE(steps.size(), 2u);
    for (const auto& s : steps)
        EXPECT_TRUE(s == mine || s == next) << std::string(s.begin(), s.end());
}

TEST_F(RegistryKillTest, AcknowledgedChangesSurviveAKill) {
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> wait_ms(0, 80);
    int next = 1;
    int runs_with_steps = 0;
    for (int kill = 0; kill < 25; ++kill) {
        SCOPED_TRACE(kill);
        ChildRun run = run_child(root(), next, -1, wait_ms(random));
        EXPECT_TRUE(WIFSIGNALED(run.status))
            << "the child stopped by itself with " << WEXITSTATUS(run.status);
        if (run.steps.empty())
            continue;
        ++runs_with_steps;
        ASSERT_EQ(run.steps.front(), next);
        expect_steps_up_to(run.steps.back());
        if (HasFailure())
            return;
        // The next run makes again the step this one may have cut short.
        next = run.steps.back() + 1;
        registry_reset_for_tests();
    }
    EXPECT_GE(runs_with_steps, 20);
    EXPECT_TRUE(names_from(".olza-registry.broken").empty());
    EXPECT_TRUE(names_from(".olza-registry-journal.broken").empty());
}

TEST_F(RegistryKillTest, AProcessThatEndsLeavesEverythingInTheSnapshot) {
    ChildRun run = run_child(root(), 1, 300, 0);
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0);
    ASSERT_EQ(run.steps.size(), 300u);
    std::string snapshot = read_host(file());
    EXPECT_EQ(read_host(journal()), journal_header(snapshot));
    EXPECT_NE(snapshot.find("key HKEY_LOCAL_MACHINE \"Kill\" \"Step300\"\n"), std::string::npos);
    expect_steps_up_to(300);
}

} // namespace
} // namespace olza
