// The GNSS map plug-in as a surveyor runs it in the real olza process playing scripts (headless),
// with the simulated collector receiver as a process of its own:
//   1. 平板観測 → GPS → RTK観測 → 移動局観測, 観測開始 once the receiver is up, the GNSS window's
//      recording icon once the fix is in: point 5001 registered. olza is killed (SIGKILL) while
//      the panel observes; the map left on the device holds 5001, an RTK fixed point (source 21)
//      at the plane coordinates of the receiver's position, and its GNSS row.
//   2. olza started again, the receiver still running: 平板観測 asks to take the left-over map
//      over, the question is answered OK, and the map shown holds 5001 and its row, unchanged.

#include "plugins/satplot/satplot_resource.h"
#include "programs/tableobs/tableobs_resource.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/geopane/geopane.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "programs/gnss-common/tests/receiver_process.h"
#include "shell/resource.h"
#include "shell/tests/e2e/scripted_olza.h"
#include "sim/gnss/collector_responder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace olza::satplot {
namespace {

// A millimetre, and the doubles' own rounding beyond it.
constexpr double kMm = 0.001 + 1e-9;

std::string Id(int id) {
    return std::to_string(id);
}

// 平板観測 from the program menu, up to its map window.
std::string OpenTable() {
    return shell::test::olza_start_up("平板観測") + "tap-id " + Id(IDC_PRG_BUTTON1) + "\n";
}
// The plane table's edge buttons fill the 15-pixel bands beside the map (the screen's own size):
// their "<" and ">" show whole there, but the font's advance past each is wider than the band.
const std::string kTableShown =
    "wait-for-id " + Id(IDC_TABLE_GPS) + " 60000\nallow-cut control 2009 \"\nallow-cut control 2010 \"\n";

// What the map store left on the device holds of a point, and the GNSS rows in order.
struct LeftMap {
    bool found = false;
    MapPntRec point{};
    std::vector<int32_t> rows;
};

// Opened as the next start of the plane-table program takes it over, read, and left in place.
LeftMap ReadLeftMap(int32_t number) {
    LeftMap m;
    if (MapWin_ChkDat() == 0 || Mapdb_Opn(0) != 0)
        return m;
    int32_t id = 0;
    m.found = MapdbPnt_GetId(number, &id) == 0 && MapdbPnt_Get(id, &m.point) == 0;
    int32_t count = 0;
    if (MapdbGps_GetCnt(&count) == 0)
        for (int32_t i = 0; i < count; ++i) {
            GpsRec row{};
            MapTimeRec at{};
            if (MapdbGps_Get(i, &row, &at) == 0)
                m.rows.push_back(row.point);
        }
    Mapdb_Lck();
    Mapdb_Cls();
    return m;
}

class SatplotOlzaRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            gnsscommon::test::prepare_receiver_run(m_receiver, m_device.root(), m_world, 310));
        // The receiver's position in plane coordinates.
        const gnsssim::CollectorScenario receiver;
        double h = 0;
        ASSERT_EQ(
            gc_GnssToPlane(0, 9, receiver.latitude, receiver.longitude, receiver.height, &m_x, &m_y, &h), 0);
    }
    void TearDown() override { ::unsetenv("OLZA_COM2"); }

    // Runs a script in olza, killed once `mark` is saved; the screenshots kept as
    // satplot_olza_<name>.
    std::string Run(const std::string& script, const std::string& mark) {
        const std::string failed = shell::test::run_killed_olza(m_device, m_world, script, mark);
        shell::test::keep_screenshots(m_device, "satplot_olza_");
        return failed;
    }

    void ExpectRegistered(const LeftMap& map) const {
        ASSERT_TRUE(map.found) << "5001 is not on the map left behind";
        EXPECT_EQ(map.point.source, 21);
        EXPECT_NEAR(map.point.x, m_x, kMm);
        EXPECT_NEAR(map.point.y, m_y, kMm);
        EXPECT_EQ(map.rows, std::vector<int32_t>{5001});
    }

    testkit::TempDevice m_device{{.manual_clock = false}};
    gnsscommon::test::ReceiverProcess m_receiver{m_device.outside() / "receiver.log", {"--model-byte", "31"}};
    std::filesystem::path m_world = m_device.outside() / "table.world";
    double m_x = 0, m_y = 0;
};

TEST_F(SatplotOlzaRun, RegisteredWhileObservingThenKilledAndTakenOver) {
    // 1. The GPS menu by its keys (GPS任意座標系設定 highlighted as it opens, VRS観測, RTK観測 ▶
    // 基準局設置, 移動局観測), the set-up's 観測開始 once the receiver answers, the recording icon
    // once the fix is in (the GNSS window says so); killed while the panel asks for the second
    // point.
    std::string script =
        OpenTable() + kTableShown + "shot 1-table.png\ntap-id " + Id(IDC_TABLE_GPS) +
        "\nkey DOWN\nkey DOWN\nkey RIGHT\nkey DOWN\nshot 1-gps-menu.png\nkey ENTER\n"
        "wait-enabled 観測開始 60000\nshot 1-rover-setup.png\ntap-id " +
        Id(IDC_GS_START) +
        "\nwait-for RTK観測(1点目) 30000\n"
        "wait-for PDOP=1.5\\nRTK=FIX 60000\nshot 1-observing.png\ntap-id " +
        Id(IDC_RECORDING_ICON) +
        "\nwait-for RTK観測(2点目) 30000\nshot 1-registered.png\nwait-for never-shown 600000\n";
    ASSERT_EQ(Run(script, "1-registered.png"), "");
    ASSERT_NO_FATAL_FAILURE(ExpectRegistered(ReadLeftMap(5001)));

    // 2. Started again: the left-over map taken over (OK), 5001 and its row still there.
    script = OpenTable() +
             "wait-for 正常終了できていないため\\n以前のデータが残っています。\\n読み込みますか？ 60000\n"
             "shot 2-take-over.png\ntap-id " +
             Id(IDC_TMB_OC_OK) + "\n" + kTableShown + "shot 2-taken-over.png\nwait-for never-shown 600000\n";
    ASSERT_EQ(Run(script, "2-taken-over.png"), "");
    ASSERT_NO_FATAL_FAILURE(ExpectRegistered(ReadLeftMap(5001)));
}

} // namespace
} // namespace olza::satplot
