// A surveyor's second day on one device, every party a process of its own: the real olza, headless
// and played by scripts, against the simulator program (olza-tssim) and the office computer
// (olza-pcpeer) on a serial line. The points come from the computer (座標受信, SIMA); 座標点検計測
// checks three of them and registers what it measured; the TS tab stores a point under a number
// the list holds; 定点観測 observes two, killed after the first and resumed, and registers them;
// 交点計算 stores two crossings; 座標管理 copies and moves points onto numbers the list holds, in
// both modes; the list goes back to the computer (座標送信) and is looked at. Every number is typed
// and stored at once, the list already holding it, and olza is killed (SIGKILL) once each step
// says it is done: the list read from the disk then holds every point to the millimetre, one
// record a number; the computer ends with exactly what the device holds. The site lies far off
// the origin and the backsight off north. Screenshots in the build's screenshots/second_day/.

#include "utilities/filexfer/tests/e2e/scripted_utility.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/tests/records_per_number.h"
#include "outside/linkhost/tests/sim_process.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/script_lines.h"
#include "shell/tests/e2e/held_list.h"
#include "shell/tests/e2e/scripted_olza.h"
#include "sim/pcpeer/tests/peer_process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <string>

namespace olza::shell::test {
namespace {

namespace fs = std::filesystem;
using filexfer::k3D;
using filexfer::kSima;
using pcpeer::test::PeerProcess;
using testkit::script::choose;
using testkit::script::field;

constexpr double kRho = 180.0 / std::numbers::pi;

// A point of the list: name and coordinates (no Z where it has none).
struct Pt {
    std::string name;
    double x, y;
    std::optional<double> z;
};
using List = std::map<int, Pt>;

// The station K1 (the instrument 1.5 m above it), the backsight K2 at a bearing of 142°48'22"
// (its prism 1.3 m above the mark), the surface points 3 to 5 the check measures, the prisms on
// the marks 6 and 7 (1.3 m above them) and the prism 8 the TS tab measures.
constexpr double kX1 = 35210.0, kY1 = -18420.0, kZ1 = 42.0, kIh = 1.5, kTh = 1.3;
// The azimuth at which the circle reads 0 as the day starts: each program orients it itself.
constexpr double kCircleZero = 30.0;
constexpr Pt kK2{"K2", 35114.2, -18347.3, 41.8};
struct Target {
    int no;
    double x, y, z;
    bool prism;
};
constexpr Target kTargets[] = {
    {2, 35114.2, -18347.3, 41.8 + kTh, true}, {3, 35262.4, -18391.7, 42.6, false},
    {4, 35231.5, -18478.2, 41.9, false},      {5, 35177.8, -18455.0, 43.3, false},
    {6, 35280.0, -18440.0, 42.2 + kTh, true}, {7, 35190.0, -18360.0, 41.7 + kTh, true},
    {8, 35250.0, -18380.0, 41.5, true},
};

const Target& TargetOf(int no) {
    for (const Target& t : kTargets)
        if (t.no == no)
            return t;
    return kTargets[0];
}

// What the computer sends: the marks, the check points listed 25 mm beyond where they stand (on
// the line of sight, so that the narrow beam still finds them), the fixed points and 8 a few
// centimetres off, and the points the day calculates, copies and moves onto.
List Known() {
    List l;
    l[1] = {"K1", kX1, kY1, kZ1};
    l[2] = kK2;
    for (int no : {3, 4, 5}) {
        const Target& t = TargetOf(no);
        const double d = std::hypot(t.x - kX1, t.y - kY1), k = 0.025 / d;
        l[no] = {"C" + std::to_string(no), t.x + (t.x - kX1) * k, t.y + (t.y - kY1) * k, t.z};
    }
    l[6] = {"F6", 35280.021, -18440.013, 42.188};
    l[7] = {"F7", 35189.984, -18360.027, 41.716};
    l[8] = {"T8", 35250.04, -18379.95, 41.47};
    l[11] = {"P11", 35100.0, -18500.0, 40.0};
    l[12] = {"P12", 35300.0, -18300.0, 40.5};
    l[21] = {"S21", 35221.125, -18411.875, 42.125};
    l[22] = {"S22", 35222.25, -18412.75, 42.25};
    l[23] = {"S23", 35223.375, -18413.625, std::nullopt};
    l[31] = {"M31", 35231.5, -18431.5, 43.5};
    l[32] = {"M32", 35232.25, -18432.25, 43.25};
    l[901] = {"OLD901", 35901.0, -18901.0, 49.01};
    l[902] = {"OLD902", 35902.0, -18902.0, 49.02};
    l[905] = {"OLD905", 35905.0, -18905.0, 49.05};
    l[906] = {"OLD906", 35906.0, -18906.0, 49.06};
    return l;
}

std::string Fixed3(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

fs::path WriteKnown(const testkit::TempDevice& device) {
    const fs::path file = device.outside() / "known.sim";
    std::ofstream out(file, std::ios::binary);
    out << "G00,01,DAY2,\r\nA00,\r\n";
    for (const auto& [no, p] : Known()) {
        char line[128];
        std::snprintf(line, sizeof line, "A01,%5d,%s,%s,%s,%s,\r\n", no, p.name.c_str(), Fixed3(p.x).c_str(),
                      Fixed3(p.y).c_str(), p.z ? Fixed3(*p.z).c_str() : "");
        out << line;
    }
    out << "A99,\r\nG99,\r\n";
    return file;
}

fs::path WriteWorld(const testkit::TempDevice& device) {
    const fs::path world = device.outside() / "second-day.world";
    std::ofstream out(world);
    out.precision(17);
    out << "station " << kX1 << ' ' << kY1 << ' ' << kZ1 << ' ' << kIh << ' ' << kCircleZero
        << "\nnoise 0 0 0\n";
    for (const Target& t : kTargets)
        out << "target " << t.no << " W" << t.no << ' ' << t.x << ' ' << t.y << ' ' << t.z
            << (t.prism ? " prism 0\n" : " surface\n");
    out << "aim 2\n";
    return world;
}

// The program menu of one page: 座標点検計測, 定点観測, 交点計算.
void WriteMenu(const testkit::TempDevice& device) {
    fs::create_directories(device.root() / "Disk/olzadata");
    std::ofstream(device.root() / "Disk/olzadata/olza.ini", std::ios::binary)
        << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=35\r\n01-02=360\r\n01-03=104\r\n";
}

double Azimuth(double x, double y) {
    return std::atan2(y - kY1, x - kX1) * kRho;
}

// The two crossings of circles of radius ra about a and rb about b, the first on the right of
// a -> b (X north, Y east).
std::pair<Pt, Pt> Crossings(const Pt& a, double ra, const Pt& b, double rb) {
    const double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
    const double along = (d * d + ra * ra - rb * rb) / (2 * d), across = std::sqrt(ra * ra - along * along);
    const double fx = a.x + along * dx / d, fy = a.y + along * dy / d;
    return {{"", fx - across * dy / d, fy + across * dx / d, std::nullopt},
            {"", fx + across * dy / d, fy - across * dx / d, std::nullopt}};
}

// The list read from the disk is `want`, to the millimetre, one record a number.
void ExpectList(const testkit::TempDevice& device, const List& want) {
    ASSERT_NO_FATAL_FAILURE(LoadList(device));
    std::map<int, int> once;
    for (const auto& [no, p] : want)
        once[no] = 1;
    EXPECT_EQ(pointstore::test::records_per_number(), once);
    const std::map<int, Held> held = DeviceList();
    for (const auto& [no, p] : want) {
        SCOPED_TRACE(no);
        ASSERT_EQ(held.count(no), 1u);
        ExpectSamePoint(held.at(no), {p.name, p.x, p.y, p.z.value_or(0), p.z.has_value()}, 0.0015);
    }
}

// --- The day's steps, each a run of olza killed once its last shot is saved. ---

// The list from the computer over COM2 in SIMA, 3D; killed at "座標受信を終了しました。".
std::string Receive() {
    return filexfer::scripted::StartUp() + filexfer::scripted::UtilityPage() +
           filexfer::scripted::Transfer(false, kSima, k3D, "", "01-receive") +
           "wait-for 座標受信を終了しました。 120000\nshot 01-received.png\n";
}

// 座標点検計測: a work record, station 1 and backsight 2 typed, the circle zeroed on the backsight,
// the check points 3 to 5 registered by number, the automatic run to its end, then 座標登録;
// killed once the list is updated.
std::string Check() {
    return filexfer::scripted::StartUp() + "tap-id 1003\nwait-for-id 1009 30000\n" + field(1007, "CHECK") +
           // The set-up opens with the focus in the instrument height, its text selected.
           "tap-id 1009\nwait-for-id 1013 30000\n" + testkit::script::typed_over(1013, "1.5") +
           field(1014, "1") + field(1016, "2") +
           "tap-id 1013\nexpect-text 1015 K1\nexpect-text 1017 K2\n"
           "sim aim 2\ntap-id 1004\nwait-for-id 1007 10000\ntap-id 1007\nwait-for HA:  0-00-00 30000\n"
           "shot 02-check-setup.png\ntap-id 1006\nwait-for 点検点登録 10000\n" +
           field(1020, "3") + field(1021, "5") +
           "tap-id 1023\nshot 02-check-points.png\ntap-ok\nwait-for-id 1029 30000\n"
           "tap-id 1006\nwait-for 計測完了：  3/  3点 240000\nshot 02-check-measured.png\n"
           "tap-id 1001\nwait-for-id 1012 30000\ntap-id 1012\nwait-for-id 1007 10000\ntap-id 1007\n"
           "wait-for 座標データ更新中... 30000\nwait-gone 座標データ更新中... 60000\nwait-for-id 1012 10000\n"
           "shot 02-check-stored.png\n";
}

// The entry screen's point typed, sighted and observed on both faces, its counter then `counter`.
std::string Observe(int no, const std::string& counter) {
    return field(1078, std::to_string(no)) + "sim aim " + std::to_string(no) +
           "\ntap-id 1009\nwait-enabled はい 30000\ntap-text はい\nwait-for " + counter +
           " 60000\nwait-gone 機器を旋回中... 60000\n";
}

// 定点観測, 基準座標観測: station 1, backsight 2 (the circle set to its azimuth, which the strip
// shows once done) on both faces and the check, point 6 observed; killed there.
std::string FixedFirst() {
    return filexfer::scripted::StartUp() +
           "tap-id 1004\nwait-for-id 1007 30000\ntap-id 1007\nwait-for-id 1048 30000\n" + field(1048, "1.5") +
           field(1049, "1") + "shot 04-fixed-station.png\ntap-id 1005\nwait-for-id 1086 30000\n" +
           // The backsight opens with the focus in the target height, its text selected.
           testkit::script::typed_over(1044, "1.3") + field(1078, "2") +
           "sim aim 2\ntap-id 1003\nwait-for-id 1015 10000\ntap-id 1015\nwait-gone-id 1015 10000\n"
           "wait-for HA:" +
           strip_angle(Azimuth(kK2.x, kK2.y)) +
           " 10000\ntap-id 1009\nwait-for 反側 30000\nwait-for-id 1097 10000\ntap-text "
           "はい\n"
           "wait-for 後視点間検査 60000\nwait-gone 機器を旋回中... 60000\nshot 04-fixed-check.png\ntap-text "
           "OK\n"
           "wait-for-id 1087 30000\n" +
           Observe(6, "[  2/  1]") + "shot 04-fixed-point6.png\n";
}

// The work record taken up again from the work-record tab (its second row): station, backsight
// and check again, 検索 → 新規観測点へ, point 7, 終了; then 観測座標登録 of that work record, killed
// at "登録が完了しました。".
std::string FixedAgain() {
    return filexfer::scripted::StartUp() +
           "tap-tab 59648 2\nwait-for-id 1041 10000\ntap-row 1037 2\ntap-id 1041\nwait-for-id 1049 30000\n"
           "shot 05-fixed-reopened.png\ntap-id 1005\nwait-for-id 1086 30000\ntap-id 1005\nwait-for 反側 "
           "30000\n"
           "tap-id 1005\nwait-for 後視点間検査 60000\ntap-text OK\nwait-for-id 1087 30000\ntap-id 1000\n"
           "wait-for P1→ 10000\ntap-id 1003\nwait-for-id 1102 10000\ntap-id 1102\nwait-gone-id 1102 10000\n" +
           Observe(7, "[  3/  2]") +
           "shot 05-fixed-point7.png\ntap-id 1001\nwait-gone-id 1087 10000\nwait-for-id 1041 10000\n"
           "tap-tab 59648 1\nwait-for-id 1004 10000\ntap-id 1004\nwait-for-id 1012 30000\ntap-id 1012\n"
           "wait-for-id 1103 30000\ntap-row 1103 1\nshot 05-fixed-choose.png\ntap-ok\nwait-for-id 1097 "
           "10000\n"
           "tap-text はい\nwait-for 登録が完了しました。 60000\nshot 05-fixed-registered.png\n";
}

constexpr double kRadius1 = 80.0, kRadius2 = 70.0;

// 交点計算: a work record, ２円交点 about 1 and 2, the crossings stored on 11 and 12 (which the list
// holds) with the caption's OK; killed once the entry counter moves on.
std::string Cross() {
    return filexfer::scripted::StartUp() + "tap-id 1005\nwait-for パート名 30000\n" + field(1007, "CROSS") +
           "tap-id 1009\nwait-for ２円交点 30000\n" + field(1019, "1") + field(1021, "2") +
           field(1025, "80") + field(1032, "70") + "tap-id 1006\nwait-for-id 1038 30000\n" +
           field(1038, "11") + field(1039, "X11") + field(1040, "12") + field(1041, "X12") +
           "shot 06-cross-result.png\ntap-ok\nwait-for [  2/  1] 30000\nshot 06-cross-stored.png\n";
}

// 座標複写 (copy) or 座標移動 (move) of first..last onto `to` in the mode (0 前優先, 1 後優先) from the
// utility page; killed at its end box.
std::string Shift(bool copy, int first, int last, int to, int mode, const std::string& prefix) {
    const int row = copy ? filexfer::scripted::kCopyRow : filexfer::scripted::kMoveRow;
    const int base = copy ? IDC_COPY_FIRST : IDC_MOVE_FIRST;
    const std::string verb = copy ? "複写" : "移動";
    return filexfer::scripted::StartUp() + filexfer::scripted::UtilityPage() + "tap-row 1019 " +
           std::to_string(row) + "\nwait-for-id " + std::to_string(base) + " 30000\n" +
           field(base, std::to_string(first)) + field(base + 1, std::to_string(last)) +
           field(base + 2, std::to_string(to)) + choose(base + 3, mode, mode == 0 ? "前優先" : "後優先") +
           "shot " + prefix + "-form.png\ntap-id " + std::to_string(base + 5) +
           "\nwait-for-id 1007 30000\ntap-id 1007\nwait-for 座標" + verb + "を終了しました。 60000\nshot " +
           prefix + "-done.png\n";
}

// The TS tab: 器設 → 既知点設置 with the station by 参照 of 1, the backsight by 参照 of 2 and the
// circle set on it (the instrument takes the new reading half a second later: the strip reading
// the backsight's azimuth says it has, the circle having read 0 there); XYZ, the point to store set to
// 8 (which the list holds, its name shown) with no target height, prism 8 measured and stored with
// REC; killed once the tab offers the next number and name.
std::string TsTab() {
    const Target& t8 = TargetOf(8);
    char distance[32];
    std::snprintf(distance, sizeof distance, "SD:%8.3fm",
                  std::hypot(std::hypot(t8.x - kX1, t8.y - kY1), t8.z - (kZ1 + kIh)));
    return filexfer::scripted::StartUp() +
           "tap-tab 59648 4\nwait-for-id 1049 10000\nsim aim 2\n"
           "tap-id 1049\nwait-for-id 1085 10000\ntap-id 1085\nwait-for-id 1090 10000\n" +
           // The station page opens with the focus in the instrument height, its text selected.
           testkit::script::typed_over(1090, "1.5") + "tap-id 1050\nwait-for-id 1105 10000\n" +
           field(1105, "1") +
           "key ENTER\nwait-for K1 10000\ntap-id 1\nwait-gone-id 1105 10000\nshot 03-ts-station.png\n"
           "tap-id 1052\nwait-for 座標指示 10000\ntap-id 1053\ntap-id 1050\nwait-for-id 1105 10000\n" +
           field(1105, "2") +
           "key ENTER\nwait-for K2 10000\ntap-id 1\nwait-gone-id 1105 10000\nshot 03-ts-backsight.png\n"
           "tap-id 1052\nwait-for HA:" +
           strip_angle(Azimuth(kK2.x, kK2.y)) + " 30000\ntap-id 1048\ntap-id 1078\nwait-for-id 1105 10000\n" +
           // The point screen opens with the focus in its number, the 1 it shows selected.
           testkit::script::typed_over(1105, "8") +
           "key ENTER\nwait-for T8 10000\nshot 03-ts-point.png\ntap-id 1\nwait-gone-id 1105 10000\n" +
           "sim aim 8\nwait-for HA:" + strip_angle(Azimuth(t8.x, t8.y)) + " 30000\ntap 306 611\nwait-for " +
           distance +
           " 30000\nshot 03-ts-measured.png\ntap 386 611\n"
           "wait-for (    9:T9              )\\n目標高: 0.000 30000\nshot 03-ts-stored.png\n";
}

// The list to the computer over COM2 in SIMA, 3D; then 座標リスト表示 of every point (its question
// answered), its first page and its last; killed there.
std::string SendAndList(size_t points) {
    return filexfer::scripted::StartUp() + filexfer::scripted::UtilityPage() +
           filexfer::scripted::Transfer(true, kSima, k3D, "", "11-send") +
           "wait-for 座標送信を終了しました。 120000\nshot 11-sent.png\ntap-id 1006\n"
           "wait-gone 座標送信を終了しました。 10000\nkey ESC\nwait-gone 送信開始 10000\ntap-row 1019 " +
           std::to_string(filexfer::scripted::kListRow) + "\nwait-for 座標リスト表示  全" +
           std::to_string(points) + "点 30000\nshot 11-list.png\ntap-id " + std::to_string(IDC_LIST_ALL) +
           "\ntap-id " + std::to_string(IDC_LIST_SHOW) + "\nwait-for-id 1007 10000\ntap-id 1007\nwait-rows " +
           std::to_string(IDC_VIEW_LINES) + " " + std::to_string(points) +
           "\nshot 11-list-shown.png\nkey END\nshot 11-list-end.png\n";
}

TEST(SecondDay, EveryStepKilledAtItsEndKeepsTheListWholeAndTheComputerEqual) {
    testkit::TempDevice device({.manual_clock = false});
    WriteMenu(device);
    const fs::path world = WriteWorld(device);
    const fs::path known = WriteKnown(device);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim has no control connection";
    // Each run is killed while its last shot's screen still shows.
    const auto killed = [&](const std::string& script, const std::string& mark) {
        return run_killed_olza(device, sim, script + "wait-for never-shown 600000\n", mark);
    };
    List want = Known();

    // 1. The points from the computer.
    {
        PeerProcess computer({"--protocol", "sima", "--send", known.string()},
                             device.outside() / "receive.log");
        const std::string pty = computer.Pty();
        ASSERT_FALSE(pty.empty()) << computer.Log();
        filexfer::scripted::Connect(device, pty);
        ASSERT_EQ(killed(Receive(), "01-received.png"), "");
        EXPECT_EQ(computer.Status(), 0) << computer.Log();
    }
    ASSERT_NO_FATAL_FAILURE(ExpectList(device, want));

    // 2. 座標点検計測: the three check points registered where they stand.
    ASSERT_EQ(killed(Check(), "02-check-stored.png"), "");
    for (int no : {3, 4, 5}) {
        const Target& t = TargetOf(no);
        want[no] = {want[no].name, t.x, t.y, t.z};
    }
    ASSERT_NO_FATAL_FAILURE(ExpectList(device, want));

    // 3. The TS tab: prism 8 stored over 8 (the circle as the check left it, zero on the backsight).
    ASSERT_EQ(killed(TsTab(), "03-ts-stored.png"), "");
    const Target& t8 = TargetOf(8);
    want[8] = {want[8].name, t8.x, t8.y, t8.z};
    ASSERT_NO_FATAL_FAILURE(ExpectList(device, want));

    // 4. 定点観測, killed after point 6; 5. resumed, point 7, both registered as their marks.
    ASSERT_EQ(killed(FixedFirst(), "04-fixed-point6.png"), "");
    ASSERT_NO_FATAL_FAILURE(ExpectList(device, want));
    ASSERT_EQ(killed(FixedAgain(), "05-fixed-registered.png"), "");
    for (int no : {6, 7}) {
        const Target& t = TargetOf(no);
        want[no] = {want[no].name, t.x, t.y, t.z - kTh};
    }
    ASSERT_NO_FATAL_FAILURE(ExpectList(device, want));

    // 6. 交点計算: the crossings on 11 and 12; a crossing has no height, so each keeps the one the
    // list held.
    ASSERT_EQ(killed(Cross(), "06-cross-stored.png"), "");
    const auto [right, left] = Crossings(want[1], kRadius1, want[2], kRadius2);
    want[11] = {"X11", right.x, right.y, want[11].z};
    want[12] = {"X12", left.x, left.y, want[12].z};
    ASSERT_NO_FATAL_FAILURE(ExpectList(device, want));

    // 7. 後優先 copy of 21 onto 901; 8. 前優先 copy of 22 and 23 from 902, which is held: onto 903, 904.
    ASSERT_EQ(killed(Shift(true, 21, 21, 901, 1, "07-copy-replace"), "07-copy-replace-done.png"), "");
    want[901] = want[21];
    ASSERT_NO_FATAL_FAILURE(ExpectList(device, want));
    ASSERT_EQ(killed(Shift(true, 22, 23, 902, 0, "08-copy-next"), "08-copy-next-done.png"), "");
    want[903] = want[22];
    want[904] = want[23];
    ASSERT_NO_FATAL_FAILURE(ExpectList(device, want));

    // 9. 後優先 move of 31 onto 905; 10. 前優先 move of 32 onto 906, which is held: onto 907.
    ASSERT_EQ(killed(Shift(false, 31, 31, 905, 1, "09-move-replace"), "09-move-replace-done.png"), "");
    want[905] = want[31];
    want.erase(31);
    ASSERT_NO_FATAL_FAILURE(ExpectList(device, want));
    ASSERT_EQ(killed(Shift(false, 32, 32, 906, 0, "10-move-next"), "10-move-next-done.png"), "");
    want[907] = want[32];
    want.erase(32);
    ASSERT_NO_FATAL_FAILURE(ExpectList(device, want));

    // 11. The list to the computer, then looked at.
    const fs::path sent = device.outside() / "sent.sim";
    {
        PeerProcess computer({"--protocol", "sima", "--out", sent.string()}, device.outside() / "send.log",
                             900);
        const std::string pty = computer.Pty();
        ASSERT_FALSE(pty.empty()) << computer.Log();
        filexfer::scripted::Connect(device, pty);
        ASSERT_EQ(killed(SendAndList(want.size()), "11-list-end.png"), "");
        EXPECT_EQ(computer.Status(), 0) << computer.Log();
    }
    ASSERT_NO_FATAL_FAILURE(ExpectList(device, want));
    ExpectSentAsHeld(sent);
    keep_run_screenshots(device, "second_day");
}

} // namespace
} // namespace olza::shell::test
