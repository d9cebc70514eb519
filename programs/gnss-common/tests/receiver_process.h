#pragma once
// The receiver simulator as a process of its own (olza-gnsssim, the data-collector protocol behind
// a pseudo-terminal), for runs of the real olza by script: its device path, the base points it
// took and the correction frames that reached it. It outlives an olza that is killed, as a receiver does;
// ended (SIGTERM) with the test.
//
//     ReceiverProcess receiver(device.outside() / "receiver.log", {"--model-byte", "114"});
//     ::setenv("OLZA_COM2", receiver.device().c_str(), 1);

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/spawn_program.h"

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace olza::gnsscommon::test {

class ReceiverProcess {
public:
    explicit ReceiverProcess(const std::filesystem::path& log, const std::vector<std::string>& options = {})
        : m_log(log) {
        std::vector<std::string> args = {testkit::bin_dir() + "/olza-gnsssim", "--pty", "--collector"};
        args.insert(args.end(), options.begin(), options.end());
        m_pid = testkit::spawn_program(args, log);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_pid > 0 && lines().empty() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~ReceiverProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ReceiverProcess(const ReceiverProcess&) = delete;
    ReceiverProcess& operator=(const ReceiverProcess&) = delete;

    // The pseudo-terminal olza opens as its COM port; empty when the simulator did not start.
    std::string device() const {
        const auto l = lines();
        return l.empty() ? std::string() : l.front();
    }
    // The "base LAT LON HEIGHT" lines it printed, as numbers.
    std::vector<std::array<double, 3>> bases() const {
        std::vector<std::array<double, 3>> out;
        for (const std::string& line : lines()) {
            std::array<double, 3> b{};
            if (std::sscanf(line.c_str(), "base %lf %lf %lf", &b[0], &b[1], &b[2]) == 3)
                out.push_back(b);
        }
        return out;
    }

    // The correction frames that reached it so far, good and spoilt, from its last "corrections"
    // line (with --fix-after-frames); -1, -1 before its first.
    std::array<int, 2> corrections() const {
        std::array<int, 2> last{-1, -1};
        for (const std::string& line : lines()) {
            std::array<int, 2> c{};
            if (std::sscanf(line.c_str(), "corrections %d %d", &c[0], &c[1]) == 2)
                last = c;
        }
        return last;
    }
    // The message number of the last good frame in its last "corrections" line; 0 before the first.
    int last_good_message() const {
        int last = 0;
        for (const std::string& line : lines()) {
            int good = 0, bad = 0, message = 0;
            if (std::sscanf(line.c_str(), "corrections %d %d %d", &good, &bad, &message) == 3)
                last = message;
        }
        return last;
    }

private:
    std::vector<std::string> lines() const {
        std::ifstream in(m_log);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    std::filesystem::path m_log;
    pid_t m_pid = -1;
};

// A device made ready for a scripted olza run against `receiver`: the receiver on COM2 (for the
// run, and in the settings behind a radio that needs no call), program `menu_program` on the
// menu's first page, the world datum zone 9, and the instrument simulator's still world in
// `world`. The caller unsets OLZA_COM2 when done.
inline void prepare_receiver_run(const ReceiverProcess& receiver, const std::filesystem::path& root,
                                 const std::filesystem::path& world, int menu_program) {
    ASSERT_FALSE(receiver.device().empty()) << "olza-gnsssim did not start";
    ::setenv("OLZA_COM2", receiver.device().c_str(), 1);
    const auto ini = root / "Disk/olzadata/olza.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini) << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=" << menu_program << "\r\n";
    std::ofstream(world) << "station 0 0 10 1.5 0\nnoise 0 0 0\ntarget 1 BS 100 0 11.5 prism 0\naim 1\n";
    ASSERT_EQ(JKJknInit(), 0);
    SetIntJkn(u"ZahyoKei", 9);
    SetGpsPortJkn(2, u"", 0);
    SetGpsRadio(0, 2);
}

} // namespace olza::gnsscommon::test
