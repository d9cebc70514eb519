// A surveyor's day as a person runs it: the real olza program, headless, played by a script,
// against the simulator program (olza-tssim) over TCP, the telescope turned by the script's sim
// lines over the simulator's control connection. 平面観測 from the program menu, station 1, set 1
// (1r and 1L) on three targets with distances; the stored records are then read from the device
// as another reader of the store would, and match the simulator's world to 1" and 1 mm. The
// script saves its screenshots in the build's screenshot folder (planeobs_tcp_day/).

#include "programs/planeobs/tests/stored_records.h"

#include "outside/linkhost/tests/sim_process.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>

namespace olza::planeobs {
namespace {

std::filesystem::path screenshot_folder(const char* name = "planeobs_tcp_day") {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return std::filesystem::path(dir) / name;
    return std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots" / name;
}

double dms_degrees(double dms) {
    const double d = std::floor(dms + 1e-9);
    const double m = std::floor((dms - d) * 100 + 1e-7);
    return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
}

struct Mark {
    int no;
    double x, y, z;
};
// Station 1 at the origin, instrument 1.5 m above its mark at 10 m; the circle reads 0 due north.
constexpr Mark kStation{1, 0.0, 0.0, 10.0};
constexpr double kInstrumentHeight = 1.5;
constexpr Mark kTargets[] = {{2, 100.0, 0.0, 11.5}, {3, 0.0, 80.0, 12.0}, {4, -50.0, 60.0, 9.0}};

// 平面観測 (program 31) as the first button of the program menu's one page, and the simulator's
// world file: station 1, the backsight and the targets, no noise, aimed at the backsight.
std::filesystem::path PrepareDevice(const testkit::TempDevice& device) {
    std::filesystem::create_directories(device.root() / "Disk/olzadata");
    std::ofstream(device.root() / "Disk/olzadata/olza.ini") << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=31\r\n";
    const auto world = device.outside() / "day.world";
    std::ofstream out(world);
    out << "station " << kStation.x << ' ' << kStation.y << ' ' << kStation.z << ' ' << kInstrumentHeight
        << " 0\nnoise 0 0 0\n";
    for (const Mark& t : kTargets)
        out << "target " << t.no << " T" << t.no << ' ' << t.x << ' ' << t.y << ' ' << t.z << " prism 0\n";
    out << "aim 2\n";
    return world;
}

// olza headless on the device, against the simulator, playing one of this folder's scripts.
pid_t RunScript(const testkit::TempDevice& device, const link_test::SimProcess& sim, const char* script,
                const std::filesystem::path& shots, const char* log) {
    const auto path = std::filesystem::path(testkit::source_dir()) / "programs/planeobs/tests/e2e" / script;
    return testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--device-root",
                                   device.root().string(), "--instrument", "tcp:" + sim.address(),
                                   "--sim-control", sim.control_address(), "--script", path.string(),
                                   "--shot", (shots / "last.png").string()},
                                  device.outside() / log);
}

TEST(SurveyorsDay, SetOneOverTcpFromTheProgramMenu) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = PrepareDevice(device);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim has no control connection";

    const std::filesystem::path shots = screenshot_folder();
    std::filesystem::remove_all(shots);
    const auto output = device.outside() / "olza.log";
    const pid_t pid = RunScript(device, sim, "tcp_day.txt", shots, "olza.log");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(testkit::wait_program_end(pid, std::chrono::seconds(300)), 0) << testkit::read_output(output);
    EXPECT_TRUE(std::filesystem::exists(shots / "07-set1-done.png")) << testkit::read_output(output);

    // The store as the next reader finds it: 1r on 2, 3, 4, then 1L back on 4, 3, 2.
    const std::vector<ObservationRecord> stored = StoredObservations(0);
    constexpr int kOrder[] = {2, 3, 4, 4, 3, 2};
    ASSERT_EQ(stored.size(), std::size(kOrder));
    constexpr double kRho = 180.0 / std::numbers::pi;
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        const ObservationRecord& r = stored[i];
        EXPECT_EQ(r.pointNo, kOrder[i]);
        EXPECT_EQ(r.faceStep, i < 3 ? 0 : 1);
        const Mark& t = kTargets[kOrder[i] - 2];
        const double dx = t.x - kStation.x, dy = t.y - kStation.y;
        const double dz = t.z - (kStation.z + kInstrumentHeight);
        const double hd = std::hypot(dx, dy);
        const bool reverse = r.faceStep == 1;
        const double ha = std::atan2(dy, dx) * kRho + (reverse ? 180 : 0);
        const double zenith = std::atan2(hd, dz) * kRho;
        EXPECT_NEAR(std::remainder(dms_degrees(r.ha) - ha, 360.0), 0, 1.0 / 3600);
        EXPECT_NEAR(dms_degrees(r.va), reverse ? 360 - zenith : zenith, 1.0 / 3600);
        ASSERT_TRUE(r.distanceFlag);
        EXPECT_NEAR(r.sd1, std::hypot(hd, dz), 0.001);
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

} // namespace
} // namespace olza::planeobs
