// A surveyor's day as a person runs it: the real olza program, headless, played by a script,
// against the simulator program (olza-tssim) over TCP, the telescope turned by the script's sim
// lines over the simulator's control connection. 平面観測 from the program menu, station 1, set 1
// (1r and 1L) on three targets with distances, checked and measured again, and the check after it
// cancelled on the way to set 2, whose backsight is then read; the stored records are then read from the
// device as another reader of the store would, and match the simulator's world to 1" and 1 mm. The script
// saves its screenshots in the build's screenshot folder (planeobs_tcp_day/). Also a station killed in set 1
// and resumed, and a disk that fills up during an observation.

#include "programs/planeobs/tests/stored_records.h"

#include "outside/linkhost/tests/sim_process.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace olza::planeobs {
namespace {

using shell::test::dms_degrees;
using shell::test::screenshot_folder;
using Mark = shell::test::WorldMark;

// The world of tcp_day.world (shipped beside the scripts, so that the day runs by hand too):
// station 1 at the origin, instrument 1.5 m above its mark at 10 m; the circle reads 0 due north.
constexpr Mark kStation{1, 0.0, 0.0, 10.0};
constexpr double kInstrumentHeight = 1.5;
constexpr Mark kTargets[] = {{2, 100.0, 0.0, 11.5}, {3, 0.0, 80.0, 12.0}, {4, -50.0, 60.0, 9.0}};

// 平面観測 (program 31) as the first button of the program menu's one page; the simulator's world
// file: station 1, the backsight and the targets, no noise, aimed at the backsight.
std::filesystem::path PrepareDevice(const testkit::TempDevice& device) {
    shell::test::write_one_page_menu(device, 31);
    return std::filesystem::path(testkit::source_dir()) / "programs/planeobs/tests/e2e/tcp_day.world";
}

// olza headless on the device, against the simulator, playing one of this folder's scripts.
// env: the program's environment (this process's when null).
pid_t RunScript(const testkit::TempDevice& device, const link_test::SimProcess& sim, const char* script,
                const std::filesystem::path& shots, const char* log, char** env = nullptr) {
    return shell::test::spawn_scripted_olza(
        device, sim, std::filesystem::path(testkit::source_dir()) / "programs/planeobs/tests/e2e" / script,
        shots, log, env);
}

TEST(SurveyorsDay, SetOneOverTcpFromTheProgramMenu) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = PrepareDevice(device);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim has no control connection";

    const std::filesystem::path shots = screenshot_folder("planeobs_tcp_day");
    std::filesystem::remove_all(shots);
    const auto output = device.outside() / "olza.log";
    const pid_t pid = RunScript(device, sim, "tcp_day.txt", shots, "olza.log");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(testkit::wait_program_end(pid, std::chrono::seconds(300)), 0) << testkit::read_output(output);
    EXPECT_TRUE(std::filesystem::exists(shots / "10-check-cancelled.png")) << testkit::read_output(output);

    // The store as the next reader finds it: 1r on 2, 3, 4, then 1L back on 4, 3, 2, kept as
    // superseded; the same again, measured on the circle set for set 2 (90 degrees on).
    std::vector<ObservationRecord> stored = StoredObservations(0);
    constexpr int kOrder[] = {2, 3, 4, 4, 3, 2};
    ASSERT_EQ(stored.size(), 2 * std::size(kOrder) + 1);
    // Last, set 2's backsight, read with REC on the entry the cancelled check left: 2L, the
    // circle set to 270 there.
    const ObservationRecord set2 = stored.back();
    stored.pop_back();
    EXPECT_EQ(set2.kind, kKindBacksight);
    EXPECT_EQ(set2.pointNo, 2);
    EXPECT_EQ(set2.faceStep, 2);
    EXPECT_NEAR(std::remainder(dms_degrees(set2.ha) - 270.0, 360.0), 0, 1.0 / 3600);
    constexpr double kRho = 180.0 / std::numbers::pi;
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        const ObservationRecord& r = stored[i];
        const bool again = i >= std::size(kOrder);
        const int point = kOrder[i % std::size(kOrder)];
        EXPECT_EQ(r.pointNo, point);
        EXPECT_EQ(r.faceStep, i % std::size(kOrder) < 3 ? 0 : 1);
        if (point == 2) {
            EXPECT_EQ(r.kind, again ? kKindBacksight : kKindOldBacksight);
        } else {
            EXPECT_EQ(r.kind, again ? kKindTarget : kKindOldTarget);
        }
        EXPECT_EQ(r.serial, static_cast<int>(i + 1));
        const Mark& t = kTargets[point - 2];
        const double dx = t.x - kStation.x, dy = t.y - kStation.y;
        const double dz = t.z - (kStation.z + kInstrumentHeight);
        const double hd = std::hypot(dx, dy);
        const bool reverse = r.faceStep == 1;
        const double ha = std::atan2(dy, dx) * kRho + (reverse ? 180 : 0) + (again ? 90 : 0);
        const double zenith = std::atan2(hd, dz) * kRho;
        EXPECT_NEAR(std::remainder(dms_degrees(r.ha) - ha, 360.0), 0, 1.0 / 3600);
        EXPECT_NEAR(dms_degrees(r.va), reverse ? 360 - zenith : zenith, 1.0 / 3600);
        ASSERT_TRUE(r.distanceFlag);
        EXPECT_NEAR(r.sd1, std::hypot(hd, dz), 0.001);
        // 1r on 3 took the height typed over the one shown, 1r on 4 none again.
        if (i == 1 || i == 2) {
            EXPECT_NEAR(r.targetHeight, i == 1 ? 1.3 : 0.0, 1e-9);
        }
    }
}

// What the instrument reads at a mark from station 1 in the given face step: horizontal angle
// (circle 0 due north), vertical angle (degrees) and slope distance.
struct Reading {
    double ha, va, sd;
};
Reading WorldReading(int pointNo, int faceStep) {
    constexpr double kRho = 180.0 / std::numbers::pi;
    const Mark& t = kTargets[pointNo - 2];
    const double dx = t.x - kStation.x, dy = t.y - kStation.y;
    const double dz = t.z - (kStation.z + kInstrumentHeight);
    const double hd = std::hypot(dx, dy);
    const bool reverse = faceStep == 1 || faceStep == 2 || faceStep == 5;
    const double zenith = std::atan2(hd, dz) * kRho;
    return {std::atan2(dy, dx) * kRho + (reverse ? 180 : 0), reverse ? 360 - zenith : zenith,
            std::hypot(hd, dz)};
}

TEST(SurveyorsDay, StationKilledInSetOneIsResumedAndFinished) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = PrepareDevice(device);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim has no control connection";
    const std::filesystem::path shots = screenshot_folder("planeobs_tcp_resume");
    std::filesystem::remove_all(shots);

    // Run 1: set 1 on target 3 up to its 1L, then killed.
    pid_t pid = RunScript(device, sim, "tcp_resume_killed.txt", shots, "killed.log");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(testkit::kill_when_file_exists(pid, shots / "02-killed-after-1L-target.png",
                                               std::chrono::seconds(300)))
        << testkit::read_output(device.outside() / "killed.log");
    const std::vector<ObservationRecord> killed = StoredObservations(0);
    ASSERT_EQ(killed.size(), 3u);

    // Run 2: the station resumed, set 1 closed, set 2 observed and accepted.
    pid = RunScript(device, sim, "tcp_resume_again.txt", shots, "again.log");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(testkit::wait_program_end(pid, std::chrono::seconds(300)), 0)
        << testkit::read_output(device.outside() / "again.log");
    EXPECT_TRUE(std::filesystem::exists(shots / "08-station-done.png"));

    // Each reading once, in the surveyor's order, the killed run's untouched; one station only.
    const std::vector<ObservationRecord> stored = StoredObservations(0);
    constexpr int kOrder[] = {2, 3, 3, 2, 2, 3, 3, 2};
    constexpr int kFaces[] = {0, 0, 1, 1, 2, 2, 3, 3};
    ASSERT_EQ(stored.size(), std::size(kOrder));
    EXPECT_TRUE(StoredObservations(1).empty()) << "no second station";
    for (size_t i = 0; i < killed.size(); ++i)
        EXPECT_EQ(std::memcmp(&stored[i], &killed[i], 80), 0) << i;
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        const ObservationRecord& r = stored[i];
        EXPECT_EQ(r.pointNo, kOrder[i]);
        EXPECT_EQ(r.faceStep, kFaces[i]);
        EXPECT_EQ(r.kind, kOrder[i] == 2 ? kKindBacksight : kKindTarget);
        EXPECT_EQ(r.serial, static_cast<int>(i + 1));
        // Set 2's circle was set anew at its start: directions count from the face's backsight.
        const size_t backsight = i < 2 ? 0 : i < 4 ? 3 : i < 6 ? 4 : 7;
        const Reading w = WorldReading(r.pointNo, r.faceStep);
        const Reading b = WorldReading(2, stored[backsight].faceStep);
        const double offset = r.faceStep >= 2 ? dms_degrees(stored[backsight].ha) - b.ha : 0;
        EXPECT_NEAR(std::remainder(dms_degrees(r.ha) - w.ha - offset, 360.0), 0, 1.0 / 3600);
        EXPECT_NEAR(dms_degrees(r.va), w.va, 1.0 / 3600);
        if (r.distanceFlag) {
            EXPECT_NEAR(r.sd1, w.sd, 0.001);
        }
    }
    EXPECT_FALSE(stored[0].distanceFlag) << "the backsight by its angles";
    EXPECT_TRUE(stored[1].distanceFlag);
}

TEST(SurveyorsDay, ADiskFullDuringAnObservationLosesNothingAcknowledged) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = PrepareDevice(device);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim has no control connection";
    const std::filesystem::path shots = screenshot_folder("planeobs_tcp_full_disk");
    std::filesystem::remove_all(shots);

    // Run 1: the backsight and target 3 stored; then the disk is full (every write of the program
    // fails with ENOSPC while the flag file exists), and the script hears of it by the telescope
    // turned to 45 degrees; target 4 is refused with its box, and the run is killed there.
    const auto full = device.outside() / "disk-full";
    std::vector<std::string> vars;
    for (char** e = environ; *e != nullptr; ++e)
        vars.emplace_back(*e);
    vars.push_back("OLZA_DISK_FULL_FLAG=" + full.string());
    std::vector<char*> env;
    for (std::string& v : vars)
        env.push_back(v.data());
    env.push_back(nullptr);
    pid_t pid = RunScript(device, sim, "tcp_full_disk.txt", shots, "full.log", env.data());
    ASSERT_GT(pid, 0);
    const auto before_full = shots / "01-before-full.png";
    for (int i = 0; i < 3000 && !std::filesystem::exists(before_full); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(std::filesystem::exists(before_full)) << testkit::read_output(device.outside() / "full.log");
    const std::vector<ObservationRecord> acknowledged = StoredObservations(0);
    ASSERT_EQ(acknowledged.size(), 2u);
    std::ofstream(full).put('1');
    ASSERT_EQ(sim.control("look 45 90").rfind("error", 0), std::string::npos);
    ASSERT_TRUE(testkit::kill_when_file_exists(pid, shots / "02-full-disk.png", std::chrono::seconds(300)))
        << testkit::read_output(device.outside() / "full.log");

    // What the killed run left: the two acknowledged observations whole, nothing of target 4.
    std::vector<ObservationRecord> stored = StoredObservations(0);
    ASSERT_EQ(stored.size(), acknowledged.size());
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(std::memcmp(&stored[i], &acknowledged[i], sizeof stored[i]), 0) << i;

    // Run 2 with room on the disk again: the station resumed after target 3, target 4 stored now.
    std::filesystem::remove(full);
    pid = RunScript(device, sim, "tcp_full_disk_again.txt", shots, "again.log");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(testkit::wait_program_end(pid, std::chrono::seconds(300)), 0)
        << testkit::read_output(device.outside() / "again.log");
    stored = StoredObservations(0);
    ASSERT_EQ(stored.size(), 3u);
    for (size_t i = 0; i < acknowledged.size(); ++i)
        EXPECT_EQ(std::memcmp(&stored[i], &acknowledged[i], sizeof stored[i]), 0) << i;
    EXPECT_EQ(stored[2].pointNo, 4);
    EXPECT_EQ(stored[2].faceStep, 0);
    EXPECT_EQ(stored[2].serial, 3);
    const Reading w = WorldReading(4, 0);
    EXPECT_NEAR(std::remainder(dms_degrees(stored[2].ha) - w.ha, 360.0), 0, 1.0 / 3600);
    EXPECT_NEAR(stored[2].sd1, w.sd, 0.001);
}

} // namespace
} // namespace olza::planeobs
