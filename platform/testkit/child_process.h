#pragma once
// A writer process for kill tests: the program runs on the given device root with its standard
// output captured, and is killed with SIGKILL a given time after its first line of output, or
// left to end by itself. Every wait is bounded.

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace olza::testkit {

struct ChildRun {
    std::vector<int> numbers; // the numbers the child printed, one per line
    int status = 0;           // as waitpid reports it
};

// Starts the program on the device root with its standard output into a pipe; the child's
// pid (-1 when it could not start) and the pipe's reading end in *output.
inline pid_t start_child(const char* program, const std::vector<std::string>& args,
                         const std::filesystem::path& device_root, int* output) {
    int out[2];
    if (::pipe(out) != 0)
        return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("OLZA_DEVICE_ROOT", device_root.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    *output = out[0];
    return child;
}

// kill_after: how long after the child's first line it is killed; nullopt lets it end by itself
// (it is still killed after 30 s without output).
inline ChildRun run_child(const char* program, const std::vector<std::string>& args,
                          const std::filesystem::path& device_root,
                          std::optional<std::chrono::milliseconds> kill_after) {
    ChildRun run;
    int output = -1;
    pid_t child = start_child(program, args, device_root, &output);
    if (child < 0)
        return run;
    std::string text;
    bool closed = false;
    auto read_some = [&](int timeout_ms) {
        char buffer[4096];
        pollfd p{output, POLLIN, 0};
        if (::poll(&p, 1, timeout_ms) <= 0)
            return false;
        ssize_t n = ::read(output, buffer, sizeof buffer);
        if (n <= 0) {
            closed = true;
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
        return true;
    };
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    if (kill_after) {
        // Killed only once it has printed a first line, so a busy machine still tests a kill in
        // the middle of the work rather than during start-up.
        while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < give_up)
            read_some(100);
        std::this_thread::sleep_for(*kill_after);
    } else {
        // Until its output closes as it ends: a slow exit on a busy machine is no kill.
        while (!closed && std::chrono::steady_clock::now() < give_up)
            read_some(1000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &run.status, 0);
    while (read_some(0)) {
    }
    ::close(output);
    std::istringstream lines(text);
    for (int n; lines >> n;)
        run.numbers.push_back(n);
    return run;
}

// Runs the program as run_child() does and kills it once its output holds mark, or after
// limit; all it wrote up to then.
inline std::string run_child_until(const char* program, const std::vector<std::string>& args,
                                   const std::filesystem::path& device_root, const std::string& mark,
                                   std::chrono::seconds limit) {
    int output = -1;
    pid_t child = start_child(program, args, device_root, &output);
    if (child < 0)
        return {};
    std::string text;
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (text.find(mark) == std::string::npos && std::chrono::steady_clock::now() < give_up) {
        char buffer[4096];
        pollfd p{output, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        ssize_t n = ::read(output, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(output);
    return text;
}

} // namespace olza::testkit
