// The profile of a surveyor's day in the real olza process playing scripts (headless, the
// simulated instrument in the process), killed (SIGKILL) and started again on the same device:
//   1. 縦断観測 from the program menu, 結合 BM1 to BM2, default stations read from a SIMA file,
//      the outbound TP1 on BM1 with stations, a change point whose added distance the program
//      computes and a TP-list point, then TP2 on that point (the instrument carried there) and
//      another TP-list point; killed within TP2.
//   2. The work record continued from the work-record tab: TP2 found again by 検索, TP3 with the level
//      on the second TP-list point and the arrival BM, the return run from BM2 to BM1, 精度検査 as worked by
//      hand from the world, then 結線作成, killed while the store writes its results.
//   3. Continued again: 結線作成 gives the whole list (138).
//   4. The host's recalculation (計算) of two ticked work records, the profile and a copy of it,
//      stores both again: the host reaches the second only when the first returned 0.
// Every stored value is checked against the simulator's world (1", 1 mm); the level's staff
// readings are typed as read off by eye (the level is not linked).

#include "programs/profobs/tests/e2e/surveyor_world.h"
#include "programs/profobs/work_record.h"

#include "outside/VIGILANC/vigilanc.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/script_lines.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace olza::profobs {
namespace {

using namespace records;
using test::Mark;
using test::Station;
using testkit::script::choose;
using testkit::script::field;

// Target n of the world is kMarks[n - 1].
constexpr Mark kMarks[] = {
    {"BM1", -30.0, 3.0, 10.000}, {"No.0", 6.0, -20.0, 10.350}, {"No.1", 6.0, 0.0, 10.620},
    {"No.2", 6.0, 20.0, 10.810}, {"CP", 6.0, 32.5, 11.050},    {"No.3", 6.0, 40.0, 10.930},
    {"No.4", 6.0, 60.0, 11.200}, {"BM2", 10.0, 72.0, 11.004},
};
enum Target { kBm1 = 1, kNo0, kNo1, kNo2, kCp, kNo3, kNo4, kBm2 };
const Mark& At(Target t) {
    return kMarks[t - 1];
}
// TP1 and TP2 of the outbound run, the return run's one TP.
constexpr Station kA{0, 0, 10.2, 1.5}, kB{-2, 55, 10.6, 1.5}, kC{-5, 30, 10.3, 1.5};
// The line of sight of the level set up for TP3 (its staff readings are read off by eye).
constexpr double kLevelSight = 12.35;
// No.1's pile stands 0.25 m above the ground.
constexpr double kNo1Pile = 0.25;

std::string Station(const test::Station& s) {
    char line[128];
    std::snprintf(line, sizeof line, "sim station %g %g %g %g 0\n", s.x, s.y, s.z, s.height);
    return line;
}
// The strip's REC key, tapped by place, after the telescope is put on the target; the record
// follows the distance it starts, and the screen's counter moves on.
std::string Rec(Target t, const std::string& counterAfter) {
    return "sim aim " + std::to_string(t) + "\ntap 386 611\nwait-for " + counterAfter + " 30000\n";
}

// The records of TP t of a run as stored.
std::vector<ProfObsRecord> StoredTp(ProfObsContext& c, int run, int t) {
    c.run = run;
    ProfSetTpIndex(c, t);
    ProfLoadTpRecords(c);
    std::vector<ProfObsRecord> out;
    ProfObsRecord r;
    for (int p = 0; ProfPeekRecord(c, p, &r); ++p)
        out.push_back(r);
    return out;
}

// A stored record and the run it belongs to.
struct RunRecord {
    uint8_t run;
    ProfObsRecord r;
};
std::vector<RunRecord> InRun(uint8_t run, const std::vector<ProfObsRecord>& records) {
    std::vector<RunRecord> out;
    for (const ProfObsRecord& r : records)
        out.push_back({run, r});
    return out;
}

// The safety log holds the header's copies (kind 0, 136 bytes) and, in writing order, a copy of
// every record written with its kind and run, byte for byte.
void ExpectLogged(const std::vector<std::vector<uint8_t>>& log, const std::vector<RunRecord>& written) {
    std::vector<std::vector<uint8_t>> copies;
    for (const std::vector<uint8_t>& e : log) {
        ASSERT_FALSE(e.empty());
        if (e[0] != kProfSafetyHeader) {
            copies.push_back(e);
            continue;
        }
        EXPECT_EQ(e.size(), kProfSafetyHeaderSize);
        EXPECT_EQ(e[1], 0);
    }
    ASSERT_EQ(copies.size(), written.size());
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        const ProfObsRecord& r = written[i].r;
        const bool tp = r.kind == kProfKindTp;
        EXPECT_EQ(copies[i][0], tp ? kProfSafetyTp : kProfSafetyObs);
        EXPECT_EQ(copies[i][1], written[i].run);
        const size_t n = tp ? kProfTpBytes : sizeof(ProfObsRecord);
        ASSERT_EQ(copies[i].size(), n + 8);
        EXPECT_EQ(std::memcmp(copies[i].data() + 8, &r, n), 0);
    }
}

class ProfileDay : public ::testing::Test {
protected:
    void SetUp() override {
        const auto ini = device.root() / "Disk/olzadata/olza.ini";
        std::filesystem::create_directories(ini.parent_path());
        std::ofstream(ini) << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=302\r\n";
        std::ofstream out(world);
        test::WriteStation(out, kA);
        out << "noise 0 0 0\n";
        for (int n = 1; n <= 8; ++n) {
            const Mark& m = kMarks[n - 1];
            out << "target " << n << ' ' << m.name << ' ' << m.x << ' ' << m.y << ' ' << m.z << " prism 0\n";
        }
        out << "aim 1\n";
        // The default stations: No.0 to No.5 at the station pitch, one block of the route file.
        std::ofstream(device.root() / "route.sim", std::ios::binary)
            << "G00,01,R1\r\nF00,03,,3,\r\nB01,,No.0\r\nB03,0\r\nB01,,No.1\r\nB03,20\r\nB01,,No.2\r\n"
               "B03,40\r\nB01,,No.3\r\nB03,60\r\nB01,,No.4\r\nB03,80\r\nB01,,No.5\r\nB03,100\r\nF99\r\n";
    }
    // Runs a script killed at its mark; the screenshots kept beside the other tests'.
    std::string Run(const std::string& script, const std::string& mark) {
        const std::string failed = shell::test::run_killed_olza(device, world, script, mark);
        KeepShots();
        return failed;
    }
    void KeepShots() {
        const auto shots = std::filesystem::path(testkit::bin_dir()).parent_path() / "screenshots";
        std::filesystem::create_directories(shots);
        for (const auto& e : std::filesystem::directory_iterator(device.outside()))
            if (e.path().extension() == ".png")
                std::filesystem::copy_file(e.path(), shots / ("profobs_day_" + e.path().filename().string()),
                                           std::filesystem::copy_options::overwrite_existing);
    }
    // The store and the work record as olza left them.
    void Load(ProfObsContext& c) {
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        int part = 0;
        ASSERT_EQ(JDbPart0first(&part, kProfProgram), 0);
        c.onWriteError = [] { ADD_FAILURE() << "write error"; };
        ASSERT_EQ(ProfLoadWork(c, kProfProgram, u"縦断観測", part), 0);
    }

    testkit::TempDevice device{{.manual_clock = false}};
    std::filesystem::path world = device.outside() / "profile.world";

    std::string Run(const std::string& script, const std::string& mark,
                    const std::function<bool()>& killWhen) {
        const std::string failed = shell::test::run_killed_olza(device, world, script, mark, killWhen);
        KeepShots();
        return failed;
    }
    // The first n line-connection results: the outbound run's stations and change point in
    // added distance, the pile top where the prism stood, the ground a pile length below.
    static void ExpectResults(const ProfObsContext& c, size_t n) {
        const struct {
            Target t;
            const char16_t* name;
            double added, pile;
        } want[] = {{kNo0, u"No.0", 0, 0},          {kNo1, u"No.1", 20, kNo1Pile}, {kNo2, u"No.2", 40, 0},
                    {kCp, u"No.2+12.500", 52.5, 0}, {kNo3, u"No.3", 60, 0},        {kNo4, u"No.4", 80, 0}};
        ASSERT_LE(n, 6u);
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            ProfConnPoint r;
            ASSERT_EQ(ProfGetConnPoint(c, static_cast<int>(i), &r), 0);
            EXPECT_EQ(ProfText(r.name), want[i].name);
            EXPECT_NEAR(r.added, want[i].added, 0.001);
            EXPECT_NEAR(r.pileHeight, At(want[i].t).z, 0.001);
            EXPECT_NEAR(r.ground, At(want[i].t).z - want[i].pile, 0.001);
            EXPECT_EQ(r.kind, want[i].t == kCp ? 1 : 0);
        }
    }
    void FirstRun();
    void SecondRun();
    void ThirdRun();
};

TEST_F(ProfileDay, KilledTwiceAndContinued) {
    ASSERT_NO_FATAL_FAILURE(FirstRun());
    ASSERT_NO_FATAL_FAILURE(SecondRun());
    ASSERT_NO_FATAL_FAILURE(ThirdRun());
}

void ProfileDay::FirstRun() {
    std::string s = shell::test::olza_start_up("縦断観測");
    s += "tap-id 1003\nwait-for-id 1001 30000\ntap-id 1000\ntype R1\ntap-id 1001\nwait-for-id 1036 30000\n"
         "tap-id 1030\ntype BM1\ntap-id 1031\ntype 10\ntap-id 1032\ntype BM2\ntap-id 1033\ntype 11\n";
    // 測点登録: the route file read, its six stations taken over.
    s += "tap-id 2004\nwait-for 測点デフォルト登録 10000\ntap-id 1178\ntype \\route.sim\ntap-id 1185\n"
         "wait-for-id 1007 10000\ntap-id 1007\nwait-for 取り込みを終了しました。 30000\ntap-id 1006\n"
         "wait-gone 取り込みを終了しました。 10000\nshot r1-01-defaults.png\ntap-ok\n"
         "wait-gone 測点デフォルト登録 10000\n";
    s += "tap-id 2007\nwait-for-id 1039 30000\ntap-id 1039\nwait-for-id 1140 30000\ntap-id 1140\n"
         "wait-for-id 1161 30000\ntap-id 1161\ntype 30\n";
    s += Rec(kBm1, "観測[  1/  0]");
    // After REC the station field keeps the focus, the next station 0 proposed in it.
    s += "expect-text 1149 0\n" + field(1150, "0") + field(1166, "No.0") + Rec(kNo0, "観測[  2/  1]");
    s += "expect-text 1166 No.1\n" + field(1202, "0.25") + Rec(kNo1, "観測[  3/  2]");
    s += "expect-text 1166 No.2\n" + Rec(kNo2, "観測[  4/  3]");
    // The change point: no station, no name; both come from the sighting after No.2's.
    s += choose(1165, 1, "変化点") + field(1149, "") + field(1166, "") + Rec(kCp, "観測[  5/  4]");
    s += choose(1165, 0, "測点") + "expect-text 1166 No.3\ntap-id 1078\n" + Rec(kNo3, "観測[  6/  5]");
    s += "shot r1-02-tp1.png\n";
    // 確認図 over the observation: a figure to look at, left by the close box of its title bar.
    s += "tap-id 2005\nwait-for-id 1173 10000\nshot r1-02-figure.png\ntap 463 15\nwait-gone-id 1173 10000\n"
         "expect-text 1166 No.4\n";
    // TP2: the instrument carried on; the backsight on the TP-list point No.3.
    s += "tap-id 2003\nwait-for TP[  2/  1] 30000\n" + Station(kB) +
         "tap-id 1140\nwait-for-id 1145 30000\nexpect-text 1145 No.3\nshot r1-03-tp2-backsight.png\n";
    s += Rec(kNo3, "観測[  1/  0]") + "expect-text 1166 No.4\ntap-id 1078\n" + Rec(kNo4, "観測[  2/  1]");
    s += "shot r1-04-in-tp2.png\nwait-for never-shown 600000\n";
    ASSERT_EQ(Run(s, "r1-04-in-tp2.png"), "");

    ProfObsContext c;
    ASSERT_NO_FATAL_FAILURE(Load(c));
    EXPECT_EQ(c.profileName, u"R1");
    EXPECT_EQ(ProfText(c.header.startName), u"BM1");
    EXPECT_EQ(ProfText(c.header.arrivalName), u"BM2");
    ASSERT_EQ(c.runs[0].tps.size(), 2u);
    EXPECT_TRUE(c.runs[1].tps.empty());
    // The TP points: No.3 of TP1 at 60.
    ASSERT_EQ(c.runs[0].points.size(), 2u);
    EXPECT_EQ(std::u16string(c.runs[0].points[0].name), u"No.3");
    EXPECT_DOUBLE_EQ(c.runs[0].points[0].added, 60.0);
    EXPECT_EQ(std::u16string(c.runs[0].points[1].name), u"No.4");
    EXPECT_EQ(c.runs[0].points[1].tp, 1);

    const std::vector<ProfObsRecord> tp1 = StoredTp(c, kOutbound, 0);
    ASSERT_EQ(tp1.size(), 6u);
    EXPECT_EQ(tp1[0].kind, kProfKindTp);
    EXPECT_EQ(tp1[0].type, kProfBackBm);
    EXPECT_EQ(ProfText(tp1[0].name), u"BM1");
    EXPECT_DOUBLE_EQ(tp1[0].distance, 30.0);
    const Target sighted1[] = {kBm1, kNo0, kNo1, kNo2, kCp, kNo3};
    for (size_t i = 0; i < 6; ++i)
        test::ExpectSighted(tp1[i], kA, At(sighted1[i]));
    const struct {
        const char16_t* name;
        uint8_t type;
        double added;
    } want[] = {{u"No.0", kProfStation, 0},
                {u"No.1", kProfStation, 20},
                {u"No.2", kProfStation, 40},
                {u"No.2+12.500", kProfChange, 52.5},
                {u"No.3", kProfStation, 60}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ProfText(tp1[i + 1].name), want[i].name);
        EXPECT_EQ(tp1[i + 1].type, want[i].type);
        EXPECT_NEAR(tp1[i + 1].distance, want[i].added, 0.001);
        EXPECT_EQ(tp1[i + 1].tpList, i == 4 ? 1u : 0u);
    }
    EXPECT_DOUBLE_EQ(tp1[2].pile, kNo1Pile);

    const std::vector<ProfObsRecord> tp2 = StoredTp(c, kOutbound, 1);
    ASSERT_EQ(tp2.size(), 2u);
    EXPECT_EQ(tp2[0].type, kProfBackTp);
    EXPECT_EQ(ProfText(tp2[0].name), u"No.3");
    EXPECT_DOUBLE_EQ(tp2[0].distance, 60.0);
    test::ExpectSighted(tp2[0], kB, At(kNo3));
    EXPECT_EQ(ProfText(tp2[1].name), u"No.4");
    EXPECT_DOUBLE_EQ(tp2[1].distance, 80.0);
    EXPECT_EQ(tp2[1].tpList, 1u);
    test::ExpectSighted(tp2[1], kB, At(kNo4));

    // The default stations the outbound run observed are marked; No.5 is not.
    ASSERT_EQ(c.defs.size(), 6u);
    for (int n = 0; n < 6; ++n) {
        ProfDefStation d;
        ASSERT_EQ(ProfGetDefStation(c, n, &d), 0);
        EXPECT_EQ(d.observed, n < 5 ? 1u : 0u) << n;
    }

    // The safety log: the header (written when 測点登録 made the work record, and again on the
    // method's OK), then every record with its kind and run, byte for byte.
    const auto log = test::SafetyLog(c.workNo);
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log[0][0], kProfSafetyHeader);
    EXPECT_EQ(log[1], log[0]);
    std::vector<RunRecord> written = InRun(1, tp1);
    for (const RunRecord& r : InRun(1, tp2))
        written.push_back(r);
    ExpectLogged(log, written);
}

// A metre value as the program shows it.
std::string Metres(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// The bytes of the store's data files. A result goes in as its data first, then its index node;
// the data of the next result follows only once the one before is linked.
uintmax_t StoredDataBytes(const std::filesystem::path& root) {
    uintmax_t bytes = 0;
    std::error_code e;
    for (auto it = std::filesystem::recursive_directory_iterator(root, e);
         it != std::filesystem::recursive_directory_iterator(); it.increment(e))
        if (it->is_regular_file(e) && it->path().extension() == ".DAT")
            bytes += it->file_size(e);
    return bytes;
}

void ProfileDay::SecondRun() {
    std::string s = shell::test::olza_start_up("縦断観測");
    // The work record continued from the work-record tab: the outbound run goes on at a new TP
    // (TP3), and 検索 reaches TP2, where the kill fell: its backsight and No.4 are there, stepped
    // over (次へ>) without storing them again, and the TP ended with 終了.
    s += "tap-tab 59648 2\nwait-for-id 1041 10000\ntap-row 1037 1\nshot r2-01-records.png\ntap-id 1041\n"
         "wait-for-id 1001 30000\nexpect-text 1000 R1\ntap-id 1001\nwait-for-id 1036 30000\ntap-id 2007\n"
         "wait-for-id 1039 30000\nexpect-text 1138 [  2]点\ntap-id 1039\nwait-for-id 1140 30000\n"
         "expect-text 1142 TP[  3/  2]\nshot r2-02-new-tp3.png\ntap-id 2003\nwait-for ＴＰ検索 10000\n"
         "tap-row 1100 2\nshot r2-02-tp-search.png\ntap-ok\nwait-for-id 1145 30000\n"
         "expect-text 1142 TP[  2/  2]\nexpect-text 1145 No.3\nshot r2-02-tp2.png\ntap-id 2007\n"
         "wait-for 観測[  1/  1] 30000\nexpect-text 1166 No.4\nshot r2-02-tp2-first-point.png\n"
         "tap-id 2007\nwait-for 観測[  2/  1] 30000\n";
    // TP3 with the level on the TP-list point No.4: its staff reading, then the arrival BM's.
    s += "tap-id 2003\nwait-for TP[  3/  2] 30000\ntap-id 1141\nwait-for-id 1155 30000\nexpect-text 1145 "
         "No.4\n" +
         field(1155, Metres(kLevelSight - At(kNo4).z)) +
         "shot r2-03-level-backsight.png\ntap-id 2007\nwait-for 観測[  1/  0] 30000\n" +
         choose(1165, 3, "到着BM") + field(1161, "20") + field(1221, Metres(kLevelSight - At(kBm2).z)) +
         "tap-id 2007\nwait-for 観測[  2/  1] 30000\nshot r2-04-level-arrival.png\n"
         // Back over the arrival BM and on again: the arrival BM offered as after its record.
         "tap-id 2006\nwait-for 観測[  1/  1] 30000\ntap-id 2007\nwait-for 観測[  2/  1] 30000\n"
         "expect-text 1165 到着BM\nshot r2-04-level-arrival-again.png\n";
    // The return run from BM2 to BM1 in one TP.
    s += "tap-id 2003\nwait-for-id 1140 30000\ntap-id 2002\nwait-for-id 1040 30000\ntap-id 1040\n"
         "wait-for-id 1140 30000\n" +
         Station(kC) + "tap-id 1140\nwait-for-id 1161 30000\nexpect-text 1161 20.0000\n" +
         Rec(kBm2, "観測[  1/  0]") + choose(1165, 3, "到着BM") + field(1161, "41") +
         Rec(kBm1, "観測[  2/  1]") + "shot r2-04-return.png\n";
    s += "tap-id 2003\nwait-for-id 1140 30000\ntap-id 2002\nwait-for-id 1040 30000\ntap-id 2002\n"
         "wait-for-id 1004 30000\n";
    // 精度検査: both runs' arrival, observed elevation, difference and limit (50 mm √S km between
    // known points), worked by hand from the world.
    // S: the total station's backsights and the foresights a later TP stands on, the level's BM
    // sight (its single distance).
    const double sOut = test::Horizontal(kA, At(kBm1)) + test::Horizontal(kA, At(kNo3)) +
                        test::Horizontal(kB, At(kNo3)) + test::Horizontal(kB, At(kNo4)) + 20.0;
    const double sBack = test::Horizontal(kC, At(kBm2)) + test::Horizontal(kC, At(kBm1));
    const double bm2 = At(kBm2).z, bm1Back = 11.0 + At(kBm1).z - At(kBm2).z;
    s += "tap-id 1003\nwait-for 精度検査 10000\n" + field(1126, "40") + field(1127, "50") + "tap-id 1044\n";
    const std::pair<int, std::string> fields[] = {
        {1090, "11.000"},
        {1091, Metres(bm2)},
        {1092, Metres(bm2 - 11.0)},
        {1093, Metres(50 * std::sqrt(sOut / 1000) / 1000)},
        {1094, "10.000"},
        {1095, Metres(bm1Back)},
        {1096, Metres(bm1Back - 10.0)},
        {1097, Metres(50 * std::sqrt(sBack / 1000) / 1000)},
    };
    for (const auto& [id, text] : fields)
        s += "expect-text " + std::to_string(id) + " " + text + "\n";
    // Its caption has no OK: closed by the close box.
    s += "shot r2-05-accuracy.png\ntap 463 15\nwait-gone-id 1044 10000\n";
    // 結線作成, killed while the store writes its results.
    s += "tap-id 1004\nwait-for 縦断結線作成中... 10000\nshot r2-06-connecting.png\nwait-for never-shown "
         "600000\n";
    // Killed once the second result's data is on its way: the first is then stored whole. (At the
    // first write the kill may land between a result's data and its index, which keeps nothing.)
    std::optional<uintmax_t> before;
    const auto written = [&] {
        const uintmax_t now = StoredDataBytes(device.root());
        if (!before)
            before = now;
        return now >= *before + 2 * sizeof(records::ProfConnPoint);
    };
    ASSERT_EQ(Run(s, "r2-06-connecting.png", written), "");

    ProfObsContext c;
    ASSERT_NO_FATAL_FAILURE(Load(c));
    ASSERT_EQ(c.runs[0].tps.size(), 3u);
    ASSERT_EQ(c.runs[1].tps.size(), 1u);
    EXPECT_EQ(StoredTp(c, kOutbound, 1).size(), 2u);
    const std::vector<ProfObsRecord> tp3 = StoredTp(c, kOutbound, 2);
    ASSERT_EQ(tp3.size(), 2u);
    EXPECT_EQ(tp3[0].method, kProfLevel);
    EXPECT_EQ(tp3[0].type, kProfBackTp);
    EXPECT_EQ(ProfText(tp3[0].name), u"No.4");
    EXPECT_DOUBLE_EQ(tp3[0].distance, 80.0);
    EXPECT_NEAR(tp3[0].reading, kLevelSight - At(kNo4).z, 1e-9);
    EXPECT_EQ(tp3[1].type, kProfArrival);
    EXPECT_EQ(ProfText(tp3[1].name), u"BM2");
    EXPECT_DOUBLE_EQ(tp3[1].distance, 20.0);
    EXPECT_NEAR(tp3[1].reading, kLevelSight - At(kBm2).z, 1e-9);
    const std::vector<ProfObsRecord> back = StoredTp(c, kReturn, 0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].type, kProfBackBm);
    EXPECT_EQ(ProfText(back[0].name), u"BM2");
    EXPECT_DOUBLE_EQ(back[0].distance, 20.0);
    test::ExpectSighted(back[0], kC, At(kBm2));
    EXPECT_EQ(back[1].type, kProfArrival);
    EXPECT_EQ(ProfText(back[1].name), u"BM1");
    test::ExpectSighted(back[1], kC, At(kBm1));
    // The safety log after the second run: the first run's records, then (TP2's backsight and No.4
    // stepped over, not stored again) the level's TP3 and the return run, each with its kind and run.
    std::vector<RunRecord> logged = InRun(1, StoredTp(c, kOutbound, 0));
    const std::vector<ProfObsRecord> tp2 = StoredTp(c, kOutbound, 1);
    for (const auto& part : {InRun(1, tp2), InRun(1, tp3), InRun(2, back)})
        logged.insert(logged.end(), part.begin(), part.end());
    ExpectLogged(test::SafetyLog(c.workNo), logged);

    // Killed while storing: the results written so far, none of the rest.
    EXPECT_GE(c.results.size(), 1u);
    EXPECT_LT(c.results.size(), 6u) << "killed after the last result";
    ExpectResults(c, c.results.size());
}

void ProfileDay::ThirdRun() {
    // Continued once more: 結線作成 from the start, then 138 with the whole list.
    std::string s = shell::test::olza_start_up("縦断観測");
    s += "tap-tab 59648 2\nwait-for-id 1041 10000\ntap-row 1037 1\ntap-id 1041\n"
         "wait-for-id 1004 30000\ntap-id "
         "1004\n"
         "wait-for 結線作成を終了しました。 30000\nshot r3-01-connected.png\ntap-id 1006\nwait-for 結線確認 "
         "10000\n"
         // The screen makes the connection list's name column as wide as eleven "O"s, narrower
         // than the day's longest station names.
         "allow-cut list 1100 column \"名称\"\n"
         "shot r3-02-connect-list.png\n";
    // The list scrolled to its right-hand columns (the pile heights) by its scroll bar's arrow.
    for (int i = 0; i < 8; ++i)
        s += "tap-in 1100 -10 -10\n";
    s += "shot r3-02-connect-list-right.png\nwait-for never-shown 600000\n";
    ASSERT_EQ(Run(s, "r3-02-connect-list-right.png"), "");
    {
        ProfObsContext c;
        ASSERT_NO_FATAL_FAILURE(Load(c));
        ASSERT_EQ(c.results.size(), 6u);
        ExpectResults(c, 6);
        // All after the second go, so that the host's recalculation has to store them again.
        ProfTrimConnPoints(c, 1);
        ASSERT_EQ(c.results.size(), 2u);
    }
    // A second work record, the first copied and named R2: the host recalculates the next ticked
    // work record only when the one before returned 0, so R2's turn shows the first one's 0.
    int copy = 0;
    {
        ProfObsContext c;
        ASSERT_NO_FATAL_FAILURE(Load(c));
        ASSERT_EQ(JDbNext0partno(&copy, 0), 0);
        ASSERT_EQ(JDbPart0copy(c.workNo, copy), 0);
        ProfObsContext second;
        ASSERT_EQ(ProfLoadWork(second, kProfProgram, u"縦断観測", copy), 0);
        ASSERT_EQ(ProfSaveWork(second, u"R2"), 0);
        ASSERT_EQ(second.results.size(), 2u);
    }

    // The host's recalculation of both work records ticked (ALL, 計算) runs the connection of
    // each; the second one's screen names R2.
    s = shell::test::olza_start_up("縦断観測");
    s += "tap-tab 59648 2\nwait-for-id 1041 10000\ntap-id 1038\nshot r3-03-both-ticked.png\ntap-id 1039\n"
         "wait-for-id 1007 10000\ntap-id 1007\nwait-for 縦断結線作成中... 10000\nshot "
         "r3-04-recalculating.png\n"
         "wait-for R2 30000\nshot r3-05-recalculating-r2.png\nwait-gone R2 30000\n"
         "shot r3-06-recalculated.png\nwait-for never-shown 600000\n";
    ASSERT_EQ(Run(s, "r3-06-recalculated.png"), "");
    ProfObsContext c;
    ASSERT_NO_FATAL_FAILURE(Load(c));
    ASSERT_EQ(c.results.size(), 6u);
    ExpectResults(c, 6);
    ProfObsContext second;
    ASSERT_EQ(ProfLoadWork(second, kProfProgram, u"縦断観測", copy), 0);
    EXPECT_EQ(second.profileName, u"R2");
    ASSERT_EQ(second.results.size(), 6u);
    ExpectResults(second, 6);
}

} // namespace
} // namespace olza::profobs
