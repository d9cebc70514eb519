// The total-station plug-in inside the main program against the simulated instrument: the map
// holds the world's station and backsight marks, 平板観測 → TS → 器械設置, both picked on the map,
// the backsight recorded and points sighted with the measure command; each measured point lies
// where the world puts its target.

#include "plugins/stationplot/stationplot_resource.h"
#include "programs/tableobs/tableobs_resource.h"

#include "shell/tests/e2e/kill_restart.h"

#include "common/program_contract.h"
#include "common/records/table_records.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/window/map_wnd.h"
#include "libs/geopane/window/view.h"
#include "libs/geopane/window/window_state.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tslink/tslink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace olza::stationplot {
namespace {

using shell::test::run_until;

class StationSurveyor : public shell::test::KillRestartTest {
protected:
    void SetUp() override {
        KillRestartTest::SetUp();
        const std::filesystem::path bin_dir(testkit::bin_dir());
        std::filesystem::create_symlink(bin_dir / "libtableobs.so", bin() / "libtableobs.so");
        std::filesystem::create_directories(bin() / "CadCmd");
        std::filesystem::create_symlink(bin_dir / "CadCmd/libstationplot.so",
                                        bin() / "CadCmd/libstationplot.so");
        write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=310\r\n");
    }
    static HWND Main() {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w))
                if (HWND c = testkit::find_control(w, IDC_TABLE_SYSTEM))
                    return GetParent(c);
        return nullptr;
    }
    static HWND Panel() {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (HWND aux = GetDlgItem(w, IDC_SP_AUX); aux != nullptr && testkit::text_of(aux) == u"補助")
                return w;
        return nullptr;
    }
    // An instrument event as the main program hands it to the running program.
    static void Event(int code) {
        HMODULE table = GetModuleHandleW(u"tableobs");
        auto event = reinterpret_cast<JAppEventFn>(GetProcAddress(table, "JAppEvent"));
        ASSERT_NE(event, nullptr);
        event(code, 0);
    }
    static void TapMap(double x, double y) {
        MapWin_Pan(x, y);
        run_until([] { return false; }, 30);
        geopane::WindowState& map = geopane::window_state();
        int32_t px = 0, py = 0;
        map.view->world_to_screen(x, y, px, py);
        POINT at{px, py};
        ClientToScreen(map.wnd->m_hWnd, &at);
        testkit::advance(1000);
        testkit::tap_at(at.x, at.y);
        run_until([] { return false; }, 30);
    }
    static void PutPoint(int32_t number, double x, double y, double z) {
        MapPntRec p{};
        p.number = number;
        p.x = x;
        p.y = y;
        p.z = z;
        p.zKnown = 1;
        int32_t id = -1;
        ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    }
};

TEST_F(StationSurveyor, SightingsOnTheMapFollowTheWorld) {
    ASSERT_TRUE(start_connected());
    SetIntJkn(u"ZahyoKei", 9);
    auto seen = std::make_shared<std::vector<std::u16string>>();
    answer_boxes_affirmatively(seen);
    testkit::tap(item(IDC_PRG_BUTTON1));
    ASSERT_TRUE(run_until([] { return Main() != nullptr; }, 60000));
    testkit::forget_pending_answers();

    const tssim::World& world = shell::test::g_instrument->world();
    // The air the surveyor reads off the thermometer and barometer: the distances corrected for it.
    TSLINKSetCnfFactor(0, world.temperature_c);
    TSLINKSetCnfFactor(1, world.pressure_hpa);
    const tssim::Target* backsight = world.target(1);
    ASSERT_NE(backsight, nullptr);
    ASSERT_NO_FATAL_FAILURE(PutPoint(101, world.station_x, world.station_y, world.station_z));
    ASSERT_NO_FATAL_FAILURE(PutPoint(102, backsight->x, backsight->y, backsight->z));
    JknPutSnap(1);
    PostMessage(Main(), WM_COMMAND, ID_TABLE_TS_STATION, 0);
    ASSERT_TRUE(
        run_until([] { return testkit::find_window_by_text(u"器械点を指示してください。") != nullptr; }));
    TapMap(world.station_x, world.station_y);
    TapMap(backsight->x, backsight->y);
    ASSERT_TRUE(run_until([] { return Panel() != nullptr && IsWindowVisible(Panel()); }));

    // The backsight: the telescope on target 1, the measure command.
    ASSERT_TRUE(shell::test::g_instrument->aim_at(1));
    run_until([] { return false; }, 500);
    ASSERT_NO_FATAL_FAILURE(Event(41));
    ASSERT_TRUE(
        run_until([] { return testkit::text_of(Panel()) == u"視準点を観測してください。(1点目)"; }, 30000))
        << to_utf8(testkit::text_of(Panel()));

    // Target 4 measured once by the command and recorded when the distance arrives.
    const tssim::Target* far = world.target(4);
    ASSERT_NE(far, nullptr);
    ASSERT_TRUE(shell::test::g_instrument->aim_at(4));
    run_until([] { return false; }, 500);
    ASSERT_NO_FATAL_FAILURE(Event(41));
    ASSERT_TRUE(
        run_until([] { return testkit::text_of(Panel()) == u"視準点を観測してください。(2点目)"; }, 60000))
        << to_utf8(testkit::text_of(Panel()));
    // The newest point on the map is where the world puts target 4.
    MapPntRec last{};
    bool found = false;
    MapdbPnt_Top();
    int32_t id = 0;
    MapPntRec p{};
    while (MapdbPnt_Red(&id, &p) == 0)
        if (p.number != 101 && p.number != 102) {
            last = p;
            found = true;
        }
    ASSERT_TRUE(found);
    EXPECT_NEAR(last.x, far->x, 0.001);
    EXPECT_NEAR(last.y, far->y, 0.001);
    // Target 2 without a distance ("測距" off): a direction only.
    testkit::tap(GetDlgItem(Panel(), IDC_SP_MEASURE));
    ASSERT_TRUE(shell::test::g_instrument->aim_at(2));
    run_until([] { return false; }, 500);
    ASSERT_NO_FATAL_FAILURE(Event(41));
    ASSERT_TRUE(
        run_until([] { return testkit::text_of(Panel()) == u"視準点を観測してください。(3点目)"; }, 30000))
        << to_utf8(testkit::text_of(Panel()));
    // The safety log: the set-up, then the backsight and the two sightings in order.
    std::vector<std::string> kinds;
    for (const auto& entry : shell::test::read_safety_log(records::kTableProgram)) {
        std::string k = std::to_string(entry[0]);
        if (entry[0] == records::kTableKindTs) {
            records::TableTsObservation r{};
            std::memcpy(&r, entry.data(), std::min(entry.size(), sizeof r));
            k += "/" + std::to_string(r.observationKind) + "/" + std::to_string(r.hasDistance);
        }
        kinds.push_back(k);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"0", "1/0/0", "1/1/1", "1/1/0"}));
    testkit::save_screenshot("stationplot_e2e_sighted");
    // The panel cancelled: the plug-in closes without a box.
    PostMessage(Panel(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(run_until([] { return Panel() == nullptr; }));
}

} // namespace
} // namespace olza::stationplot
