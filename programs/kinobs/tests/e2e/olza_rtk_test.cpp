// RTK観測 as a surveyor runs it in the real olza process playing scripts (headless), with the
// simulated receiver as a process of its own (olza-gnsssim, data-collector protocol behind a
// pseudo-terminal) that starts at 9600 baud, which the search reaches on its third try:
//   1. A device without a plane zone: RTK観測 asks for it (座標系設定), 9系 is picked; the port is
//      confirmed before every connection (接続開始, the cable kept); the GNSS window says it
//      connects until the receiver answers at 9600. Work record "SITE", antenna 1.565 m (the
//      antenna page shot with its antenna types), the registered base, GPS-REC on 1001 once the
//      rover fixes; olza is killed (SIGKILL) as the number moves on.
//   2. olza started again, the receiver still running: 作業記録 lists "SITE" with its times;
//      RTK観測 asks for no zone (9系 kept), the port again, opens on the day's work record "SITE",
//      offers to continue its session, and GPS-REC stores 1002; killed again.
//   3. The guided day: olza started with the wizard (DisplayMode 0), through its preparation and
//      settings steps to the antenna step (shot with its antenna types); killed there.
// One work record with one session holds both points, and both are in the coordinate list in
// zone 9 where the receiver stands.

#include "programs/kinobs/program.h"
#include "programs/kinobs/tests/registered_base.h"

#include "common/records/rtk_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/files/device_root.h"
#include "platform/testkit/script_lines.h"
#include "programs/gnss-common/tests/receiver_process.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace olza::kinobs {
namespace {

// The receiver's position as the simulator reports it.
constexpr double kLat = 36.103, kLon = 140.087, kHeight = 65.2;

using testkit::script::field;

// A page's 次へ>, named by a field of the page: the receiver's status window, shown with the
// pages, uses its id too.
std::string Next(int field) {
    return "tap-id 1005 beside " + std::to_string(field) + "\n";
}

// The run held on the screen it reached, the kill's mark a shot of its own: olza is killed as soon
// as the mark is saved, before the layout check of that shot, so the shot before it is the last
// whose screens are checked whole.
std::string Held(const std::string& shots) {
    return "shot " + shots + "held.png\nwait-for never-shown 600000\n";
}

// From the menu's 観測開始 to `point` stored: antenna 1.565 m, the registered base (the list's
// only one, its antenna tab looked at), `continued` answering whether to go on with the day's session,
// GPS-REC once the rover fixes. `shots` names the screenshots; the run is held once the number moved on.
std::string RecordPoint(int point, bool continued, const std::string& shots) {
    return "tap-id 1010\nwait-for-id 1041 10000\nshot " + shots + "antenna.png\n" + field(1041, "1.565") +
           Next(1041) +
           // 次へ> measures the distance from the receiver's position: the status window shows the
           // PDOP once the link has read one.
           "wait-for-id 1019 10000\nwait-for PDOP=1.5\\n観測待機中 10000\nshot " + shots +
           // The base's tabs on the screen's green, the one shown highlighted.
           "base.png\ntap-tab 1048 2\nshot " + shots + "base-antenna.png\ntap-tab 1048 1\n" + Next(1019) +
           (continued ? "wait-for 直前の観測作業を引き継ぎますか？ 10000\nshot " + shots +
                            "continue.png\ntap-id 1015\n"
                      : "") +
           "wait-for-id 1089 10000\n" + field(1089, std::to_string(point)) +
           "wait-enabled-id 1007 60000\nshot " + shots + "fixed.png\ntap-id 1007\nwait-for " +
           std::to_string(point + 1) + " 60000\nshot " + shots + "stored.png\n" + Held(shots);
}

class RtkOlzaRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            gnsscommon::test::prepare_receiver_run(m_receiver, m_device.root(), m_world, kProgramRtk));
        // No zone chosen yet; the menu first; the registered base 120 m north of the receiver.
        SetIntJkn(u"ZahyoKei", 0);
        SetIntJkn(u"DisplayMode", 1);
        SetGpsPortJkn(2, u"", 1); // the 9-pin cable, confirmed before every connection
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        double x = 0, y = 0, h = 0, lat = 0, lon = 0, hh = 0;
        ASSERT_EQ(gc_GnssToPlane(0, 9, kLat, kLon, kHeight, &x, &y, &h), 0);
        ASSERT_EQ(gc_PlaneToGnss(0, 9, x + 120.0, y, kHeight, &lat, &lon, &hh), 0);
        records::BaseStationRec b;
        b.number = 1;
        b.kind = records::kPosGnss;
        b.a = lat;
        b.b = lon;
        b.c = kHeight;
        b.geoid = records::kNoGeoid;
        ASSERT_NO_FATAL_FAILURE(test::RegisterBase(b, u"1:BASE"));
        ASSERT_GE(JZaAppendNoName(1, u"BASE"), 0);
    }
    void TearDown() override { ::unsetenv("OLZA_COM2"); }

    // Runs a script in olza, killed once `mark` is saved; the screenshots kept as
    // kinobs_olza_rtk_<name>.
    std::string Run(const std::string& script, const std::string& mark) {
        const std::string failed = shell::test::run_killed_olza(m_device, m_world, script, mark);
        shell::test::keep_screenshots(m_device, "kinobs_olza_rtk_");
        return failed;
    }

    testkit::TempDevice m_device{{.manual_clock = false}};
    gnsscommon::test::ReceiverProcess m_receiver{m_device.outside() / "receiver.log", {"--baud", "9600"}};
    std::filesystem::path m_world = m_device.outside() / "rtk.world";
};

TEST_F(RtkOlzaRun, ZonePickedReceiverSearchedThenKilledAndRestartedInTheDaysRecord) {
    // 1. The zone asked for and picked; the search says it connects until 9600, its third try,
    // answers.
    std::string script = shell::test::olza_start_up("RTK観測") +
                         "tap-id 1003\nwait-for 座標系設定 30000\nshot 1-zone.png\ntap-row 1085 9\ntap-ok\n"
                         "wait-for 接続開始 30000\nshot 1-port.png\ntap-id 1\n"
                         "wait-for 受信機に接続中... 60000\nshot 1-searching.png\n"
                         "wait-enabled 観測開始 60000\nexpect-text 1014 世界測地系:9系\nshot 1-menu.png\n" +
                         field(1013, "SITE") + RecordPoint(1001, false, "1-");
    ASSERT_EQ(Run(script, "1-held.png"), "");

    // 2. Killed after the zone pick and a stored point: no zone asked for, the day's work record
    // offered as it was, its session continued.
    script =
        shell::test::olza_start_up("RTK観測") +
        "tap-tab 59648 2\nwait-rows 1037 1\nshot 2-records.png\ntap-tab 59648 1\nwait-for RTK観測 30000\n"
        "tap-id 1003\nwait-for 接続開始 30000\ntap-id 1\nwait-enabled 観測開始 60000\n"
        "expect-text 1014 世界測地系:9系\n"
        "expect-text 1013 SITE\nshot 2-menu.png\n" +
        RecordPoint(1002, true, "2-");
    ASSERT_EQ(Run(script, "2-held.png"), "");

    set_device_root(m_device.root());
    ASSERT_EQ(JKJknInit(), 0);
    ASSERT_EQ(RestoreJkn(-1), 0); // as olza starts again
    EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 9);
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    const std::vector<int> rovers = test::WorkRecordsOf(kProgramRtk);
    ASSERT_EQ(rovers.size(), 1u) << "the restart went on in the day's work record";
    const test::RoverRecord rover = test::ReadRoverRecord(kProgramRtk, rovers[0], 1);
    EXPECT_EQ(rover.name, u"SITE");
    EXPECT_EQ(rover.sessions, 1);
    EXPECT_EQ(rover.points, (std::vector<int32_t>{1001, 1002}));

    // Both where the receiver stands, in zone 9, below the 1.565 m antenna.
    double x = 0, y = 0, h = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, kLat, kLon, kHeight - 1.565, &x, &y, &h), 0);
    for (int point : {1001, 1002}) {
        SCOPED_TRACE(point);
        const int i = JZaSearchNo(point);
        ASSERT_GE(i, 0) << "in the coordinate list";
        double px = 0, py = 0;
        ASSERT_EQ(JZaGetXY(i, &px, &py), 0);
        EXPECT_NEAR(px, std::round(x * 1000) / 1000, 1e-9);
        EXPECT_NEAR(py, std::round(y * 1000) / 1000, 1e-9);
    }

    // 3. The guided day (DisplayMode 0): through the preparation and the settings to the antenna
    // step, whose list holds every antenna name whole.
    SetIntJkn(u"DisplayMode", 0);
    ASSERT_EQ(BackupJkn(-1), 0); // olza restores the settings from the backup as it starts
    script = shell::test::olza_start_up("RTK観測") +
             "tap-id 1003\nwait-for 接続開始 30000\ntap-id 1\n"
             "wait-for-id 1125 30000\nshot 3-prep.png\n" +
             Next(1125) + "wait-for-id 1100 10000\nwait-enabled 次へ> 60000\nshot 3-settings.png\n" +
             Next(1100) + "wait-for-id 1126 10000\nshot 3-antenna.png\n" + Held("3-");
    ASSERT_EQ(Run(script, "3-held.png"), "");
}

} // namespace
} // namespace olza::kinobs
