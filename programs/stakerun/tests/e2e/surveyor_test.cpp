// The stakeout inside the main program itself (build/bin/olza, played by scripts) with the
// simulated instrument in its world, as a surveyor meets it: 測設 from the program menu, the
// set-up with the backsight checked, the stakes registered, the first one shown as the world
// gives it, stake 3 started, 旋回 turning the telescope to it and the rod walked in to it (prisms
// 2.5 m, 0.25 m, 0.02 m and 0.004 m away), its point registered (the overwrite check on: the
// store asks before a number that holds a point is overwritten), 測設済; olza killed; then the work record
// opened again from the work-record tab, with the set-up, the stake list and the staked point as stored.

// The system's declaration of environ comes before the one spawn_program.h makes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/files/registry.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace olza::stakerun {
namespace {

struct Mark {
    int no;
    double x, y, z;
};

// The station, instrument 1.5 m above it, the circle reading 0 due north; the backsight 2 due
// north, stake 3 due east; the others around, all nearer than the backsight.
constexpr Mark kMarks[] = {{1, 1000, 2000, 50}, {2, 1100, 2000, 51.2}, {3, 1000, 2080, 50.5},
                           {4, 1040, 2030, 50}, {5, 960, 1970, 49},    {6, 1050, 1950, 50.2},
                           {7, 1020, 2020, 50}, {8, 980, 2040, 50.1},  {9, 1030, 2010, 50.3}};

// The instrument's first screens, then the program menu of one page with 測設 first.
constexpr const char* kStartUp = "wait-for コンペンセータ：範囲内 60000\n"
                                 "tap-id 1\n"
                                 "wait-for 距離補正設定 60000\n"
                                 "key ESC\n"
                                 "wait-for-id 1003 30000\n";

// The status bar's REC key: a measurement for the screen shown.
constexpr const char* kRec = "tap 387 611\n";

std::filesystem::path ShotFolder() {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return dir;
    return std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots";
}

pid_t Start(const testkit::TempDevice& device, const std::string& name, const std::string& script) {
    const auto file = device.outside() / (name + ".txt");
    std::ofstream(file) << script;
    return testkit::spawn_program(
        {testkit::bin_dir() + "/olza", "--headless", "--device-root", device.root().string(), "--world",
         (device.outside() / "site.world").string(), "--layout-strict", "--script", file.string(), "--shot",
         (ShotFolder() / ("stakerun_e2e_" + name + "_end.png")).string(), "--no-splash"},
        device.outside() / (name + ".log"));
}

void WriteSite(const testkit::TempDevice& device) {
    std::filesystem::create_directories(device.root() / "Disk/olzadata");
    std::ofstream(device.root() / "Disk/olzadata/olza.ini", std::ios::binary)
        << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=112\r\n";
    std::ofstream world(device.outside() / "site.world");
    world << "station 1000 2000 50 1.5 0\nnoise 0 0 0\n"
          << "target 1 B 1100 2000 51.2 prism 0\n"
          << "target 2 T3 1000 2080 50.5 prism 0\n"
          << "aim 1\n";
    JKJknInit();
    SetIntJkn(u"ZhyChk", 1); // the overwrite check on: the store asks before a point is overwritten
    ASSERT_EQ(JZaInit(), 0);
    for (const Mark& m : kMarks) {
        const int r =
            JZaAppendNoName(m.no, (u"S" + std::u16string(1, static_cast<char16_t>(u'0' + m.no))).c_str());
        ASSERT_GE(r, 0);
        ASSERT_EQ(JZaPutXY(r, m.x, m.y), 0);
        ASSERT_EQ(JZaPutZ(r, m.z), 0);
    }
}

// The rod on its walk in to stake 3 (1000, 2080, 50.5): d metres off it, north-east.
struct Rod {
    double x, y, z;
};
Rod RodAt(double d) {
    return {1000 + d / std::sqrt(2.0), 2080 + d / std::sqrt(2.0), 50.5};
}
// What the instrument (centre 1.5 m above the station, no noise) reads to the rod: slope
// distance, horizontal angle and zenith angle in degrees (north is the circle's zero).
void Readings(const Rod& r, double* sd, double* ha, double* za) {
    const double dx = r.x - 1000, dy = r.y - 2000, dz = r.z - 51.5;
    const double hd = std::hypot(dx, dy);
    *sd = std::hypot(hd, dz);
    *ha = std::atan2(dy, dx) * 180 / 3.14159265358979323846;
    *za = std::atan2(hd, dz) * 180 / 3.14159265358979323846;
}
std::string Place(double d) {
    char line[96];
    const Rod r = RodAt(d);
    std::snprintf(line, sizeof line, "sim place 2 %.6f %.6f %.3f\nsim aim 2\n", r.x, r.y, r.z);
    return line;
}
std::string SlopeShown(double d) {
    double sd = 0, ha = 0, za = 0;
    Readings(RodAt(d), &sd, &ha, &za);
    char line[64];
    std::snprintf(line, sizeof line, "wait-for SD:%8.3fm 20000\n", sd);
    return line;
}
// ddd.mmss of degrees, to the second.
double Dms(double degrees) {
    const long s = std::lround(degrees * 3600);
    return s / 3600 + (s / 60 % 60) / 100.0 + (s % 60) / 10000.0;
}

std::vector<int> StoredList() {
    std::vector<int> out;
    for (const records::StakeRecord& r : stake::StakeStateOf().list)
        out.push_back(r.pointNo);
    return out;
}

TEST(StakeSurveyor, SetUpRegisterStakeOutKillAndReopen) {
    testkit::TempDevice device({.manual_clock = false});
    ASSERT_NO_FATAL_FAILURE(WriteSite(device));
    // The stakeout conditions: accepted within 1 cm.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\stakeprefs", 0, nullptr, 0, 0, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    const DWORD centimetre = 1;
    RegSetValueEx(key, u"Cond5", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&centimetre), sizeof centimetre);
    RegCloseKey(key);
    const std::filesystem::path started = ShotFolder() / "stakerun_e2e_07_done.png";
    std::filesystem::remove(started);

    // The day: set-up, 0-set on the backsight, its check by the measure key, 点登録 1 to 8, 次へ>,
    // point 3 as the world has it and started: 旋回 turns the telescope to the rod held on the line
    // 2.5 m beyond the stake, REC (once the turn's wait screen has closed) opens the guidance, the rod walks
    // in (each step shown by the rings' scale, the last by its distance), 測設済 (tapped where it is: the
    // status bar has controls of the same ids). The script then waits to be killed.
    const std::string day =
        std::string(kStartUp) +
        "tap-id 1003\n"
        "wait-for パート名 30000\n"
        "tap-id 1007\n"
        "type STAKE\n"
        "tap-id 1008\n"
        "type 1.5\n"
        "expect-text 1008 1.5\n"
        "tap-id 1009\ntype 1\n"
        "tap-id 1011\ntype 2\n"
        "tap-id 1007\n"
        "shot stakerun_e2e_01_setup.png\n"
        "tap-id 1004\n"
        "wait-for 確認 10000\n"
        "tap-id 1007\n"
        "wait-for HA:  0-00-00 10000\n"
        "tap 315 611\n"
        "wait-for 後視点間検査 30000\n"
        "shot stakerun_e2e_02_backsight_check.png\n"
        "tap-id 1006\n"
        "wait-for-id 1002 10000\n"
        "tap-id 1002\n"
        "wait-for 測設点登録 10000\n"
        "tap-id 1017\ntype 1\n"
        "tap-id 1018\ntype 8\n"
        "tap-id 1021\n"
        // The screen sizes the name column to its header "    名称    ",
        // narrower than a name of the coordinate list, which shows it whole.
        "allow-cut list 1025 column \"    名称    \"\n"
        "shot stakerun_e2e_03_register.png\n"
        "tap-ok\n"
        "wait-for 次へ> 10000\n"
        "tap-id 1006\n"
        "wait-for 測設開始 10000\n"
        // VIDEO first thing after the start: the backsight's pin and the
        // stakes' pins handed over as the screen opened, with 表示 and PG.
        "tap-text VIDEO\n"
        "wait-for-id 1141 10000\n"
        "wait-for-id 1171 10000\n"
        "wait-picture 112 100 368 292 10000\n"
        "shot stakerun_e2e_03_video.png\n"
        "tap-id 1136\n"
        "wait-gone-id 1136 10000\n"
        "expect-text 1031 2\n"
        "tap-id 1031\n"
        "type 3\n"
        "expect-text 1031 3\n"
        "tap-id 1030\n"
        "expect-text 1027 90.0000\n"
        "expect-text 1028   80.000\n"
        "expect-text 1029    0.500\n"
        "shot stakerun_e2e_04_select.png\n"
        "tap-id 1035\n"
        "wait-for 測設中 10000\n"
        // The rod on the line 2.5 m beyond the stake: after 旋回 the telescope
        // sees it. REC is dropped while the turn's wait screen is up (the
        // circle shows 90-00-00 before the instrument has settled).
        "sim place 2 1000 2082.5 50.5\n"
        "tap-id 1003\n"
        "wait-for HA: 90-00-00 30000\n"
        "shot stakerun_e2e_05_turned.png\n"
        "wait-gone 機器を旋回中... 30000\n" +
        kRec +
        "wait-for ○1m 30000\n"
        "shot stakerun_e2e_05_guide_2m5.png\n" +
        Place(0.25) + kRec + "wait-for ○10cm 30000\n" + Place(0.02) + kRec + "wait-for ○1cm 30000\n" +
        Place(0.004) + kRec + SlopeShown(0.004) +
        "shot stakerun_e2e_06_guide_4mm.png\n"
        // 座標登録 of the rod's point: the number offered is 1, the station
        // itself. 登録: the store asks once before overwriting it; いいえ keeps
        // the station and the screen (which says so), and the point goes
        // under 20 instead.
        "tap-id 1002\n"
        "key ENTER\n" // the menu's first item, highlighted as it opens
        "wait-for 座標登録 10000\n"
        "expect-text 1079 1\n"
        "tap-id 1\n"
        "wait-for 座標が既に存在します。\\n上書きしますか？ 10000\n"
        "shot stakerun_e2e_06_overwrite_asked.png\n"
        "tap-id 2\n"
        "wait-gone 座標が既に存在します。\\n上書きしますか？ 10000\n"
        "wait-for 点番号 1 は登録しませんでした。\\n登録済みの座標はそのままです。 10000\n"
        "shot stakerun_e2e_06_not_stored.png\n"
        "tap-id 1006\n"
        "wait-gone 点番号 1 は登録しませんでした。\\n登録済みの座標はそのままです。 10000\n"
        "wait-for 座標登録 10000\n"
        // The box hands the focus back to the number, its text selected.
        "type 20\n"
        "expect-text 1079 20\n"
        "shot stakerun_e2e_06_register_20.png\n"
        "tap-id 1\n"
        "wait-gone 座標登録 10000\n"
        "tap-text 測設済\n"
        "wait-for 測設開始 10000\n"
        "expect-text 1031 4\n"
        "shot stakerun_e2e_07_done.png\n"
        "wait-for never-shown 600000\n";
    const pid_t pid = Start(device, "day", day);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(testkit::kill_when_file_exists(pid, started, std::chrono::minutes(4)))
        << testkit::read_output(device.outside() / "day.log");

    // What the killed run left in the store.
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 1);
    int part = 0;
    ASSERT_EQ(JDbPart0first(&part, 112), 0);
    stake::StakeStateOf().onVersionError = [](HWND) {};
    ASSERT_EQ(stake::StakeLoadWork(112, u"測設", part), 0);
    EXPECT_EQ(stake::StakeStateOf().entry.name, u"STAKE");
    EXPECT_EQ(stake::StakeStateOf().setup.instrumentHeight, 1.5);
    EXPECT_EQ(stake::StakeStateOf().setup.instrumentPoint, 1);
    EXPECT_EQ(stake::StakeStateOf().setup.backsightPoint, 2);
    EXPECT_EQ(StoredList(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    // 測設済 stored the last measurement, the rod 4 mm off, as the world gives it.
    double sd = 0, ha = 0, za = 0;
    Readings(RodAt(0.004), &sd, &ha, &za);
    records::StakeRecord staked;
    ASSERT_EQ(stake::StakeGetRecord(1, &staked), 0);
    EXPECT_EQ(staked.pointNo, 3);
    EXPECT_EQ(staked.done, 1);
    EXPECT_NEAR(staked.slope, sd, 0.001);
    EXPECT_NEAR(staked.horizontal, Dms(ha), 0.00011) << "to 1\"";
    EXPECT_NEAR(staked.vertical, Dms(za), 0.00011);
    EXPECT_NEAR(std::hypot(staked.longitudinal, staked.lateral), 0.004, 0.0015);
    // 座標登録: the station kept where it was, the rod's point stored under 20.
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(JZaSearchNo(1), &x, &y), 0);
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 2000);
    ASSERT_GE(JZaSearchNo(20), 0);
    ASSERT_EQ(JZaGetXY(JZaSearchNo(20), &x, &y), 0);
    EXPECT_NEAR(x, RodAt(0.004).x, 0.0015);
    EXPECT_NEAR(y, RodAt(0.004).y, 0.0015);

    // Opened again from the work-record tab: the set-up as stored, the list from it.
    const std::string again = std::string(kStartUp) + "tap-tab 59648 2\n"
                                                      "wait-for-id 1037\n"
                                                      "tap-row 1037 1\n"
                                                      "tap-id 1041\n"
                                                      "wait-for パート名 30000\n"
                                                      "expect-text 1007 STAKE\n"
                                                      "expect-text 1008 1.500\n"
                                                      "expect-text 1009 1\n"
                                                      "expect-text 1011 2\n"
                                                      "shot stakerun_e2e_06_reopened.png\n"
                                                      "tap-id 1006\n"
                                                      "wait-for 測設開始 10000\n"
                                                      "expect-text 1031 2\n"
                                                      "tap-id 1002\n"
                                                      "wait-for-id 1037 30000\n";
    const pid_t second = Start(device, "again", again);
    ASSERT_GT(second, 0);
    ASSERT_EQ(testkit::wait_program_end(second, std::chrono::seconds(240)), 0)
        << testkit::read_output(device.outside() / "again.log");
    ASSERT_EQ(JDbInit(), 0);
    EXPECT_EQ(JDbPart0cnt(), 1);
    ASSERT_EQ(stake::StakeLoadWork(112, u"測設", part), 0);
    EXPECT_EQ(StoredList(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(stake::StakeGetRecord(1, &staked), 0);
    EXPECT_EQ(staked.done, 1) << "3 still staked after the restart";
    EXPECT_NEAR(staked.slope, sd, 0.001);
}

} // namespace
} // namespace olza::stakerun
