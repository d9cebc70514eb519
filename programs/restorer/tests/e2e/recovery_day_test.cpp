// The surveyor's day gone wrong, as a person meets it: the real olza program, headless and played
// by scripts, against the simulator program (olza-tssim) over TCP. 平面観測 observes station 1
// (one set) and starts station 2, carried to mark 3; olza is killed (SIGKILL) in the middle of
// station 2's set; the store's files are deleted. A new olza runs 平面データ復旧 from the program
// menu over the whole log and is killed while its end box shows; another opens both rebuilt work
// records in 平面観測 from the work-record tab. Every record the killed run had stored comes back,
// each station a work record of its own, read by the plane program's own work-record layer and
// matching the world to 1" and 1 mm. The screenshots go to the build's screenshot folder
// (restorer_day/).

// The system's declaration of environ comes before the one spawn_program.h makes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/testkit/script_lines.h"
#include "programs/planeobs/work_record.h"
#include "programs/restorer/tests/e2e/day_script.h"
#include "programs/restorer/tests/e2e/store_files.h"

#include "outside/linkhost/tests/sim_process.h"
#include "sim/pcpeer/tests/peer_process.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace olza::restorer {
namespace {

using planeobs::ObservationRecord;
using planeobs::StationRecord;

struct Point {
    double x, y, z;
};
// Marks 1 and 3 are the two stations (instrument 1.5 m above each); the prisms stand 1.5 m above
// marks 1 and 2 and on 3 and 4 as the plane observation's own day has them.
constexpr double kHeight = 1.5;
constexpr Point kMark1{0, 0, 10}, kMark3{0, 80, 10.5};
constexpr Point kPrism1{0, 0, 11.5}, kPrism2{100, 0, 11.5}, kPrism3{0, 80, 12}, kPrism4{-50, 60, 9};
// A prism out of every line of sight: where the one on the instrument's own mark is put.
constexpr Point kAside{-500, -700, 0};

Point Centre(const Point& mark) {
    return {mark.x, mark.y, mark.z + kHeight};
}

std::filesystem::path ShotFolder() {
    return day::ShotFolder("restorer_day");
}

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// The circle readings the instrument gives from `centre` to `prism` (the circle reads 0 due
// north, +X), in degrees, on the direct or reverse face.
void Readings(const Point& centre, const Point& prism, bool reverse, double* ha, double* va, double* sd) {
    const double dx = prism.x - centre.x, dy = prism.y - centre.y, dz = prism.z - centre.z;
    const double hd = std::hypot(dx, dy);
    *ha = std::fmod(Degrees(std::atan2(dy, dx)) + (reverse ? 180 : 0) + 720, 360);
    const double zenith = Degrees(std::atan2(hd, dz));
    *va = reverse ? 360 - zenith : zenith;
    *sd = std::hypot(hd, dz);
}

// "HA:129-48-20" as the status bar shows a reading, to the nearest second; a reading too near half
// a second would make the wait depend on rounding, so the fixture refuses it.
std::string Shown(const char* label, double degrees) {
    const double seconds = degrees * 3600;
    EXPECT_GT(std::fabs(seconds - std::floor(seconds) - 0.5), 0.1) << label << degrees;
    const long s = std::lround(seconds) % (360 * 3600);
    char text[32];
    std::snprintf(text, sizeof text, "%s:%3ld-%02ld-%02ld", label, s / 3600, s / 60 % 60, s % 60);
    return text;
}

// Aims at a prism and waits until the status bar shows the readings the world gives.
std::string Aim(int target, const Point& centre, const Point& prism, bool reverse) {
    double ha = 0, va = 0, sd = 0;
    Readings(centre, prism, reverse, &ha, &va, &sd);
    return "sim aim " + std::to_string(target) + "\nwait-for " + Shown("HA", ha) + " 20000\nwait-for " +
           Shown("VA", va) + " 20000\n";
}

using testkit::script::field;

// The strip's record key, by place.
constexpr const char* kRec = "tap 386 611\n";

// The program menu: 平面観測 first, 平面データ復旧 second (and 平面データ送信 third).
using day::kStartUp;

// The station screen filled in (temperature 15 °C, instrument height 1.5 m) and left for the
// observation screen. It opens with the focus in the station number, its proposal selected.
std::string Station(int number) {
    return testkit::script::typed_over(1021, std::to_string(number)) + field(1019, "15.0") +
           field(1023, "1.5") + "shot day-station-" + std::to_string(number) +
           ".png\ntap-id 1005\nwait-for-id 1039 30000\n";
}

// The set's accuracy check closed with OK, back on the station screen.
constexpr const char* kCheckClosed =
    "wait-for 精度検査(1r～1l) 60000\nwait-gone お待ちください 60000\nshot day-check-";

std::string CheckClosed(int station) {
    return kCheckClosed + std::to_string(station) +
           ".png\ntap-id 1\nwait-gone 精度検査(1r～1l) 30000\nwait-for-id 1021 30000\n";
}

// The day: station 1 with backsight 2 and targets 3 and 4 (distances ticked), 1r and 1L; the
// accuracy check closed with OK; the instrument carried to mark 3; station 3 with backsight 1
// and target 4 in 1r. `killed`: the script then waits to be killed; else station 3's 1L on 4
// and 1, its check closed and the program left from the station screen.
std::string Day(bool killed) {
    const Point c1 = Centre(kMark1), c3 = Centre(kMark3);
    std::string s = kStartUp;
    s += "shot day-01-menu.png\ntap-id 1003\nwait-for-id 1007 30000\ntap-id 1007\ntype E2E\ntap-id 1008\n"
         "wait-for-id 1021 30000\n";
    s += Station(1);
    // 1r: the backsight with distances ticked; once stored the next entry proposes target 1.
    s += "tap-id 1037\ntype 2\ntap-id 1043\n" + Aim(2, c1, kPrism2, false) + kRec + "wait-for 1 30000\n";
    s += field(1037, "3") + Aim(3, c1, kPrism3, false) + kRec + "wait-for 4 30000\n";
    s += "expect-text 1037 4\n" + Aim(4, c1, kPrism4, false) + kRec + "wait-for 5 30000\n";
    s += "shot day-02-station1-1r.png\n";
    // 1L, the screen proposing 1r's targets in reverse; the closing backsight ends the set.
    s += "sim look 180 270\nwait-for VA:270-00-00 10000\nwait-for 1L 10000\nexpect-text 1037 4\n";
    s += Aim(4, c1, kPrism4, true) + kRec + "wait-for 3 30000\n";
    s += Aim(3, c1, kPrism3, true) + kRec + "wait-for 2 30000\n";
    s += Aim(2, c1, kPrism2, true) + kRec;
    s += CheckClosed(1);
    // Carried to mark 3: the prism on it taken away, one put on mark 1.
    char line[160];
    std::snprintf(line, sizeof line, "sim place 3 %g %g %g\nsim place 1 %g %g %g\nsim station %g %g %g %g\n",
                  kAside.x, kAside.y, kAside.z, kPrism1.x, kPrism1.y, kPrism1.z, kMark3.x, kMark3.y, kMark3.z,
                  kHeight);
    s += line;
    s += Station(3);
    // The observation opens on target 1 proposed, the number field holding the focus; after REC
    // it proposes 5 there, unselected, and 4 is typed in its place.
    s += "expect-text 1037 1\n" + Aim(1, c3, kPrism1, false) + kRec + "wait-for 5 30000\n";
    s += testkit::script::retyped(1037, "5", "4") + Aim(4, c3, kPrism4, false) + kRec + "wait-for 5 30000\n";
    if (killed)
        return s + "shot day-04-station3-killed-here.png\nwait-for never-shown 600000\n";
    s += "sim look 180 270\nwait-for VA:270-00-00 10000\nwait-for 1L 10000\nexpect-text 1037 4\n";
    s += Aim(4, c3, kPrism4, true) + kRec + "wait-for 1 30000\n";
    s += Aim(1, c3, kPrism1, true) + "expect-text 1037 1\n" + kRec;
    s += CheckClosed(3) + "shot day-04-station3-done.png\ntap-id 1000\nwait-gone-id 1021 30000\n";
    return s;
}

// 平面データ復旧 over the whole log (2008 to 2099), the question answered Yes; olza is killed while
// the end box shows.
std::string Recovery() {
    std::string s = kStartUp;
    s += "tap-id 1004\nwait-for データ種別 30000\nshot recover-01-main.png\ntap-id 1005\n"
         "wait-for 日時指定 10000\n";
    // The range opens with the focus in the first year, its text selected.
    s += testkit::script::typed_over(1012, "2008") + field(1023, "2099");
    s += "shot recover-02-range.png\ntap-id 1\nwait-for-id 1015 10000\nshot recover-03-question.png\n"
         "tap-id 1015\nwait-for データ復旧を終了しました。 120000\nshot recover-04-finished.png\n";
    return s + "wait-for never-shown 600000\n";
}

// Both rebuilt work records opened in 平面観測 from the work-record tab (訂正), one after the
// other: the work record by its name, its station chosen in 検索, the observation screen opened
// on it; the program then left with "終了" from the station screen.
// Each station opens on its first free reading (neither ended); "<前へ" steps back over its
// stored readings, one a tap, and from the first to the station screen.
std::string Open(const size_t readings[2]) {
    std::string s = kStartUp;
    const char* names[2] = {"復旧(1)", "復旧(3)"};
    const char* stations[2] = {"1", "3"};
    for (int row = 0; row < 2; ++row) {
        const std::string n = std::to_string(row + 1);
        s += "tap-tab 59648 2\nwait-for-id 1037 10000\ntap-row 1037 " + n + "\nshot open-" + n +
             "-records.png\ntap-id 1041\nwait-for-id 1007 30000\nexpect-text 1007 " + names[row] + "\n";
        s += "tap-id 1008\nwait-for-id 1021 30000\ntap-id 1001\nwait-for-id 1028 10000\nshot open-" + n +
             "-search.png\ntap-row 1028 1\ntap-id 1\nwait-gone-id 1028 10000\nexpect-text 1021 " +
             stations[row] + "\nshot open-" + n + "-station.png\n";
        s += "tap-id 1005\nwait-for-id 1039 30000\nshot open-" + n + "-observation.png\n";
        for (size_t back = 0; back < readings[row]; ++back)
            s += "tap-id 1004\n";
        s += "tap-id 1004\nwait-for-id 1021 30000\ntap-id 1000\nwait-gone-id 1021 30000\n";
    }
    return s;
}

// 平面データ送信 from the program menu (its third button): 平面観測 in the standard format over
// RS-232C to the computer, or to "\\My Documents\\day.35"; every work record ticked, the send
// started; the script waits until a box shows `end` (its text or title) and answers it.
std::string Send(bool toFile, const std::string& prefix, const std::string& end) {
    std::string s = "tap-id 1005\nwait-for 通信装置 30000\n" + day::choose(1008, 0, "平面観測") +
                    day::choose(1009, 0, "標準") +
                    day::choose(1007, toFile ? 1 : 0, toFile ? "ファイル" : "RS-232C");
    if (toFile)
        s += day::field(1010, "\\My Documents\\day.35");
    return s + "shot " + prefix + "-01-main.png\ntap-id 1005\nwait-for-id 1012 10000\ntap-id 1012\nshot " +
           prefix + "-02-select.png\ntap-id 1005\nwait-for-id 1007 10000\ntap-id 1007\nwait-for " + end +
           " 120000\n" + "shot " + prefix + "-03-end.png\ntap-id 1006\n";
}

// The send program ends once its closing box is answered.
constexpr const char* kSendEnded = "wait-gone すべて 30000\n";

// 平面データ復旧 from the sent file: 平面観測, "観測データファイル", the file chosen, the question
// answered Yes, the end box, the program left.
std::string RecoverFile() {
    std::string s = kStartUp;
    s += "tap-id 1004\nwait-for データ種別 30000\n" + day::choose(1007, 0, "平面観測") +
         day::choose(1008, 1, "観測データファイル") + day::choose(1009, 0, "データ復旧") +
         "shot recover-file-01-main.png\ntap-id 1005\n" + day::ChooseFile("recover-file-02") +
         "wait-for-id 1015 10000\nshot recover-file-03-question.png\ntap-id 1015\n"
         "wait-for データ復旧を終了しました。 120000\nshot recover-file-04-finished.png\n";
    return s + day::kLeave;
}

// The rebuilt work record opened in 平面観測 from the work-record tab (訂正), each of its stations
// chosen in 検索 (by the keypad: the first, then the next) and its observation screen opened,
// stepped back over its readings to the station screen; the program then left.
std::string OpenBoth(const char* name, const size_t readings[2]) {
    std::string s = kStartUp;
    s += "tap-tab 59648 2\nwait-for-id 1037 10000\ntap-id 1037\nkey HOME\nshot open-05-records.png\n"
         "tap-id 1041\n"
         "wait-for-id 1007 30000\nexpect-text 1007 ";
    s += std::string(name) + "\ntap-id 1008\nwait-for-id 1021 30000\n";
    const char* stations[2] = {"1", "3"};
    for (int row = 0; row < 2; ++row) {
        const std::string n = std::to_string(row + 1);
        s += "tap-id 1001\nwait-for-id 1028 10000\ntap-id 1028\nkey HOME\n";
        s += row == 0 ? "" : "key DOWN\n";
        s += "shot open-06-search-" + n + ".png\ntap-id 1\nwait-gone-id 1028 10000\nexpect-text 1021 " +
             stations[row] + "\ntap-id 1005\nwait-for-id 1039 30000\nshot open-07-observation-" + n +
             ".png\n";
        for (size_t back = 0; back <= readings[row]; ++back)
            s += "tap-id 1004\n";
        s += "wait-for-id 1021 30000\n";
    }
    return s + "tap-id 1000\nwait-gone-id 1021 30000\n";
}

// Its shots beside `shots / name-end.png`.
pid_t StartOlza(const testkit::TempDevice& device, const link_test::SimProcess& sim, const std::string& name,
                const std::string& script, const std::filesystem::path& shots = ShotFolder()) {
    const auto file = device.outside() / (name + ".txt");
    std::ofstream(file) << script;
    return testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--no-splash", "--device-root",
                                   device.root().string(), "--instrument", "tcp:" + sim.address(),
                                   "--sim-control", sim.control_address(), "--layout-strict", "--script",
                                   file.string(), "--shot", (shots / (name + "-end.png")).string()},
                                  device.outside() / (name + ".log"));
}

// A run of olza that plays its script to the end, against a fresh simulator in the world: its
// exit status, or -1 when the simulator did not start.
int Played(const testkit::TempDevice& device, const std::filesystem::path& world, const std::string& name,
           const std::string& script, const std::filesystem::path& shots = ShotFolder()) {
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    if (sim.control_address().empty())
        return -1;
    const pid_t pid = StartOlza(device, sim, name, script, shots);
    return pid > 0 ? testkit::wait_program_end(pid, std::chrono::minutes(5)) : -1;
}

struct Stored {
    StationRecord station;
    std::vector<ObservationRecord> sights;
};

// A station of a work record of program 31, read by the plane program's own layer.
Stored ReadStation(int part, int index) {
    planeobs::WorkRecord w;
    w.Open(31, u"", part);
    Stored out;
    w.ReadStation(index, &out.station);
    w.LoadStationObservations(index);
    out.sights.resize(w.ctx.entries.size());
    for (size_t i = 0; i < out.sights.size(); ++i)
        w.ReadObservation(static_cast<int>(i), &out.sights[i]);
    return out;
}

// The day's one work record as stored: station 1 with its set of six sights, station 3 with
// `station3` sights.
void ReadDay(size_t station3, Stored (&out)[2]) {
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 1);
    int part = 0;
    ASSERT_EQ(JDbPart0first(&part, 31), 0);
    out[0] = ReadStation(part, 0);
    out[1] = ReadStation(part, 1);
    ASSERT_EQ(out[0].station.stationPoint, 1);
    ASSERT_EQ(out[0].sights.size(), 6u);
    ASSERT_EQ(out[1].station.stationPoint, 3);
    ASSERT_EQ(out[1].sights.size(), station3);
}

double DmsDegrees(double dms) {
    const double d = std::floor(dms + 1e-9);
    const double m = std::floor((dms - d) * 100 + 1e-7);
    return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
}

// Each sight where the world put its prism, seen from the station's centre: 1" and 1 mm.
void ExpectWorld(const std::vector<ObservationRecord>& sights, const Point& centre) {
    for (size_t i = 0; i < sights.size(); ++i) {
        SCOPED_TRACE(i);
        const ObservationRecord& r = sights[i];
        const Point prism = r.pointNo == 1   ? kPrism1
                            : r.pointNo == 2 ? kPrism2
                            : r.pointNo == 3 ? kPrism3
                                             : kPrism4;
        double ha = 0, va = 0, sd = 0;
        Readings(centre, prism, r.faceStep == 1, &ha, &va, &sd);
        EXPECT_NEAR(std::remainder(DmsDegrees(r.ha) - ha, 360.0), 0, 1.0 / 3600);
        EXPECT_NEAR(DmsDegrees(r.va), va, 1.0 / 3600);
        ASSERT_TRUE(r.distanceFlag);
        EXPECT_NEAR(r.sd1, sd, 0.001);
    }
}

// One work record a station, named after it, read back by the plane program's own layer: every
// sight as the killed run stored it, where the world puts it; the station record as stored but
// for its end, which the log knows to the minute of the last sight (the killed station is ended
// by the recovery).
void ExpectRebuilt(const Stored (&before)[2]) {
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 2);
    const Point centres[2] = {Centre(kMark1), Centre(kMark3)};
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        WCHAR name[15] = {}, title[21] = {};
        int program = 0, value = 0;
        ASSERT_EQ(JDbPart0inf(s + 1, name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), s == 0 ? u"復旧(1)" : u"復旧(3)");
        EXPECT_EQ(program, 31);
        const Stored rebuilt = ReadStation(s + 1, 0);
        ASSERT_EQ(rebuilt.sights.size(), before[s].sights.size());
        for (size_t i = 0; i < rebuilt.sights.size(); ++i)
            EXPECT_EQ(std::memcmp(&rebuilt.sights[i], &before[s].sights[i], sizeof(ObservationRecord)), 0)
                << i;
        ExpectWorld(rebuilt.sights, centres[s]);
        StationRecord a = rebuilt.station, b = before[s].station;
        EXPECT_EQ(a.endWritten, 1);
        std::memset(a.end, 0, 3);
        std::memset(b.end, 0, 3);
        a.endWritten = b.endWritten = 0;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    }
}

// The device with its program menu (one page: 平面観測, 平面データ復旧, 平面データ送信), one set a
// station, and the simulator's world file: the instrument on mark 1, the prisms, no noise.
std::filesystem::path PrepareDay(const testkit::TempDevice& device) {
    std::filesystem::create_directories(device.root() / "Disk/olzadata");
    std::filesystem::create_directories(device.root() / "My Documents");
    std::ofstream(device.root() / "Disk/olzadata/olza.ini", std::ios::binary)
        << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=31\r\n01-02=37\r\n01-03=33\r\n";
    JKJknInit();
    SetIntJkn(u"Htuikai0", 1); // one set a station
    const auto world = device.outside() / "day.world";
    std::ofstream out(world);
    out << "station " << kMark1.x << ' ' << kMark1.y << ' ' << kMark1.z << ' ' << kHeight
        << " 0\nnoise 0 0 0\n";
    const Point prisms[] = {kAside, kPrism2, kPrism3, kPrism4};
    for (int n = 1; n <= 4; ++n)
        out << "target " << n << " T" << n << ' ' << prisms[n - 1].x << ' ' << prisms[n - 1].y << ' '
            << prisms[n - 1].z << " prism 0\n";
    out << "aim 2\n";
    return world;
}

TEST(RecoveryDay, KilledMidSetStoreDeletedRebuiltAndOpenedInThePlaneProgram) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = PrepareDay(device);
    const std::filesystem::path shots = ShotFolder();
    std::filesystem::remove_all(shots);
    const std::filesystem::path killHere = shots / "day-04-station3-killed-here.png";

    // The day, killed in station 3's set.
    {
        link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
        ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim did not start";
        const pid_t pid = StartOlza(device, sim, "day", Day(true));
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(testkit::kill_when_file_exists(pid, killHere, std::chrono::minutes(6)))
            << testkit::read_output(device.outside() / "day.log");
    }

    // What the killed run had stored: station 1 with its set, station 3 with two sights.
    Stored before[2];
    ASSERT_NO_FATAL_FAILURE(ReadDay(2, before));
    EXPECT_EQ(before[1].station.endWritten, 0) << "killed before the station ended";

    // The data files are lost; the safety log is not.
    EXPECT_GT(DeleteStoreFiles(device.root(), "INP"), 0);
    DeleteStoreFiles(device.root(), "MAN");
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 0);

    // The recovery, killed (a flat battery) while its end box shows: what it reports is there.
    {
        link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
        ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim did not start";
        const pid_t pid = StartOlza(device, sim, "recover", Recovery());
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_TRUE(testkit::kill_when_file_exists(pid, shots / "recover-04-finished.png",
                                                   std::chrono::minutes(6), &status))
            << testkit::read_output(device.outside() / "recover.log");
        ASSERT_TRUE(WIFSIGNALED(status)) << "olza ended by itself\n"
                                         << testkit::read_output(device.outside() / "recover.log");
    }
    ASSERT_NO_FATAL_FAILURE(ExpectRebuilt(before));

    // Both opened in the plane program; what it reads afterwards is still what was rebuilt.
    const size_t readings[2] = {before[0].sights.size(), before[1].sights.size()};
    ASSERT_EQ(Played(device, world, "open", Open(readings)), 0)
        << testkit::read_output(device.outside() / "open.log");
    ASSERT_NO_FATAL_FAILURE(ExpectRebuilt(before));
    EXPECT_TRUE(std::filesystem::exists(shots / "open-2-observation.png"));
}

// The zone of this process and of the programs it starts set so that it is between 03:00 and
// 04:00 now: a log written today before six, which the recovery's default range must hold.
// Put back when it goes.
class BeforeSix {
public:
    BeforeSix() {
        if (const char* zone = std::getenv("TZ"))
            m_old = zone;
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        int east = (3 - utc.tm_hour + 48) % 24;
        if (east > 12)
            east -= 24;
        // A POSIX zone counts the hours west of UTC.
        ::setenv("TZ", ("LOC" + std::to_string(-east)).c_str(), 1);
        ::tzset();
    }
    ~BeforeSix() {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    BeforeSix(const BeforeSix&) = delete;
    BeforeSix& operator=(const BeforeSix&) = delete;

private:
    std::optional<std::string> m_old;
};

constexpr int kLoggedSights = 100;

// What 平面観測 logged now: station 1 and `kLoggedSights` sightings of both faces to points 2 on.
std::vector<ObservationRecord> LogStationOne() {
    EXPECT_EQ(VigilancyStt(nullptr, 31, u"平面観測", 0), 0);
    StationRecord station{};
    station.stationPoint = 1;
    station.instrumentHeight = 1.5;
    EXPECT_EQ(VigilancyWrite(31, &station, sizeof station), 0);
    std::vector<ObservationRecord> sights;
    for (int i = 0; i < kLoggedSights; ++i) {
        ObservationRecord r{};
        r.kind = i / 2 == 0 ? 3 : 4; // the backsight first
        r.faceStep = static_cast<uint8_t>(i % 2);
        r.pointNo = 2 + i / 2;
        r.distanceFlag = 1;
        r.ha = 10 + i;
        r.va = 90.0130;
        r.sd1 = r.sd2 = 50.0 + i / 1000.0;
        r.serial = i + 1;
        EXPECT_EQ(VigilancyWrite(31, &r, sizeof r), 0);
        sights.push_back(r);
    }
    VigilancyEnd();
    return sights;
}

// 平面データ復旧 from the program menu with the default range, from six the day before to now,
// taken as it is offered.
std::string RecoveryBeforeSix(const std::string& prefix) {
    return "tap-id 1004\nwait-for データ種別 30000\nshot " + prefix + "-01-main.png\ntap-id 1005\n" +
           "wait-for 日時指定 10000\nshot " + prefix + "-02-range.png\ntap-id 1\nwait-for-id 1015 10000\n" +
           "tap-id 1015\n";
}

// The work-record tab, scrolled to its date columns (a tap on the scroll bar's arrow at a time),
// its screenshot.
std::string RecordsShot(const std::string& name) {
    std::string s = "tap-tab 59648 2\nwait-for-id 1037 10000\n";
    for (int i = 0; i < 12; ++i)
        s += "tap-in 1037 -8 -8\n";
    return s + "shot " + name + "\n";
}

// The one work record rebuilt from the log: station 1 with every sighting as logged, ended.
void ExpectStationOne(int part, const std::vector<ObservationRecord>& logged) {
    WCHAR name[15] = {}, title[21] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(part, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"復旧(1)");
    EXPECT_EQ(program, 31);
    const Stored rebuilt = ReadStation(part, 0);
    EXPECT_EQ(rebuilt.station.stationPoint, 1);
    EXPECT_EQ(rebuilt.station.endWritten, 1);
    ASSERT_EQ(rebuilt.sights.size(), logged.size());
    for (size_t i = 0; i < logged.size(); ++i)
        EXPECT_EQ(std::memcmp(&rebuilt.sights[i], &logged[i], 80), 0) << i;
}

// A safety log written before six, recovered as a surveyor does it the next time: the default
// range, from six the day before, holds it; the recovery is killed on its progress screen and lists
// nothing half made; run again it makes the one work record whole; a second run over the same
// range asks and, answered No, makes nothing twice. The work record's files then lost: the list
// says so, and a recovery makes it again under the name the recovery gives it.
TEST(RecoveryDay, BeforeSixKilledOnTheProgressScreenRunAgainAndOnceMore) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = PrepareDay(device);
    const BeforeSix zone;
    const std::vector<ObservationRecord> logged = LogStationOne();
    const std::filesystem::path shots = day::ShotFolder("restorer_before_six");
    std::filesystem::remove_all(shots);
    const auto log = [&](const std::string& name) {
        return testkit::read_output(device.outside() / (name + ".log"));
    };
    const std::filesystem::path index = device.root() / "Disk/olzadata/00/INP/001.IDX";

    // Killed on the progress screen, while it rebuilds station 1.
    {
        link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
        ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim did not start";
        const pid_t pid =
            StartOlza(device, sim, "killed",
                      kStartUp + RecoveryBeforeSix("killed") +
                          "wait-for 復旧(1) 30000\nshot killed-here.png\nwait-for never-shown 600000\n",
                      shots);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(testkit::kill_when_file_exists(pid, shots / "killed-here.png", std::chrono::minutes(6)))
            << log("killed");
    }
    ASSERT_EQ(JDbInit(), 0);
    EXPECT_EQ(JDbPart0cnt(), 0) << "a work record listed before it was whole";
    EXPECT_TRUE(std::filesystem::exists(index)) << "killed while it was being built";

    // Run again: one whole work record.
    ASSERT_EQ(Played(device, world, "again",
                     kStartUp + RecoveryBeforeSix("again") +
                         "wait-for データ復旧を終了しました。 120000\nshot again-04-finished.png\n" +
                         day::kLeave,
                     shots),
              0)
        << log("again");
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectStationOne(1, logged));

    // Once more over the same range: asked, answered No, nothing made twice.
    ASSERT_EQ(
        Played(device, world, "second",
               kStartUp + RecoveryBeforeSix("second") + "wait-for いいえ 120000\nshot second-04-same.png\n" +
                   "tap-text いいえ\nwait-for 復旧するデータは\\n既に作成されています。 120000\n" +
                   "shot second-05-nothing-made.png\n" + day::kLeave + RecordsShot("second-06-records.png"),
               shots),
        0)
        << log("second");
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectStationOne(1, logged));

    // Its files lost, the table not: the list says so; recovered again, it is made anew beside it.
    std::filesystem::remove(index);
    std::filesystem::remove(device.root() / "Disk/olzadata/00/INP/001.DAT");
    ASSERT_EQ(Played(device, world, "gone",
                     kStartUp + RecordsShot("gone-01-records.png") + "tap 45 38\nwait-for-id 1004 10000\n" +
                         RecoveryBeforeSix("gone") + "wait-for データ復旧を終了しました。 120000\n" +
                         day::kLeave + RecordsShot("gone-02-records.png"),
                     shots),
              0)
        << log("gone");
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 2);
    WCHAR name[15] = {}, title[21] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"復旧(1)") << "still listed, its files gone";
    ASSERT_NO_FATAL_FAILURE(ExpectStationOne(2, logged));
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The sent lines hold every stored sighting once: its angles, and on a first-face line its
// distances with those of the same point's second face (a second-face line carries angles only).
void ExpectSightings(const std::string& sent, const Stored (&stored)[2]) {
    EXPECT_EQ(Count(sent, "/KIKAI\r\n"), 2u);
    EXPECT_EQ(Count(sent, "/SHIJYUN,"), stored[0].sights.size() + stored[1].sights.size());
    EXPECT_TRUE(sent.ends_with("/EOF\r\n"));
    for (const Stored& station : stored)
        for (const ObservationRecord& r : station.sights) {
            ObservationRecord second{};
            for (const ObservationRecord& p : station.sights)
                if (p.faceStep == 1 && p.pointNo == r.pointNo)
                    second = p;
            const bool first = r.faceStep == 0;
            char line[100];
            std::snprintf(line, sizeof line, "\r\n%8.4f,%8.4f,%8.3f,%8.3f,%8.3f,%8.3f,%6.3f\r\n", r.ha, r.va,
                          first ? r.sd1 : 0, first ? r.sd2 : 0, first ? second.sd1 : 0,
                          first ? second.sd2 : 0, first ? r.targetHeight : 0);
            EXPECT_EQ(Count(sent, line), 1u) << line;
        }
}

// The office's day: both stations observed whole; the send to a computer that answers and to a
// file, which hold the same bytes; a send to a computer that takes the first block and never
// answers must say it stopped, not that it finished; the store's files lost; the recovery from the file;
// the rebuilt work record opened in the plane program with both stations and every sighting.
TEST(SendRecoverDay, SentToTheComputerAndAFileLostAndRecoveredFromTheFile) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = PrepareDay(device);
    const std::filesystem::path shots = day::ShotFolder("restorer_send_day");
    std::filesystem::remove_all(shots);
    const auto log = [&](const std::string& name) {
        return testkit::read_output(device.outside() / (name + ".log"));
    };

    ASSERT_EQ(Played(device, world, "day", Day(false), shots), 0) << log("day");
    Stored before[2];
    ASSERT_NO_FATAL_FAILURE(ReadDay(4, before));
    ExpectWorld(before[0].sights, Centre(kMark1));
    ExpectWorld(before[1].sights, Centre(kMark3));

    JKJknInit();
    SetRsPort(u"COM2:");
    // Sent whole to a computer that answers, and to a file: the same bytes, every sighting.
    const auto received = device.outside() / "received.35";
    {
        pcpeer::test::PeerProcess computer({"--protocol", "block", "--out", received.string()},
                                           device.outside() / "computer.log", 60);
        const std::string pty = computer.Pty();
        ASSERT_FALSE(pty.empty()) << computer.Log();
        std::ofstream(device.root() / "ports.conf") << "COM2=" << pty << "\n";
        const std::string script = kStartUp + Send(false, "computer", "送信が終了しました。") + kSendEnded;
        ASSERT_EQ(Played(device, world, "computer", script, shots), 0) << log("computer");
        ASSERT_EQ(computer.Status(), 0) << computer.Log();
    }
    ASSERT_EQ(Played(device, world, "file",
                     kStartUp + Send(true, "sent-file", "送信が終了しました。") + kSendEnded, shots),
              0)
        << log("file");
    const std::string file = ReadAll(device.root() / "My Documents" / "day.35");
    ASSERT_FALSE(file.empty());
    std::ofstream(shots / "day.35", std::ios::binary) << file; // for a person to read
    EXPECT_EQ(ReadAll(received), file);
    ExpectSightings(file, before);

    // A computer that takes the first block and then never answers: the send says it stopped,
    // never that it finished.
    {
        pcpeer::test::PeerProcess computer({"--protocol", "block", "--out",
                                            (device.outside() / "silent.35").string(), "--script",
                                            "ok,silent"},
                                           device.outside() / "silent-computer.log", 20);
        const std::string pty = computer.Pty();
        ASSERT_FALSE(pty.empty()) << computer.Log();
        std::ofstream(device.root() / "ports.conf") << "COM2=" << pty << "\n";
        const std::string script = kStartUp + Send(false, "silent", "エラー") +
                                   "wait-for 送信を中止しました。 30000\nshot silent-04-stopped.png\ntap-id "
                                   "1006\nwait-gone すべて 30000\n";
        ASSERT_EQ(Played(device, world, "silent", script, shots), 0) << log("silent");
        computer.Status();
        const std::string partial = ReadAll(device.outside() / "silent.35");
        EXPECT_LT(partial.size(), file.size());
        EXPECT_TRUE(file.starts_with(partial));
    }

    // The data files are lost; the sent file is not.
    EXPECT_GT(DeleteStoreFiles(device.root(), "INP"), 0);
    DeleteStoreFiles(device.root(), "MAN");
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 0);
    ASSERT_EQ(Played(device, world, "recover", RecoverFile(), shots), 0) << log("recover");

    // One work record again, both stations, every sighting as observed; the plane program opens it
    // and leaves it as it was.
    const size_t readings[2] = {before[0].sights.size(), before[1].sights.size()};
    for (const char* step : {"recovered", "opened"}) {
        SCOPED_TRACE(step);
        if (step[0] == 'o') {
            ASSERT_EQ(Played(device, world, "open", OpenBoth("E2E", readings), shots), 0) << log("open");
        }
        Stored rebuilt[2];
        ASSERT_NO_FATAL_FAILURE(ReadDay(before[1].sights.size(), rebuilt));
        const Point centres[2] = {Centre(kMark1), Centre(kMark3)};
        for (int st = 0; st < 2; ++st) {
            SCOPED_TRACE(st);
            EXPECT_EQ(rebuilt[st].station.instrumentHeight, before[st].station.instrumentHeight);
            EXPECT_EQ(rebuilt[st].station.temperature, before[st].station.temperature);
            for (size_t i = 0; i < rebuilt[st].sights.size(); ++i)
                EXPECT_EQ(std::memcmp(&rebuilt[st].sights[i], &before[st].sights[i], 80), 0) << i;
            ExpectWorld(rebuilt[st].sights, centres[st]);
        }
    }
    EXPECT_TRUE(std::filesystem::exists(shots / "open-07-observation-2.png"));
}

} // namespace
} // namespace olza::restorer
