// olza-gnsssim: the simulated GNSS receiver as a process of its own.
//   olza-gnsssim --pty              prints the device path to open as the receiver port, then
//                                   sends one NMEA epoch a second (while the port is set to
//                                   9600 8N1) until stopped.
//   olza-gnsssim --pty --collector  the same, speaking the data-collector protocol: it answers
//                                   what the link asks, at its own line, and prints a line
//                                   "base LAT LON HEIGHT" for each base record it takes,
//                                   then reports that base as the rover's.
//     --model-byte N                the model byte its options answer reports.
//     --fix-after-frames N          float until N good correction frames arrived; it then
//                                   prints "corrections GOOD BAD LAST", the frames counted so
//                                   far and the message number of the last good one, whenever
//                                   they changed (at most twice a second).
//     --correction-timeout S        without a good frame for S seconds it has lost them.
//   olza-gnsssim --pty --zbex       the same with the packet protocol ZBEX (9600 8N1).
//     --baud N, --parity P          the line it starts at instead of 9600 8N1.
#include "sim/gnss/gnss_sim.h"
#include "sim/gnss/sim_options.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) {
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(gnsssim::kUsage, stdout);
            return 0;
        }
    gnsssim::Scenario scenario;
    const std::string error =
        gnsssim::parse_options(std::vector<std::string>(argv + 1, argv + argc), scenario);
    if (!error.empty()) {
        std::fprintf(stderr, "olza-gnsssim: %s\n%s", error.c_str(), gnsssim::kUsage);
        return 2;
    }
    gnsssim::GnssSim sim(scenario);
    if (!sim.ok()) {
        std::fprintf(stderr, "olza-gnsssim: no pseudo-terminal\n");
        return 1;
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::printf("%s\n", sim.device_path().c_str());
    std::fflush(stdout);
    size_t bases = 0;
    int shown_good = 0, shown_bad = 0;
    auto shown_at = std::chrono::steady_clock::now();
    while (!g_stop) {
        if (scenario.collector || scenario.zbex) {
            sim.serve(100);
            // A test in another process sees what the receiver took.
            if (const auto* r = sim.responder(); r != nullptr)
                for (; bases < r->base_records().size(); ++bases) {
                    const auto& b = r->base_records()[bases];
                    std::printf("base %.10f %.10f %.4f\n", b[0], b[1], b[2]);
                    std::fflush(stdout);
                }
            // And how many corrections reached the receiver, whole and spoilt.
            if (const auto* r = sim.responder();
                r != nullptr && scenario.collector_scenario.fix_after_frames > 0) {
                const auto now = std::chrono::steady_clock::now();
                const int good = r->good_correction_frames(), bad = r->bad_correction_frames();
                if ((good != shown_good || bad != shown_bad) &&
                    now - shown_at >= std::chrono::milliseconds(500)) {
                    std::printf("corrections %d %d %d\n", good, bad, r->last_good_message());
                    std::fflush(stdout);
                    shown_good = good;
                    shown_bad = bad;
                    shown_at = now;
                }
            }
            continue;
        }
        sim.emit_epoch();
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 0;
}
