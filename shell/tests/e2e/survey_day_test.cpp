// A surveyor's day on one device, every party a process of its own: the real olza, headless and
// played by scripts, against the simulator program (olza-tssim) and the office computer
// (olza-pcpeer) on a serial line. The known points come from the computer (座標受信, SIMA);
// 平面観測 sights them by number, each typed and recorded at once with the strip's REC key; olza
// is killed there and started again; 座標コレクタ collects a new point; 測設 stakes it out; the
// list goes back to the computer (座標送信, SIMA). Every program is started from the program
// menu, the list already holds points whenever one stores into it, and the site lies off the
// origin with the backsight off north. The list must hold one record per number and the
// computer exactly what the device holds. Screenshots in the build's screenshots/survey_day/.

#include "programs/planeobs/tests/stored_records.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/tests/records_per_number.h"
#include "libs/prefstore/prefstore.h"
#include "outside/linkhost/tests/sim_process.h"
#include "platform/files/device_root.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/script_lines.h"
#include "platform/testkit/spawn_program.h"
#include "shell/tests/e2e/held_list.h"
#include "shell/tests/e2e/scripted_olza.h"
#include "sim/pcpeer/tests/peer_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace olza::shell::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pcpeer::test::PeerProcess;

struct SitePoint {
    int no;
    const char* name;
    double x, y, z;
};

// The known points (X north, Y east): the station, the backsight 100 m off at a bearing of
// 36°52'12", and a third known point; and the point the collector adds.
constexpr SitePoint kKnown[] = {
    {1, "K1", 1000.0, 2000.0, 50.0}, {2, "K2", 1080.0, 2060.0, 51.2}, {3, "K3", 960.0, 2070.0, 50.5}};
constexpr SitePoint kCollected = {20, "", 1030.0, 1948.0, 49.8};
constexpr double kInstrumentHeight = 1.5;
// The simulator's targets: 1 on K2, 2 on K3, 3 on the new point.
constexpr int kTargetOf2 = 1, kTargetOf3 = 2, kTargetOf20 = 3;

constexpr double kRho = 180.0 / std::numbers::pi;

// The azimuth and zenith angle from the instrument on station K1 to a point, in degrees.
double Azimuth(const SitePoint& p) {
    return std::atan2(p.y - kKnown[0].y, p.x - kKnown[0].x) * kRho;
}
double Zenith(const SitePoint& p) {
    const double hd = std::hypot(p.x - kKnown[0].x, p.y - kKnown[0].y);
    return std::atan2(hd, p.z - (kKnown[0].z + kInstrumentHeight)) * kRho;
}

// The telescope turned onto a target, and the strip showing it there; `zero` is the azimuth at
// which the circle reads 0.
std::string Aim(int target, const SitePoint& p, double zero) {
    return "sim aim " + std::to_string(target) + "\nwait-for HA:" + strip_angle(Azimuth(p) - zero) +
           " 10000\nwait-for VA:" + strip_angle(Zenith(p)) + " 10000\n";
}

// The strip's REC key.
constexpr const char* kRec = "tap 386 611\n";

// The world of the simulator: the station at K1, no noise, the circle reading 0 due north.
fs::path WriteWorld(const testkit::TempDevice& device) {
    const fs::path world = device.outside() / "site.world";
    std::ofstream out(world);
    out << "station " << kKnown[0].x << ' ' << kKnown[0].y << ' ' << kKnown[0].z << ' ' << kInstrumentHeight
        << " 0\nnoise 0 0 0\n";
    for (const auto& [target, p] : {std::pair{kTargetOf2, kKnown[1]}, std::pair{kTargetOf3, kKnown[2]},
                                    std::pair{kTargetOf20, kCollected}})
        out << "target " << target << " T" << p.no << ' ' << p.x << ' ' << p.y << ' ' << p.z << " prism 0\n";
    out << "aim " << kTargetOf2 << "\n";
    return world;
}

// The program menu of one page: 平面観測, 座標コレクタ, 測設.
void WriteMenu(const testkit::TempDevice& device) {
    fs::create_directories(device.root() / "Disk/olzadata");
    std::ofstream(device.root() / "Disk/olzadata/olza.ini", std::ios::binary)
        << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=31\r\n01-02=113\r\n01-03=112\r\n";
}

// The known points as the office computer sends them, in SIMA.
fs::path WriteKnownPoints(const testkit::TempDevice& device) {
    const fs::path file = device.outside() / "known.sim";
    std::ofstream out(file, std::ios::binary);
    out << "G00,01,DAY,\r\nA00,\r\n";
    for (const SitePoint& p : kKnown) {
        char line[96];
        std::snprintf(line, sizeof line, "A01,%5d,%s,%.3f,%.3f,%.3f,\r\n", p.no, p.name, p.x, p.y, p.z);
        out << line;
    }
    out << "A99,\r\nG99,\r\n";
    return file;
}

// The device's COM2 is the computer's pseudo-terminal, the line settings as the format takes.
void Connect(const testkit::TempDevice& device, const std::string& pty) {
    std::ofstream(device.root() / "ports.conf") << "COM2=" << pty << "\n";
    JKJknInit();
    SetRsPara(0, 1, 2, 0);
}

// The utility tab's 座標管理 entry in `row` (2 座標送信, 3 座標受信), RS-232C, SIMA and 3D chosen.
std::string CoordinateTransfer(bool send) {
    const std::string format = send ? "1011" : "1032", mode = send ? "1021" : "1035";
    std::string s = "tap-tab 59648 3\n"
                    "wait-for-id 1018 30000\n"
                    "tap-row 1018 2\n";
    s += send ? "tap-row 1019 2\nwait-for 送信開始 30000\n" : "tap-row 1019 3\nwait-for 受信開始 30000\n";
    s += "tap-id " + format + "\nkey HOME\nkey DOWN\nkey DOWN\nkey ENTER\n";
    s += "tap-id " + mode + "\nkey HOME\nkey DOWN\nkey ENTER\n";
    if (send)
        s += "tap-id 1013\n";
    return s;
}

// Run 1: the known points received, then 平面観測 on station K1: the backsight K2 and the target
// K3 typed by number and recorded at once with REC (distances measured first).
std::string FirstRun() {
    std::string s = "wait-for コンペンセータ：範囲内 60000\n"
                    "tap-id 1\n"
                    "wait-for 距離補正設定 60000\n"
                    "key ESC\n"
                    "wait-for 平面観測 30000\n" +
                    CoordinateTransfer(false) +
                    "shot 01-receive.png\n"
                    "tap-id 1033\n"
                    "wait-for-id 1007 30000\n"
                    "tap-id 1007\n"
                    "wait-for 座標受信を終了しました。 120000\n"
                    "shot 02-received.png\n"
                    "tap-id 1006\n"
                    "wait-gone 座標受信を終了しました。 10000\n"
                    "key ESC\n"
                    "wait-gone 受信開始 10000\n"
                    "tap-tab 59648 1\n"
                    "wait-for 平面観測 30000\n"
                    "tap-id 1003\n"
                    "wait-for 作業選択 30000\n"
                    "tap-id 1007\n"
                    "type DAY\n"
                    "tap-id 1008\n"
                    "wait-for-id 1021 30000\n"
                    "tap-id 1021\n"
                    "type 1\n"
                    "tap-id 1019\n"
                    "type 15.0\n"
                    "expect-text 1019 15.0\n"
                    "tap-id 1023\n"
                    "type 1.5\n"
                    "expect-text 1023 1.5\n"
                    "shot 03-station.png\n"
                    "tap-id 1005\n"
                    "wait-for-id 1039 30000\n"
                    "tap-id 1043\n"
                    "tap-id 1037\n"
                    "type 2\n" +
                    Aim(kTargetOf2, kKnown[1], 0) + "shot 04-backsight-typed.png\n" + kRec +
                    "wait-for 1 30000\n" +
                    // The number field keeps the focus after REC, the proposed 1 in it unselected.
                    testkit::script::retyped(1037, "1", "3") + Aim(kTargetOf3, kKnown[2], 0) + kRec +
                    "wait-for 4 30000\n" + "shot 05-planeobs-1r.png\n" + "wait-for never-shown 600000\n";
    return s;
}

// Run 2, after the kill: 座標コレクタ at K1 with the circle zeroed on K2, the new point typed and
// recorded at once with REC; 測設 at K1, the backsight K2 typed and checked by the measure key at
// once, the collected point staked out; the list sent to the computer.
std::string SecondRun() {
    const double zero = Azimuth(kKnown[1]);
    std::string s = "wait-for コンペンセータ：範囲内 60000\n"
                    "tap-id 1\n"
                    "wait-for 距離補正設定 60000\n"
                    "key ESC\n"
                    "wait-for 座標コレクタ 30000\n"
                    "tap-id 1004\n"
                    "wait-for 器械点 30000\n"
                    "tap-id 1007\n"
                    "type GRAB\n"
                    "tap-id 1012\n"
                    "type 1\n"
                    "tap-id 1013\n"
                    "type 2\n"
                    "tap-id 1008\n"
                    "type 1.5\n"
                    "expect-text 1008 1.5\n" +
                    Aim(kTargetOf2, kKnown[1], 0) +
                    "shot 06-collector-setup.png\n"
                    "tap-id 1003\n"
                    "wait-for-id 1007 10000\n"
                    "tap-id 1007\n"
                    "wait-for HA:  0-00-00 10000\n"
                    "tap-id 1005\n"
                    "wait-for-id 1022 30000\n"
                    "tap-id 1020\n"
                    "type 20\n"
                    "expect-text 1020 20\n" +
                    Aim(kTargetOf20, kCollected, zero) + kRec +
                    "wait-for [  2/  1] 30000\n"
                    "shot 07-collected.png\n"
                    "tap-id 1000\n"
                    "wait-gone [  2/  1] 30000\n"
                    "wait-for 測設 30000\n"
                    "tap-id 1005\n"
                    "wait-for ３次元測設 30000\n"
                    "tap-id 1007\n"
                    "type STAKE\n"
                    "tap-id 1008\n"
                    "type 1.5\n"
                    "expect-text 1008 1.5\n"
                    "tap-id 1009\n"
                    "type 1\n"
                    "tap-id 1007\n" +
                    Aim(kTargetOf2, kKnown[1], zero) +
                    "tap-id 1004\n"
                    "wait-for 確認 10000\n"
                    "tap-id 1007\n"
                    "wait-for HA:  0-00-00 10000\n"
                    "tap-id 1011\n"
                    "type 2\n"
                    "tap 315 611\n"
                    "wait-for 後視点間検査 30000\n"
                    "shot 08-stakeout-backsight-check.png\n"
                    "tap-id 1006\n"
                    "wait-gone 後視点間検査 10000\n"
                    "tap-id 1006\n"
                    "wait-for 測設開始 10000\n"
                    "tap-id 1031\n"
                    "type 20\n"
                    "expect-text 1031 20\n"
                    "tap-id 1030\n"
                    "shot 09-stakeout-select.png\n"
                    "tap-id 1035\n"
                    "wait-for 測設中 10000\n"
                    "tap-id 1003\n"
                    "wait-gone 機器を旋回中... 30000\n" +
                    kRec +
                    "wait-for 測設済 30000\n"
                    "shot 10-stakeout-guide.png\n"
                    "tap-text 測設済\n"
                    "wait-for 測設開始 10000\n"
                    "shot 11-staked.png\n"
                    "tap-id 1002\n"
                    "wait-gone 測設開始 30000\n" +
                    CoordinateTransfer(true) +
                    "shot 12-send.png\n"
                    "tap-id 1019\n"
                    "wait-for-id 1007 30000\n"
                    "tap-id 1007\n"
                    "wait-for 座標送信を終了しました。 120000\n"
                    "shot 13-sent.png\n"
                    "tap-id 1006\n"
                    "wait-gone 座標送信を終了しました。 10000\n"
                    "key ESC\n"
                    "wait-gone 送信開始 10000\n"
                    // The list as the surveyor looks at it: every point once.
                    "tap-row 1019 7\n"
                    "wait-for 座標リスト表示  全4点 30000\n"
                    "shot 14-list.png\n"
                    "key ESC\n";
    return s;
}

// olza headless on the device against the simulator, playing `script`; its output in `log`.
pid_t PlayOlza(const testkit::TempDevice& device, const link_test::SimProcess& sim, const std::string& name,
               const std::string& script, const fs::path& shots) {
    const fs::path file = device.outside() / (name + ".txt");
    std::ofstream(file) << script;
    return spawn_scripted_olza(device, sim, file, shots, (name + ".log").c_str());
}

TEST(SurveyDay, KnownPointsObservedCollectedStakedAndSentKeepOneRecordEach) {
    testkit::TempDevice device({.manual_clock = false});
    WriteMenu(device);
    const fs::path world = WriteWorld(device);
    const fs::path known = WriteKnownPoints(device);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim has no control connection";
    const fs::path shots = screenshot_folder("survey_day");
    fs::remove_all(shots);
    fs::create_directories(shots);

    // Run 1: the known points from the computer, 平面観測; killed once 1r is stored.
    {
        PeerProcess computer({"--protocol", "sima", "--send", known.string()},
                             device.outside() / "import.log");
        const std::string pty = computer.Pty();
        ASSERT_FALSE(pty.empty()) << computer.Log();
        Connect(device, pty);
        const pid_t pid = PlayOlza(device, sim, "run1", FirstRun(), shots);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(testkit::kill_when_file_exists(pid, shots / "05-planeobs-1r.png", 300s))
            << testkit::read_output(device.outside() / "run1.log");
        EXPECT_EQ(computer.Status(), 0) << computer.Log();
    }
    ASSERT_NO_FATAL_FAILURE(LoadList(device));
    EXPECT_EQ(pointstore::test::records_per_number(), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    const std::vector<planeobs::ObservationRecord> observed = planeobs::StoredObservations(0);
    ASSERT_EQ(observed.size(), 2u);
    EXPECT_EQ(observed[0].pointNo, 2);
    EXPECT_EQ(observed[1].pointNo, 3);

    // Run 2: olza started again; the collector, the stakeout and the send.
    const fs::path sent = device.outside() / "sent.sim";
    {
        PeerProcess computer({"--protocol", "sima", "--out", sent.string()}, device.outside() / "send.log",
                             900);
        const std::string pty = computer.Pty();
        ASSERT_FALSE(pty.empty()) << computer.Log();
        Connect(device, pty);
        const pid_t pid = PlayOlza(device, sim, "run2", SecondRun(), shots);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(testkit::wait_program_end(pid, 600s), 0)
            << testkit::read_output(device.outside() / "run2.log");
        EXPECT_EQ(computer.Status(), 0) << computer.Log();
    }
    ASSERT_NO_FATAL_FAILURE(LoadList(device));
    EXPECT_EQ(pointstore::test::records_per_number(), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {20, 1}}));
    const std::map<int, Held> held = DeviceList();
    ASSERT_EQ(held.count(20), 1u);
    // To the millimetre: the circle reads whole seconds.
    EXPECT_NEAR(held.at(20).x, kCollected.x, 0.0015);
    EXPECT_NEAR(held.at(20).y, kCollected.y, 0.0015);
    EXPECT_NEAR(held.at(20).z, kCollected.z, 0.0015);

    // The computer holds what the device holds.
    ExpectSentAsHeld(sent);
}

} // namespace
} // namespace olza::shell::test
