// From the start of a process to its painted program menu: `olza --headless` spawned with a
// script that waits for the menu's page key and ends. The time runs from the spawn to the line
// olza prints as its script ends (flushed at once), read from a pipe: the script's first line
// runs once start-up is over and the queue is idle (every window painted), and the menu is
// there. The end of the process (the instrument library stopped, the registry written) is not
// timed, but a run that does not end cleanly fails the benchmark. The device has started before
// (settings, data files and the layout exist); the instrument is the simulated one in process,
// as `./run` starts it. Goal: under 250 ms (150 ms, and the 100 ms the start gives the taskbar's
// properties dialog before it looks for it), and 100 ms of CPU. Each start is set against a start
// of /bin/true timed after it ("x_spawn" on the wall, "x_spawn_cpu" in CPU): the exec, the loader
// and the page faults that every process pays, which a virtual machine makes dear.

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"

#include "bench/support/process_start.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    bool ok = false;
    double to_menu_s = 0; // spawn to the script's end
    double to_exit_s = 0; // spawn to the process's end
    double cpu_s = 0;     // the process's user and system time, to its end
    std::string output;
};

// Reads what the child writes until `marker` has been seen (its time kept) and then to the end.
Run start_olza(const std::vector<std::string>& args) {
    Run run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return run;
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    pid_t child = -1;
    const auto start = Clock::now();
    const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (!spawned) {
        ::close(fds[0]);
        return run;
    }
    const std::string marker = "olza: script ";
    bool seen = false;
    const auto give_up = start + std::chrono::seconds(60);
    char buffer[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        run.output.append(buffer, static_cast<size_t>(got));
        if (!seen && run.output.find(marker) != std::string::npos) {
            seen = true;
            run.to_menu_s = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    ::close(fds[0]);
    int status = 0;
    if (Clock::now() >= give_up)
        ::kill(child, SIGKILL);
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.cpu_s = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.to_exit_s = std::chrono::duration<double>(Clock::now() - start).count();
    run.ok = seen && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             run.output.find(" done;") != std::string::npos;
    return run;
}

void BM_ProcessStartToPaintedProgramMenu(benchmark::State& state) {
    olza::testkit::TempDevice device({.manual_clock = false});
    const auto script = device.outside() / "menu.txt";
    std::ofstream(script) << "wait-for ▼次頁 30000\n";
    const std::vector<std::string> args = {olza::testkit::bin_dir() + "/olza",
                                           "--headless",
                                           "--no-splash",
                                           "--device-root",
                                           device.root().string(),
                                           "--script",
                                           script.string()};
    // The first start makes the settings, the data files and the backups: afterwards it is warm.
    if (Run first = start_olza(args); !first.ok) {
        state.SkipWithError(("the first start failed: " + first.output).c_str());
        return;
    }
    olza::bench::ProcessStart bare;
    if (const std::string why = bare.missing(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    olza::bench::Interleaved wall(state, olza::bench::Clock::wall);
    double to_exit = 0, cpu = 0, bare_cpu = 0;
    for (auto _ : state) {
        const Run run = start_olza(args);
        if (!run.ok) {
            state.SkipWithError(
                ("olza did not reach its program menu and end cleanly: " + run.output).c_str());
            return;
        }
        state.SetIterationTime(run.to_menu_s);
        to_exit += run.to_exit_s;
        cpu += run.cpu_s;
        const double bare_cpu_s = bare.run(olza::bench::Clock::process_cpu);
        if (bare_cpu_s < 0 || !wall.run([&] { return bare.run(olza::bench::Clock::wall) >= 0; })) {
            state.SkipWithError("/bin/true did not start and end");
            return;
        }
        bare_cpu += bare_cpu_s;
    }
    wall.report(bare.name());
    if (bare_cpu > 0)
        state.counters["x_spawn_cpu"] = cpu / bare_cpu;
    // The whole process, for a figure less bent by the machine's load than the time.
    state.counters["to_exit_ms"] = benchmark::Counter(to_exit * 1000, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}
// Each iteration is a whole process: few of them, repeated, the median read.
BENCHMARK(BM_ProcessStartToPaintedProgramMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
