// The recovery from observation files as a person meets it: the real olza program, headless and
// played by scripts, with the simulated instrument in the process. Two sides surveyed with
// 境界点間観測 and boundary distances stored by the boundary program's own work-record layer are
// sent to "\My Documents\tenken.34" through the menus of 平面データ送信; the store's files are
// deleted; 平面データ復旧 shows the file's list, then recovers it and is killed (SIGKILL) in the
// middle of the second work record; a new olza recovers the file again, asked whether to make
// again what the killed run made whole, and answered No. Every work record comes back once, as the
// file carries it; the one the kill cut short is never listed. No program of the suite writes
// profile, section or RTK files yet: hand-written ones go the same way. The screenshots go to the
// build's screenshot folder (restorer_file_day/).

// The system's declaration of environ comes before the one spawn_program.h makes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "programs/boundobs/bound_work.h"
#include "programs/restorer/file_recovery.h"
#include "programs/restorer/tests/store_tree.h"

#include "common/records/bound_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "programs/restorer/tests/e2e/day_script.h"
#include "programs/restorer/tests/e2e/store_files.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace olza::restorer {
namespace {

using test::ReadPart;
using test::Tree;

using day::choose;
using day::ChooseFile;
using day::field;
using day::kLeave;
using day::kStartUp;

std::filesystem::path ShotFolder() {
    return day::ShotFolder("restorer_file_day");
}

// 平面データ送信: 境界点間観測 to a file, every work record ticked, sent; the program ends.
// `open` taps its button on the program menu.
std::string Send(const std::string& open, const std::string& prefix) {
    std::string s = open + "wait-for 通信装置 30000\n";
    s += choose(1008, 1, "境界点間観測") + choose(1007, 1, "ファイル");
    s += field(1010, "\\My Documents\\tenken.34");
    s += "shot " + prefix + "-01-main.png\ntap-id 1005\nwait-for-id 1012 10000\ntap-id 1012\nshot " + prefix +
         "-02-select.png\ntap-id 1005\nwait-for-id 1007 10000\ntap-id 1007\nwait-for 送信が終了しました。 "
         "120000\n"
         "shot " +
         prefix + "-03-finished.png\ntap-id 1006\nwait-gone すべて 30000\n";
    return s;
}

// A kind of observation file as the recovery program's main screen offers it.
struct FileKind {
    int menuButton;       // the program's button on the program menu
    int index;            // the kind's row in "データ種別"
    const char* text;     // and its text
    const char* fileName; // in "\My Documents"
};

// The recovery program from the program menu, the file's kind and "観測データファイル" chosen:
// with `list`, the file's list first (closed again); the recovery then started; with `again`, the
// question whether to make again a work record the store holds answered No; and the script
// waits until the screen shows `until`.
std::string Recover(const FileKind& k, bool list, const std::string& prefix, const std::string& until,
                    bool again = false) {
    std::string s = kStartUp;
    s += "tap-id " + std::to_string(k.menuButton) + "\nwait-for データ種別 30000\n";
    s += choose(1007, k.index, k.text) + choose(1008, 1, "観測データファイル");
    if (list) {
        s += choose(1009, 1, "データリスト") + "tap-id 1005\n" + ChooseFile(prefix + "-list") +
             "wait-rows 1014 1 10000\nshot " + prefix + "-list.png\nkey ESC\nwait-gone-id 1014 10000\n";
    }
    s += choose(1009, 0, "データ復旧") + "shot " + prefix + "-main.png\ntap-id 1005\n" + ChooseFile(prefix) +
         "wait-for-id 1015 10000\ntap-id 1015\n";
    if (again)
        s += "wait-for いいえ 120000\nshot " + prefix + "-same.png\ntap-text いいえ\n";
    s += "wait-for " + until + " 120000\nshot " + prefix + "-" + (list ? "killed-here" : "finished") +
         ".png\n";
    return s;
}

constexpr FileKind kTenken{1004, 1, "境界点間観測", "tenken.34"};

// The device's program menu (its "[Menu]" lines), "\\My Documents" and the store opened empty.
void Prepare(const testkit::TempDevice& device, const std::string& menu) {
    std::filesystem::create_directories(device.root() / "Disk/olzadata");
    std::filesystem::create_directories(device.root() / "My Documents");
    std::ofstream(device.root() / "Disk/olzadata/olza.ini", std::ios::binary)
        << "[Page]\r\nMax=1\r\n[Menu]\r\n"
        << menu;
    test::OpenEmptyStore();
}

pid_t StartOlza(const testkit::TempDevice& device, const std::string& name, const std::string& script) {
    const auto file = device.outside() / (name + ".txt");
    std::ofstream(file) << script;
    return testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--no-splash", "--device-root",
                                   device.root().string(), "--layout-strict", "--script", file.string(),
                                   "--shot", (ShotFolder() / (name + "-end.png")).string()},
                                  device.outside() / (name + ".log"));
}

int Played(const testkit::TempDevice& device, const std::string& name, const std::string& script) {
    const pid_t pid = StartOlza(device, name, script);
    return pid > 0 ? testkit::wait_program_end(pid, std::chrono::minutes(5)) : -1;
}

constexpr int kRecords = 3, kSides = 60;
const char16_t* const kNames[kRecords] = {u"BOUNDARY-A01", u"BOUNDARY-A02", u"BOUNDARY-A03"};

// `v` as the file gives it back: the nearest double to its text with `places` decimals.
double Written(double v, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    return std::strtod(text, nullptr);
}

// Side k of work record r, every method in turn; values with the decimals TENKEN gives.
records::SideRecord Side(int r, int k) {
    records::SideRecord side{};
    side.method = k % 4 + 1;
    side.pointA = 100 + k;
    side.pointB = 101 + k;
    const double v = r * 100 + k;
    if (side.method == records::kSideTape) {
        side.tape = {Written(12.345 + r, 3), 12.5, 20 + k, {}, Written(25.123 + v / 1000, 3)};
    } else {
        side.obs1 = {Written(10.153 + v / 10000, 4), 90.0, Written(150.123 + v / 1000, 3),
                     Written(150.125 + v / 1000, 3)};
        if (side.method != records::kSideDirect)
            side.obs2 = {20.0, 89.5959, 160.0, 160.002};
        if (side.method == records::kSideEccentric) {
            side.obs3 = {3.0, 90.0, 3.0, 3.001};
            side.stationHa = 45.3;
        }
    }
    return side;
}

// The survey's work records, stored by the boundary program's own layer: conditions and sides.
void StoreSurvey() {
    for (int p = 100; p <= 100 + kSides; ++p)
        ASSERT_GE(
            JZaAppendNoName(p, (u"K" + std::u16string(1, static_cast<char16_t>(u'0' + p % 10))).c_str()), 0);
    for (int r = 0; r < kRecords; ++r) {
        boundobs::BoundWork& w = boundobs::BoundWork::Get();
        w.Load(32, u"境界点間観測", 0);
        w.partName = kNames[r];
        records::BoundConditions c = records::BoundRootBlock{}.conditions;
        c.meanElevation = 12.5 + r;
        c.toleranceDivisor = 2000;
        c.expansionCoefficient = 0.0000116;
        c.constantCorrection = 1.25;
        ASSERT_TRUE(w.SaveConditions(c));
        for (int k = 0; k < kSides; ++k) {
            bool stored = false;
            w.SaveSide(k, Side(r, k), &stored);
            ASSERT_TRUE(stored) << r << ' ' << k;
        }
    }
}

void ExpectSame(const Tree& rebuilt, const Tree& stored, bool prefix = false) {
    if (prefix)
        ASSERT_LE(rebuilt.blocks.size(), stored.blocks.size());
    else
        ASSERT_EQ(rebuilt.blocks.size(), stored.blocks.size());
    for (size_t b = 0; b < rebuilt.blocks.size(); ++b) {
        const test::Bytes &x = rebuilt.blocks[b], &y = stored.blocks[b];
        ASSERT_EQ(x.size(), y.size()) << "block " << b;
        const auto differs = std::mismatch(x.begin(), x.end(), y.begin());
        EXPECT_EQ(differs.first, x.end())
            << "block " << b << " differs first at byte " << (differs.first - x.begin());
    }
    if (prefix)
        ASSERT_LE(rebuilt.children.size(), stored.children.size());
    else
        ASSERT_EQ(rebuilt.children.size(), stored.children.size());
    for (size_t i = 0; i < rebuilt.children.size(); ++i)
        ExpectSame(rebuilt.children[i], stored.children[i], prefix);
}

// Work record `part` as the recovery rebuilt it: name, program and blocks of `stored`.
void ExpectRebuilt(int part, int r, const Tree& stored, bool prefix = false) {
    SCOPED_TRACE("work record " + std::to_string(part));
    const test::PartInfo info = test::Info(part);
    EXPECT_EQ(info.name, kNames[r]);
    EXPECT_EQ(info.program, 32);
    ExpectSame(ReadPart(part), stored, prefix);
}

TEST(RecoveryFileDay, TenkenSentThroughTheMenusKilledInTheRecoveryAndRecoveredAgain) {
    testkit::TempDevice device({.manual_clock = false});
    ASSERT_NO_FATAL_FAILURE(Prepare(device, "01-01=33\r\n01-02=37\r\n"));
    ASSERT_NO_FATAL_FAILURE(StoreSurvey());
    ASSERT_EQ(JDbPart0cnt(), kRecords);
    std::vector<Tree> before;
    for (int part = 1; part <= kRecords; ++part) {
        before.push_back(ReadPart(part));
        ASSERT_EQ(before.back().children.size(), 1u);
        ASSERT_EQ(before.back().children[0].blocks.size(), static_cast<size_t>(kSides));
    }
    const std::filesystem::path shots = ShotFolder();
    std::filesystem::remove_all(shots);

    // Sent through the menus of the send program.
    ASSERT_EQ(Played(device, "send", kStartUp + Send("tap-id 1003\n", "send")), 0)
        << testkit::read_output(device.outside() / "send.log");
    const auto file = device.root() / "My Documents" / "tenken.34";
    ASSERT_TRUE(std::filesystem::exists(file));

    // The data files are lost; the file is not.
    EXPECT_GT(DeleteStoreFiles(device.root(), "INP"), 0);
    DeleteStoreFiles(device.root(), "MAN");
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 0);

    // The list, then the recovery, killed while the second work record is being rebuilt.
    {
        const pid_t pid =
            StartOlza(device, "killed",
                      Recover(kTenken, true, "killed", "BOUNDARY-A02") + "wait-for never-shown 600000\n");
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(
            testkit::kill_when_file_exists(pid, shots / "killed-killed-here.png", std::chrono::minutes(6)))
            << testkit::read_output(device.outside() / "killed.log");
    }
    // The store opens; each work record the killed run listed is whole, the one it was building is
    // not listed.
    ASSERT_EQ(JDbInit(), 0);
    // (On a busy machine the kill may land once the third has begun.)
    const int left = JDbPart0cnt();
    ASSERT_GE(left, 1);
    ASSERT_LT(left, kRecords);
    for (int part = 1; part <= left; ++part)
        ExpectRebuilt(part, part - 1, before[static_cast<size_t>(part - 1)]);

    // Started again: what the killed run made is not made twice; the rest follows, each once.
    const std::string again = Recover(kTenken, false, "again", "データ復旧を終了しました。", true) + kLeave;
    ASSERT_EQ(Played(device, "again", again), 0) << testkit::read_output(device.outside() / "again.log");
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), kRecords);
    for (int r = 0; r < kRecords; ++r)
        ExpectRebuilt(r + 1, r, before[static_cast<size_t>(r)]);
    // The points of the sides are back in the coordinate list.
    ASSERT_EQ(JZaInit(), 0);
    for (int p = 100; p <= 100 + kSides; ++p)
        EXPECT_GE(JZaSearchNo(p), 0) << p;
    EXPECT_TRUE(std::filesystem::exists(shots / "again-finished.png"));
}

// A survey with the boundary program: the instrument on mark 11, prisms on 12 and 13.
// Once a program has ended the strip is the active window and shares ids with the menu: the
// send program's button (the menu's second) is tapped by its text.
constexpr const char* kSendButton = "tap-text 平面データ送信\n";
constexpr double kStationZ = 10.0, kInstrumentHeight = 1.5;
constexpr double kX12 = 30.0, kY12 = 20.0, kX13 = 10.0, kY13 = 45.0;

// The strip's REC key, by place, once the strip shows the instrument's readings on the target
// (from mark 11, the circle reading 0 due north).
std::string Rec(int target) {
    const char* readings = target == 12 ? "HA: 33-41-24 10000\nwait-for VA: 90-47-40 10000\n"
                                        : "HA: 77-28-16 10000\nwait-for VA: 88-45-26 10000\n";
    return "sim aim " + std::to_string(target) + "\nwait-for " + readings + "tap 386 611\n";
}

// 境界点間観測 from the program menu: a direct side 11-12, then a side by two sides and the
// included angle 12-13, each stored with OK on the result screen; the program left.
std::string Survey() {
    std::string s = "tap-id 1003\nwait-for-id 1025 60000\n" + field(1007, "SURVEY-A") +
                    "shot survey-01-conditions.png\ntap-id 1005\nwait-for-id 1028 60000\n";
    s += "tap-id 1028\nwait-for-id 1060 60000\n" + field(1034, "11") + field(1035, "12") + Rec(12) +
         "wait-for 観測結果 60000\nshot survey-02-result.png\ntap-ok\nwait-for [  2/  1] 60000\n";
    s += "tap-id 1000\nwait-for-id 1027 60000\ntap-id 1027\nwait-for Ａ点観測 60000\n" + field(1035, "13") +
         Rec(12) + "wait-for Ｂ点観測 60000\n" + Rec(13) +
         "wait-for 観測結果 60000\nshot survey-03-result.png\ntap-ok\nwait-for [  3/  2] 60000\n"
         "shot survey-04-side.png\ntap-id 1000\nwait-for-id 1027 60000\ntap-id 1000\nwait-gone-id 1027 "
         "30000\n";
    return s;
}

// The side as the TENKEN file carries it: each value of the method's sightings to the decimals
// the file gives (distances 3, angles 4, the air temperature whole); the sightings the method
// does not use are not in the file and come back empty.
records::SideRecord AsCarried(const records::SideRecord& stored) {
    records::SideRecord r{};
    r.method = stored.method;
    r.pointA = stored.pointA;
    r.pointB = stored.pointB;
    const auto carried = [](const records::SideSighting& s) {
        return records::SideSighting{Written(s.ha, 4), Written(s.va, 4), Written(s.sd1, 3),
                                     Written(s.sd2, 3)};
    };
    switch (stored.method) {
    case records::kSideTape:
        r.tape = stored.tape;
        r.tape.elevationA = Written(stored.tape.elevationA, 3);
        r.tape.elevationB = Written(stored.tape.elevationB, 3);
        r.tape.tapeLength = Written(stored.tape.tapeLength, 3);
        break;
    case records::kSideDirect:
        r.obs1 = carried(stored.obs1);
        break;
    case records::kSideEccentric:
        r.obs3 = carried(stored.obs3);
        r.stationHa = Written(stored.stationHa, 4);
        [[fallthrough]];
    default:
        r.obs1 = carried(stored.obs1);
        r.obs2 = carried(stored.obs2);
    }
    return r;
}

// A survey run with the boundary program in olza against the simulated instrument, sent to
// TENKEN through the send program's menus, the store deleted, recovered through the recovery
// program's menus: the conditions block byte for byte, each side as the file carries it.
TEST(RecoveryFileDay, SurveyedSidesSentAndRecoveredThroughTheMenus) {
    testkit::TempDevice device({.manual_clock = false});
    ASSERT_NO_FATAL_FAILURE(Prepare(device, "01-01=32\r\n01-02=33\r\n01-03=37\r\n"));
    for (auto [no, x, y] :
         {std::tuple{11, 0.0, 0.0}, std::tuple{12, kX12, kY12}, std::tuple{13, kX13, kY13}}) {
        const int record = JZaAppendNoName(no, u"");
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
    }
    const auto world = device.outside() / "bound.world";
    std::ofstream(world) << "station 0 0 " << kStationZ << ' ' << kInstrumentHeight << " 0\nnoise 0 0 0\n"
                         << "target 12 B12 " << kX12 << ' ' << kY12 << " 11 prism 0\n"
                         << "target 13 B13 " << kX13 << ' ' << kY13 << " 12.5 prism 0\naim 12\n";
    const std::filesystem::path shots = ShotFolder();
    for (const char* shot : {"survey-send-03-finished.png", "survey-again-finished.png"})
        std::filesystem::remove(shots / shot);

    const std::string script = kStartUp + Survey() + Send(kSendButton, "survey-send");
    const auto file = device.outside() / "survey.txt";
    std::ofstream(file) << script;
    const pid_t pid =
        testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--no-splash", "--device-root",
                                device.root().string(), "--world", world.string(), "--layout-strict",
                                "--script", file.string(), "--shot", (shots / "survey-end.png").string()},
                               device.outside() / "survey.log");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(testkit::wait_program_end(pid, std::chrono::minutes(5)), 0)
        << testkit::read_output(device.outside() / "survey.log");

    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 1);
    const Tree stored = ReadPart(1);
    ASSERT_EQ(stored.children.size(), 1u);
    ASSERT_EQ(stored.children[0].blocks.size(), 2u) << "two sides surveyed";

    EXPECT_GT(DeleteStoreFiles(device.root(), "INP"), 0);
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 0);

    constexpr FileKind kind{1005, 1, "境界点間観測", "tenken.34"};
    ASSERT_EQ(Played(device, "survey-again",
                     Recover(kind, false, "survey-again", "データ復旧を終了しました。") + kLeave),
              0)
        << testkit::read_output(device.outside() / "survey-again.log");
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 1);
    // The file pads the name to 12 characters, and the reader keeps a name as it stands.
    EXPECT_EQ(test::Info(1).name, u"SURVEY-A    ");
    EXPECT_EQ(test::Info(1).program, 32);
    const Tree rebuilt = ReadPart(1);
    ASSERT_EQ(rebuilt.blocks.size(), 1u);
    EXPECT_EQ(rebuilt.blocks[0], stored.blocks[0]) << "the conditions";
    ASSERT_EQ(rebuilt.children.size(), 1u);
    ASSERT_EQ(rebuilt.children[0].blocks.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        records::SideRecord was, is;
        ASSERT_EQ(stored.children[0].blocks[k].size(), sizeof was);
        std::memcpy(&was, stored.children[0].blocks[k].data(), sizeof was);
        std::memcpy(&is, rebuilt.children[0].blocks[k].data(), sizeof is);
        EXPECT_EQ(is.method, k == 0 ? records::kSideDirect : records::kSideTwoSides);
        const records::SideRecord expected = AsCarried(was);
        EXPECT_EQ(std::memcmp(&is, &expected, sizeof is), 0);
        EXPECT_EQ(is.obs1.sd1, expected.obs1.sd1);
        EXPECT_EQ(is.obs1.ha, expected.obs1.ha);
    }
}

// The hand-written files of the kinds no program of the suite writes yet: the lines of the
// reader tests, repeated so that the recovery runs for some seconds, each repeat with its own
// names and numbers.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

std::string ProfileFile() {
    std::string out;
    for (const char profile : {'A', 'B', 'C'}) {
        std::vector<std::string> l = {std::string("J00,1,LINE-") + profile, "J01,1,2,3,4,26/03/05",
                                      "J04,1,2,1,BM1,10.500,BM1,11.250", "J05,1,1", "J08,11,BM1,,1.234,,,"};
        for (int n = 1; n <= 30; ++n)
            l.push_back("J08,3,No." + std::to_string(n) + ",20.000,1.500,90.1530,88.3000,25.123,0.300,MEMO" +
                        std::to_string(n));
        for (const char* tail : {"J06,1,1", "J07,10,TP1,5.000,1.200,9,9", "J07,20,P1,,0.850,0.100,MEMO2",
                                 "J05,1,2", "J07,11,BM9,2.0,1.0,0,0", "J99,"})
            l.push_back(tail);
        out += Lines(l);
    }
    return out;
}

std::string SectionFile() {
    std::string out;
    for (int n = 1; n <= 20; ++n)
        out += Lines({"/HEAD,OUDAN", ",No." + std::to_string(n) + "+5.5,261214", "CL,12.000,0.000,0.500",
                      "/HEAD2", "L1,11.000,-2.5,0.300", "/OSET2", "CL,1.500", "/TAKIO",
                      "TP1,2,MEMO,1.600,0.300,90.1530,12.345,88.3000,1,1,1", "/LEBEL",
                      ",1,,1.2,0.1,5.0,1,0,0", "/POLL", "P,2,M2,0.8,3.5,0,1,2", "/END"});
    return out + Lines({"/OSET3", "BS,1.4,45.3000,20.000,89.5959", "/OSET1", "BM,0.9", "/EOP", "/EOF"});
}

std::string RtkFile() {
    std::string out =
        Lines({"GD,EARLY,ES,x,EA,x,x,x,x,KZ", "GA,x,20240301,0420-B,x,x,x,x,9", "GA2,2,3", "GA3,0,1",
               "GB,BR,BS,x,BAS,x,x,x,x,GZ", "GC1,x,x,x,x,7,BASESTATION-15C,1.5,x,x,C", "GC2,x,x,50.0,36.5",
               "GC3,35-39-29.1234,-139-45-12.345", "GD,ROVER,RSER,x,RANT,x,x,x,x,KZ", "GE,x,x,15,8",
               "GF,x,x,x,x,x,x,x,x,x,3"});
    for (int n = 0; n < 30; ++n) {
        // Halfway the rover takes its corrections from a second base station, number 48.
        if (n == 15)
            out += Lines({"GC1,x,x,x,x,48,BASESTATION-48,1.5,x,x,C", "GC2,x,x,50.0,36.5",
                          "GC3,35-39-30.0000,-139-45-12.345"});
        char gg1[96];
        std::snprintf(gg1, sizeof gg1, "GG1,%d,%d,P%d,10:%02d:00,10:%02d:30,0,12,1.6,x,x,x,x,x,2", 5 + n,
                      101 + n, 101 + n, n, n);
        out += Lines({gg1, "GG0,x,1,1", "GG2,x,x,x,36.6", "GG4,x,x,x,35-40-00.0,139-00-00.0,80.5",
                      "GG5,FIX,10.5", "GG7,0.01,1,2,3,4,5,6", "GG8,4", "GG9,7,3"});
    }
    return out;
}

struct HandFile {
    const char* label;
    FileKind kind;
    int readerKind;
    const char* midway; // shown by the recovery screen halfway through the file
    std::string (*bytes)();
};

class NoView : public FileView {
public:
    void ShowWork(int, const std::u16string&) override {}
    void ShowExtra(const std::u16string&) override {}
    void ShowError(const std::u16string& text) override {
        ADD_FAILURE() << "box shown";
        (void)text;
    }
};

// Each file listed, recovered through the menus and killed halfway through the file, then
// recovered again by a new olza (which makes nothing twice of what the killed run listed whole):
// the store then holds what the reader rebuilds from the same file in this process, each work
// record once (the reader's bytes are checked against the file by hand in the reader tests).
TEST(RecoveryFileDay, HandWrittenProfileSectionAndRtkFilesThroughTheMenusKilledAndRecoveredAgain) {
    const HandFile files[] = {
        {"prof", {1003, 1, "縦断観測", "line.59"}, 4, "LINE-B", ProfileFile},
        {"xsec", {1003, 0, "横断観測", "cross.57"}, 3, "205.5000", SectionFile},
        {"rtk", {1004, 1, "RTK観測", "rover.rtk"}, 6, "48", RtkFile},
    };
    for (const HandFile& f : files) {
        SCOPED_TRACE(f.label);
        testkit::TempDevice device({.manual_clock = false});
        ASSERT_NO_FATAL_FAILURE(Prepare(device, "01-01=304\r\n01-02=328\r\n"));
        std::ofstream(device.root() / "My Documents" / f.kind.fileName, std::ios::binary) << f.bytes();
        const std::filesystem::path shots = ShotFolder();
        const std::string prefix = f.label;
        std::filesystem::remove(shots / (prefix + "-killed-killed-here.png"));

        {
            const pid_t pid = StartOlza(device, prefix + "-killed",
                                        Recover(f.kind, true, prefix + "-killed", f.midway) +
                                            "wait-for never-shown 600000\n");
            ASSERT_GT(pid, 0);
            ASSERT_TRUE(testkit::kill_when_file_exists(pid, shots / (prefix + "-killed-killed-here.png"),
                                                       std::chrono::minutes(6)))
                << testkit::read_output(device.outside() / (prefix + "-killed.log"));
        }
        ASSERT_EQ(JDbInit(), 0);
        const int left = JDbPart0cnt();
        ASSERT_EQ(Played(device, prefix + "-again",
                         Recover(f.kind, false, prefix + "-again", "データ復旧を終了しました。", left > 0) +
                             kLeave),
                  0)
            << testkit::read_output(device.outside() / (prefix + "-again.log"));
        ASSERT_EQ(JDbInit(), 0);
        const int total = JDbPart0cnt();
        std::vector<Tree> menus;
        std::vector<test::PartInfo> infos;
        for (int part = 1; part <= total; ++part) {
            menus.push_back(ReadPart(part));
            infos.push_back(test::Info(part));
        }

        ASSERT_EQ(JDbReset(), 0);
        NoView view;
        RebuildRun run;
        auto reader = MakeFileRecovery(f.readerKind, view);
        ASSERT_TRUE(
            reader->Open(u"\\My Documents\\" +
                         std::u16string(f.kind.fileName, f.kind.fileName + std::strlen(f.kind.fileName))));
        RecoveryState state = RecoveryState::running;
        for (int step = 0; state == RecoveryState::running && step < 100000; ++step)
            state = reader->Step();
        ASSERT_EQ(state, RecoveryState::finished);
        ASSERT_TRUE(run.End(true));
        ASSERT_GT(JDbPart0cnt(), 0);
        ASSERT_EQ(static_cast<size_t>(JDbPart0cnt()), menus.size());
        for (int part = 1; part <= JDbPart0cnt(); ++part) {
            SCOPED_TRACE(part);
            const test::PartInfo info = test::Info(part);
            EXPECT_EQ(info.name, infos[static_cast<size_t>(part - 1)].name);
            EXPECT_EQ(info.program, infos[static_cast<size_t>(part - 1)].program);
            ExpectSame(menus[static_cast<size_t>(part - 1)], ReadPart(part));
        }
    }
}

} // namespace
} // namespace olza::restorer
