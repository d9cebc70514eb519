// The profile program as a surveyor runs it, in the real olza process playing a script (headless,
// the simulated instrument in the process): 縦断観測 from the program menu, a name, 結合 with BM1
// and BM2, the outbound run's first TP set up with the total station on BM1 by the strip's REC
// key, then stations No.0 and No.1 by REC. olza is killed (SIGKILL) within the TP; the stored
// records match the simulator's world to 1" and 1 mm, the safety log holds every one of them with
// its kind and run, and the work record loads again with its tables rebuilt. The simulator has no
// level: the level's TPs are tested headless (tp_flow_test).

#include "programs/profobs/tests/e2e/surveyor_world.h"
#include "programs/profobs/work_record.h"

#include "outside/VIGILANC/vigilanc.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace olza::profobs {
namespace {

using namespace records;

using test::Mark;
// The instrument 1.5 m above a mark at 10 m, the circle reading 0 due north; the targets at the
// telescope's height so that every zenith angle is 90°.
constexpr test::Station kStation{0, 0, 10, 1.5};
constexpr Mark kBm1{"BM1", -30.0, 0.0, 11.5}; // due south
constexpr Mark kNo0{"No.0", 0.0, 20.0, 11.5}; // due east
constexpr Mark kNo1{"No.1", 25.0, 0.0, 11.5}; // due north

void ExpectSighted(const ProfObsRecord& r, const Mark& t) {
    test::ExpectSighted(r, kStation, t);
}

// The strip's REC key, tapped by place; the record follows the distance it starts.
const char* kRec = "tap 386 611\n";

TEST(ProfileSurveyor, OutboundTpKilledWithinAndLoadedAgain) {
    testkit::TempDevice device({.manual_clock = false});
    const auto ini = device.root() / "Disk/olzadata/olza.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini) << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=302\r\n";
    const auto world = device.outside() / "profile.world";
    {
        std::ofstream out(world);
        test::WriteStation(out, kStation);
        out << "noise 0 0 0\n";
        int n = 1;
        for (const Mark& t : {kBm1, kNo0, kNo1})
            out << "target " << n++ << ' ' << t.name << ' ' << t.x << ' ' << t.y << ' ' << t.z
                << " prism 0\n";
        out << "aim 1\n";
    }
    std::string script = shell::test::olza_start_up("縦断観測");
    script += "tap-id 1003\nwait-for-id 1001 30000\ntap-id 1000\ntype R1\ntap-id 1001\n"
              "wait-for-id 1036 30000\ntap-id 1030\ntype BM1\ntap-id 1031\ntype 10\n"
              "tap-id 1032\ntype BM2\ntap-id 1033\ntype 11\nshot 01-method.png\ntap-id 2007\n"
              "wait-for-id 1039 30000\ntap-id 1039\nwait-for-id 1140 30000\ntap-id 1140\n"
              "wait-for-id 1161 30000\ntap-id 1161\ntype 30\n"
              "sim aim 1\nwait-for HA:180-00-00 10000\nshot 02-backsight.png\n";
    script += kRec;
    script +=
        "wait-for 観測[  1/  0] 30000\ntap-id 1149\ntype 0\ntap-id 1150\ntype 0\ntap-id 1166\ntype No.0\n"
        "sim aim 2\nwait-for HA: 90-00-00 10000\n";
    script += kRec;
    script += "wait-for 観測[  2/  1] 30000\nexpect-text 1166 No.1\nsim aim 3\nwait-for HA:  0-00-00 10000\n";
    script += kRec;
    script += "wait-for 観測[  3/  2] 30000\nshot 03-in-tp.png\nwait-for never-shown 600000\n";
    ASSERT_EQ(shell::test::run_killed_olza(device, world, script, "03-in-tp.png"), "");

    // The store as olza left it.
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    int part = 0;
    ASSERT_EQ(JDbPart0first(&part, 302), 0);
    ProfObsContext c;
    c.onWriteError = [] { ADD_FAILURE() << "write error"; };
    ASSERT_EQ(ProfLoadWork(c, 302, u"縦断観測", part), 0);
    EXPECT_EQ(c.profileName, u"R1");
    EXPECT_EQ(ProfText(c.header.startName), u"BM1");
    EXPECT_EQ(ProfText(c.header.arrivalName), u"BM2");
    ASSERT_EQ(c.runs[0].tps.size(), 1u);
    EXPECT_EQ(c.runs[0].tpIndex, 1) << "killed within TP1: the run goes on at a new TP, 検索 reaches TP1";
    EXPECT_TRUE(c.runs[1].tps.empty());
    ProfSetTpIndex(c, 0);
    ProfLoadTpRecords(c);
    ASSERT_EQ(c.records.size(), 3u);
    std::vector<ProfObsRecord> stored(3);
    for (int p = 0; p < 3; ++p)
        ASSERT_EQ(ProfGetRecord(c, p, &stored[static_cast<size_t>(p)]), 0);
    EXPECT_EQ(stored[0].kind, kProfKindTp);
    EXPECT_EQ(stored[0].type, kProfBackBm);
    EXPECT_DOUBLE_EQ(stored[0].distance, 30.0);
    ExpectSighted(stored[0], kBm1);
    EXPECT_EQ(ProfText(stored[1].name), u"No.0");
    EXPECT_DOUBLE_EQ(stored[1].distance, 0.0);
    ExpectSighted(stored[1], kNo0);
    EXPECT_EQ(ProfText(stored[2].name), u"No.1");
    EXPECT_DOUBLE_EQ(stored[2].distance, 20.0);
    ExpectSighted(stored[2], kNo1);

    // The safety log: the header, then the TP record and both observations of the outbound run.
    const std::vector<std::vector<uint8_t>> copies = test::SafetyLog(part);
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[0].size(), 136u);
    EXPECT_EQ(copies[1].size(), 80u);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(copies[i][0], i == 1 ? kProfSafetyTp : kProfSafetyObs) << i;
        EXPECT_EQ(copies[i][1], 1) << i;
        const size_t n = i == 1 ? kProfTpBytes : sizeof(ProfObsRecord);
        EXPECT_EQ(std::vector<uint8_t>(copies[i].begin() + 8, copies[i].end()),
                  std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&stored[i - 1]),
                                       reinterpret_cast<const uint8_t*>(&stored[i - 1]) + n))
            << i;
    }
}

} // namespace
} // namespace olza::profobs
