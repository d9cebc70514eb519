// olza-gnsssim: the simulated GNSS receiver as a process of its own.
//   olza-gnsssim --pty              prints the device path to open as the receiver port, then
//                                   sends one NMEA epoch a second (while the port is set to
//                                   9600 8N1) until stopped.
//   olza-gnsssim --pty --collector  the same, speaking the data-collector protocol: it answers
//                                   what the link asks, at its own line.
//   olza-gnsssim --pty --zbex       the same with the packet protocol ZBEX (9600 8N1).
#include "sim/gnss/gnss_sim.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) {
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv) {
    bool collector = argc == 3 && std::strcmp(argv[2], "--collector") == 0;
    bool zbex = argc == 3 && std::strcmp(argv[2], "--zbex") == 0;
    if ((argc != 2 && !collector && !zbex) || std::strcmp(argv[1], "--pty") != 0) {
        std::fprintf(stderr, "usage: olza-gnsssim --pty [--collector | --zbex]\n");
        return 2;
    }
    gnsssim::Scenario scenario = gnsssim::default_scenario();
    scenario.collector = collector;
    scenario.zbex = zbex;
    gnsssim::GnssSim sim(scenario);
    if (!sim.ok()) {
        std::fprintf(stderr, "olza-gnsssim: no pseudo-terminal\n");
        return 1;
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::printf("%s\n", sim.device_path().c_str());
    std::fflush(stdout);
    while (!g_stop) {
        if (collector || zbex) {
            sim.serve(100);
            continue;
        }
        sim.emit_epoch();
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 0;
}
