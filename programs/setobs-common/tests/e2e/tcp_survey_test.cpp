// 図根点観測 and 突出点観測 as a person runs them: the real olza program, headless, played by
// scripts, against the simulator program (olza-tssim) over TCP. Station 1 with backsight 2 and
// target 3 observed into the second face, then olza killed (SIGKILL); started again, the work
// record continued from the work-records tab, the station taken up again, its observation opened
// on its first reading and stepped with 次へ> over the stored ones, and finished. The stored readings match
// the simulator's world (1", 1 mm), each once. Screenshots in the build's screenshot folders
// (setobs_tcp_traverse/, setobs_tcp_spur/).

#include "common/records/setobs_records.h"
#include "libs/pointstore/pointstore.h"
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
#include <vector>

namespace olza::setobs {
namespace {

using records::ObservationRecord;
using shell::test::dms_degrees;
using Mark = shell::test::WorldMark;

// Station 1 at 10 m, the instrument 1.5 m above it; the circle reads 0 along X.
constexpr Mark kStation{1, 0.0, 0.0, 10.0};
constexpr double kInstrumentHeight = 1.5;
constexpr Mark kMarks[] = {{2, 100.0, 0.0, 11.5}, {3, 0.0, 80.0, 12.0}};

// What the instrument reads at a mark from station 1: horizontal angle, vertical angle (normal
// face), slope distance.
struct Reading {
    double ha, va, sd;
};
Reading WorldReading(int no) {
    constexpr double kRho = 180.0 / std::numbers::pi;
    const Mark& t = kMarks[no - 2];
    const double dx = t.x - kStation.x, dy = t.y - kStation.y;
    const double dz = t.z - (kStation.z + kInstrumentHeight);
    const double hd = std::hypot(dx, dy);
    return {std::atan2(dy, dx) * kRho, std::atan2(hd, dz) * kRho, std::hypot(hd, dz)};
}

// The observation records of the first station of the device's work record, every set-pair
// node in turn, as another reader of the store finds them.
std::vector<ObservationRecord> StoredReadings() {
    std::vector<ObservationRecord> out;
    JDbNodeLoc root{}, station{}, node{};
    if (JDbNode0serch(0, &root, 2, 1, u"") != 0 ||
        JDbNode0top(root.part, root.node, root.slot, &station) != 0 ||
        JDbNode0top(station.part, station.node, station.slot, &node) != 0)
        return out;
    do {
        int p = -1;
        ObservationRecord r;
        if (JDbData0top(node.part, node.node, node.slot, &p) != 0)
            continue;
        while (p >= 0 && JDbData0get(node.part, node.node, node.slot, &p, 104, &r) == 0)
            out.push_back(r);
    } while (JDbNode0next(&node) == 0);
    return out;
}

// The device with the program as the menu's first button, and the simulator's world file.
class TcpSurvey : public testing::Test {
protected:
    void Prepare(int program, const char* shots) {
        m_shots = shell::test::screenshot_folder(shots);
        std::filesystem::remove_all(m_shots);
        m_world = shell::test::prepare_day(m_device, program, kStation, kInstrumentHeight, kMarks,
                                           "survey.world", 2);
    }

    pid_t RunScript(const link_test::SimProcess& sim, const char* script, const char* log) {
        return shell::test::spawn_scripted_olza(m_device, sim,
                                                std::filesystem::path(testkit::source_dir()) /
                                                    "programs/setobs-common/tests/e2e" / script,
                                                m_shots, log);
    }
    std::string Log(const char* log) { return testkit::read_output(m_device.outside() / log); }

    testkit::TempDevice m_device{{.manual_clock = false}};
    std::filesystem::path m_world;
    std::filesystem::path m_shots;
};

TEST_F(TcpSurvey, ControlPointStationKilledAfterTheFirstForesightIsResumedAndFinished) {
    Prepare(350, "setobs_tcp_traverse");
    link_test::SimProcess sim({"--world", m_world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim has no control connection";

    pid_t pid = RunScript(sim, "tcp_traverse_killed.txt", "killed.log");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(testkit::kill_when_file_exists(pid, m_shots / "03-killed-after-1L-foresight.png",
                                               std::chrono::seconds(300)))
        << Log("killed.log");
    const std::vector<ObservationRecord> killed = StoredReadings();
    ASSERT_EQ(killed.size(), 3u);

    pid = RunScript(sim, "tcp_traverse_again.txt", "again.log");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(testkit::wait_program_end(pid, std::chrono::seconds(300)), 0) << Log("again.log");
    EXPECT_TRUE(std::filesystem::exists(m_shots / "10-next-station.png"));

    // The set order once each, the killed run's readings untouched.
    const std::vector<ObservationRecord> stored = StoredReadings();
    constexpr int kKinds[8] = {3, 4, 4, 3, 3, 4, 4, 3};
    ASSERT_EQ(stored.size(), 8u);
    for (size_t i = 0; i < killed.size(); ++i)
        EXPECT_EQ(std::memcmp(&stored[i], &killed[i], sizeof killed[i]), 0) << i;
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        const ObservationRecord& r = stored[i];
        EXPECT_EQ(r.kind, kKinds[i]);
        EXPECT_EQ(r.setIndex, static_cast<int>(i / 2));
        EXPECT_EQ(r.pointNo, r.kind == 3 ? 2 : 3);
        EXPECT_EQ(r.sequence, static_cast<int>(i + 1));
        // Set 2 on the circle set anew at its 2L backsight: directions from that backsight.
        const bool reversed = r.setIndex == 1 || r.setIndex == 2;
        const Reading w = WorldReading(r.pointNo);
        const double offset = r.setIndex >= 2 ? dms_degrees(stored[4].ha) - (WorldReading(2).ha + 180) : 0;
        EXPECT_NEAR(std::remainder(dms_degrees(r.ha) - w.ha - (reversed ? 180 : 0) - offset, 360.0), 0,
                    1.0 / 3600);
        if (r.setIndex <= 1) {
            EXPECT_NEAR(dms_degrees(r.va), reversed ? 360 - w.va : w.va, 1.0 / 3600);
        }
        if (r.distanceFlag) {
            EXPECT_NEAR(r.sd1, w.sd, 0.001);
        }
    }
    EXPECT_TRUE(stored[1].distanceFlag) << "the 1r foresight with its distances";
}

TEST_F(TcpSurvey, ProjectionPointStationKilledInFaceRightIsResumedAndFinished) {
    Prepare(351, "setobs_tcp_spur");
    link_test::SimProcess sim({"--world", m_world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim has no control connection";

    pid_t pid = RunScript(sim, "tcp_spur_killed.txt", "killed.log");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(testkit::kill_when_file_exists(pid, m_shots / "03-killed-after-face-right-point.png",
                                               std::chrono::seconds(300)))
        << Log("killed.log");
    const std::vector<ObservationRecord> killed = StoredReadings();
    ASSERT_EQ(killed.size(), 3u);

    pid = RunScript(sim, "tcp_spur_again.txt", "again.log");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(testkit::wait_program_end(pid, std::chrono::seconds(300)), 0) << Log("again.log");
    EXPECT_TRUE(std::filesystem::exists(m_shots / "10-station-done.png"));

    // Face left on 2 and 3, face right on 3 and 2, once each; the killed run's untouched.
    const std::vector<ObservationRecord> stored = StoredReadings();
    constexpr int kOrder[4] = {2, 3, 3, 2};
    ASSERT_EQ(stored.size(), 4u);
    for (size_t i = 0; i < killed.size(); ++i)
        EXPECT_EQ(std::memcmp(&stored[i], &killed[i], sizeof killed[i]), 0) << i;
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        const ObservationRecord& r = stored[i];
        EXPECT_EQ(r.pointNo, kOrder[i]);
        EXPECT_EQ(r.kind, kOrder[i] == 2 ? records::kSpurBacksight : records::kSpurPoint);
        EXPECT_EQ(r.setIndex, i < 2 ? 0 : 1);
        EXPECT_EQ(r.sequence, static_cast<int>(i + 1));
        const bool right = r.setIndex == 1;
        const Reading w = WorldReading(r.pointNo);
        EXPECT_NEAR(std::remainder(dms_degrees(r.ha) - w.ha - (right ? 180 : 0), 360.0), 0, 1.0 / 3600);
        EXPECT_NEAR(dms_degrees(r.va), right ? 360 - w.va : w.va, 1.0 / 3600);
        if (r.distanceFlag) {
            EXPECT_NEAR(r.sd1, w.sd, 0.001);
        }
    }
    EXPECT_TRUE(stored[1].distanceFlag) << "point 3 with its distances";
}

} // namespace
} // namespace olza::setobs
