// The total-station plug-in inside the main program against the simulated instrument: the map
// holds the world's station and backsight marks, 平板観測 → TS → 器械設置, both picked on the map,
// the backsight recorded and points sighted with the measure command; each measured point lies
// where the world puts its target, with its lines. The sighting resumed after the panel closes, a
// run killed after the next sighting taken over at the next start with its set-up held, and a
// fresh map rebuilt from the day's safety records.

#include "plugins/stationplot/stationplot_resource.h"
#include "programs/tableobs/tableobs_resource.h"

#include "programs/tableobs/tests/e2e/table_host.h"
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
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace olza::stationplot {
namespace {

using shell::test::run_until;

// A millimetre, and the doubles' own rounding beyond it.
constexpr double kMm = 0.001 + 1e-9;

class StationSurveyor : public shell::test::KillRestartTest {
protected:
    void SetUp() override {
        KillRestartTest::SetUp();
        tableobs::test::install_table_program(
            bin(), root(), std::filesystem::path(testkit::bin_dir()) / "CadCmd/libstationplot.so",
            "libstationplot.so");
    }
    static HWND Main() { return tableobs::test::table_main_window(); }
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
    static void ClosePanel() {
        PostMessage(Panel(), WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(run_until([] { return Panel() == nullptr; }));
    }
    // 視準点観測 from the TS menu: the held station taken up at the eighth sighting.
    static void Resume() {
        PostMessage(Main(), WM_COMMAND, ID_TABLE_TS_SIGHT, 0);
        ASSERT_TRUE(run_until([] {
            return Panel() != nullptr && IsWindowVisible(Panel()) &&
                   testkit::text_of(Panel()) == u"視準点を観測してください。(8点目)";
        })) << to_utf8(Panel() != nullptr ? testkit::text_of(Panel()) : u"<no panel>");
    }

    using Points = std::map<int32_t, std::array<double, 3>>;
    static Points AllPoints() {
        Points out;
        MapdbPnt_Top();
        int32_t id = 0;
        MapPntRec p{};
        while (MapdbPnt_Red(&id, &p) == 0)
            out[p.number] = {p.x, p.y, p.z};
        return out;
    }
    static std::string Listed(const Points& points) {
        std::ostringstream out;
        out.precision(17);
        for (const auto& [no, xyz] : points)
            out << "P " << no << ' ' << xyz[0] << ' ' << xyz[1] << ' ' << xyz[2] << '\n';
        return out.str();
    }
    static Points Parsed(const std::string& listed) {
        Points out;
        std::istringstream in(listed);
        std::string p;
        int32_t no = 0;
        std::array<double, 3> xyz{};
        while (in >> p >> no >> xyz[0] >> xyz[1] >> xyz[2])
            out[no] = xyz;
        return out;
    }

    // 平板観測 from the program menu; the boxes on the way answered affirmatively and handed back.
    void OpenFromMenu(std::vector<std::u16string>* boxes) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        answer_boxes_affirmatively(seen);
        testkit::tap(item(IDC_PRG_BUTTON1));
        const bool up = run_until([] { return Main() != nullptr; }, 60000);
        testkit::forget_pending_answers();
        ASSERT_TRUE(up);
        boxes->clear();
        for (const std::u16string& b : *seen)
            boxes->push_back(formkit::screen_test::without_line_feeds(b));
    }
    // The end prompt answered いいえ: nothing saved.
    static void End() {
        testkit::on_next_modal([](HWND box) {
            testkit::tap(GetDlgItem(box, IDC_TMB_YNC_NO));
            formkit::screen_test::end_if_open(box);
        });
        PostMessage(Main(), WM_COMMAND, ID_TABLE_END, 0);
        const bool gone = run_until([] { return Main() == nullptr; }, 60000);
        testkit::forget_pending_answers();
        ASSERT_TRUE(gone);
    }
    // 観測データ復旧 over the whole of today, TS records only, confirmed; its closing box noted.
    static void Recover() {
        std::u16string closing;
        testkit::on_next_modal([](HWND screen) {
            CheckDlgButton(screen, IDC_TABLE_RECOVERY_TS, BST_CHECKED);
            CheckDlgButton(screen, IDC_TABLE_RECOVERY_GNSS, BST_UNCHECKED);
            SetWindowText(GetDlgItem(screen, IDC_TABLE_RECOVERY_FROM_YEAR + 3), u"0");
            SetWindowText(GetDlgItem(screen, IDC_TABLE_RECOVERY_TO_YEAR + 3), u"23");
            SetWindowText(GetDlgItem(screen, IDC_TABLE_RECOVERY_TO_YEAR + 4), u"59");
            testkit::tap(GetDlgItem(screen, IDOK));
        });
        formkit::screen_test::answer_box(IDC_TMB_OC_OK);
        testkit::on_next_modal([](HWND) {
            testkit::advance(100);
            testkit::pump();
        });
        formkit::screen_test::Box box;
        formkit::screen_test::answer_box(IDC_TMB_OK, &box);
        PostMessage(Main(), WM_COMMAND, ID_TABLE_RECOVERY, 0);
        run_until([&] { return !box.text.empty(); }, 60000);
        testkit::forget_pending_answers();
        EXPECT_EQ(box.text, u"観測データの復旧を終了しました。");
    }
    // The telescope on target n, the measure command, until the panel asks for sighting `next`.
    static void Sight(int n, int next) {
        ASSERT_TRUE(shell::test::g_instrument->aim_at(n));
        run_until([] { return false; }, 500);
        ASSERT_NO_FATAL_FAILURE(Event(41));
        std::u16string ask = u"視準点を観測してください。(";
        for (char c : std::to_string(next))
            ask += static_cast<char16_t>(c);
        ask += u"点目)";
        ASSERT_TRUE(run_until([&] { return Panel() != nullptr && testkit::text_of(Panel()) == ask; }, 60000))
            << to_utf8(Panel() != nullptr ? testkit::text_of(Panel()) : u"<no panel>");
    }
    // The rod of target n carried to (x, y, z).
    static void Place(int n, double x, double y, double z) {
        std::ostringstream line;
        line.precision(17);
        line << "place " << n << ' ' << x << ' ' << y << ' ' << z;
        ASSERT_EQ(shell::test::g_instrument->control(line.str()), "ok");
    }
    // The sighted points (all but the world's station and backsight marks) by number.
    static std::map<int32_t, MapPntRec> Sighted() {
        std::map<int32_t, MapPntRec> out;
        MapdbPnt_Top();
        int32_t id = 0;
        MapPntRec p{};
        while (MapdbPnt_Red(&id, &p) == 0)
            if (p.number != 101 && p.number != 102)
                out[p.number] = p;
        return out;
    }
    // Every line as the numbers of its two points, the smaller first.
    static std::set<std::pair<int32_t, int32_t>> LineEnds() {
        std::set<std::pair<int32_t, int32_t>> out;
        int32_t id = 0;
        MapLinRec l{};
        if (MapdbLin_Top() != 0)
            return out;
        while (MapdbLin_Red(&id, &l) == 0) {
            int32_t a = 0, b = 0;
            MapdbPnt_GetNo(l.start, &a);
            MapdbPnt_GetNo(l.end, &b);
            out.insert({std::min(a, b), std::max(a, b)});
        }
        return out;
    }
    // The safety log's kinds in order; a sighting record as kind/observation kind/with distance.
    static std::vector<std::string> LogKinds() {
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
        return kinds;
    }

    // 平板観測 from the program menu, the world's station and backsight marks as 101 and 102,
    // both lines on, the instrument's air set to the world's.
    void Open() {
        ASSERT_TRUE(start_connected());
        SetIntJkn(u"ZahyoKei", 9);
        std::vector<std::u16string> boxes;
        ASSERT_NO_FATAL_FAILURE(OpenFromMenu(&boxes));
        for (const std::u16string& b : boxes)
            ADD_FAILURE() << to_utf8(b);
        const tssim::World& world = shell::test::g_instrument->world();
        // The air the surveyor reads off the thermometer and barometer: the distances corrected for it.
        TSLINKSetCnfFactor(0, world.temperature_c);
        TSLINKSetCnfFactor(1, world.pressure_hpa);
        const tssim::Target* backsight = world.target(1);
        ASSERT_NE(backsight, nullptr);
        ASSERT_NO_FATAL_FAILURE(PutPoint(101, world.station_x, world.station_y, world.station_z));
        ASSERT_NO_FATAL_FAILURE(PutPoint(102, backsight->x, backsight->y, backsight->z));
        JknPutSnap(1);
        JknPutKessen(1);
        JknPutHosya(1);
    }

    // 器械設置: station and backsight picked on the map, the backsight recorded.
    void SetUpStation() {
        const tssim::World& world = shell::test::g_instrument->world();
        PostMessage(Main(), WM_COMMAND, ID_TABLE_TS_STATION, 0);
        ASSERT_TRUE(
            run_until([] { return testkit::find_window_by_text(u"器械点を指示してください。") != nullptr; }));
        TapMap(world.station_x, world.station_y);
        TapMap(world.target(1)->x, world.target(1)->y);
        ASSERT_TRUE(run_until([] { return Panel() != nullptr && IsWindowVisible(Panel()); }));
        // The instrument's height over the mark; the world's targets are the reflectors' centres.
        SetWindowText(GetDlgItem(Panel(), IDC_SP_INSTRUMENT_HEIGHT), u"1.500");
        SetWindowText(GetDlgItem(Panel(), IDC_SP_TARGET_HEIGHT), u"0.000");
        ASSERT_NO_FATAL_FAILURE(Sight(1, 1));
    }

    // Six targets with a distance (target 4 where it stands, then its rod carried to five more
    // spots), then target 2 without one ("測距" off for it alone). The spots where the world put
    // the six.
    std::vector<tssim::Target> SightSevenTargets() {
        std::vector<tssim::Target> spots;
        const tssim::World& world = shell::test::g_instrument->world();
        const double rods[][3] = {{1250.0, 2300.0, 55.0},
                                  {900.0, 2400.0, 52.5},
                                  {700.0, 1700.0, 47.0},
                                  {1300.0, 1600.0, 53.25},
                                  {1050.0, 2100.0, 50.5}};
        spots.push_back(*world.target(4));
        [&] { ASSERT_NO_FATAL_FAILURE(Sight(4, 2)); }();
        for (size_t i = 0; i < std::size(rods) && !HasFatalFailure(); ++i) {
            [&] { ASSERT_NO_FATAL_FAILURE(Place(4, rods[i][0], rods[i][1], rods[i][2])); }();
            spots.push_back(*world.target(4));
            [&] { ASSERT_NO_FATAL_FAILURE(Sight(4, static_cast<int>(i) + 3)); }();
        }
        if (HasFatalFailure())
            return spots;
        testkit::tap(GetDlgItem(Panel(), IDC_SP_MEASURE));
        [&] { ASSERT_NO_FATAL_FAILURE(Sight(2, 8)); }();
        EXPECT_TRUE(formkit::screen_test::checked(Panel(), IDC_SP_MEASURE)) << "測距 back on for the next";
        return spots;
    }
};

TEST_F(StationSurveyor, SightingsOnTheMapFollowTheWorld) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    const std::vector<tssim::Target> spots = SightSevenTargets();
    ASSERT_FALSE(HasFatalFailure());

    // Each point measured with a distance lies where the world put the rod.
    const std::map<int32_t, MapPntRec> points = Sighted();
    ASSERT_EQ(points.size(), 7u);
    std::vector<int32_t> numbers;
    for (const auto& [no, p] : points)
        numbers.push_back(no);
    for (size_t i = 0; i < spots.size(); ++i) {
        SCOPED_TRACE(i);
        const MapPntRec& p = points.at(numbers[i]);
        EXPECT_NEAR(p.x, spots[i].x, kMm);
        EXPECT_NEAR(p.y, spots[i].y, kMm);
        EXPECT_NEAR(p.z, spots[i].z, kMm);
    }
    // 放射線: the station to every point; 結線: each measured point to the one before it.
    std::set<std::pair<int32_t, int32_t>> lines;
    for (int32_t no : numbers)
        lines.insert(std::minmax(101, no));
    for (size_t i = 1; i < spots.size(); ++i)
        lines.insert(std::minmax(numbers[i - 1], numbers[i]));
    EXPECT_EQ(LineEnds(), lines);

    // The safety log: the set-up, the backsight, then the sightings in order.
    std::vector<std::string> kinds{"0", "1/0/0"};
    kinds.insert(kinds.end(), 6, "1/1/1");
    kinds.push_back("1/1/0");
    EXPECT_EQ(LogKinds(), kinds);
    testkit::save_screenshot("stationplot_e2e_sighted");

    // The panel cancelled: the plug-in closes without a box; 視準点観測 takes up where it was.
    ASSERT_NO_FATAL_FAILURE(ClosePanel());
    ASSERT_NO_FATAL_FAILURE(Resume());
    testkit::save_screenshot("stationplot_e2e_resumed");
    ASSERT_NO_FATAL_FAILURE(ClosePanel());
}

// The writer half of the next test, in a process of its own on the device root it is given: the
// same survey, resumed, one more sighting, every point printed, then killed.
TEST_F(StationSurveyor, CHILD_WriterKilledAfterTheNextSighting) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    SightSevenTargets();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(ClosePanel());
    ASSERT_NO_FATAL_FAILURE(Resume());
    ASSERT_NO_FATAL_FAILURE(Place(4, 1400.0, 2200.0, 56.0));
    ASSERT_NO_FATAL_FAILURE(Sight(4, 9));
    say((Listed(AllPoints()) + "stored\n").c_str());
    run_until([] { return false; }, 120000);
}

TEST_F(StationSurveyor, KilledAfterTheNextSightingIsTakenOverAndRecovered) {
    const std::string said =
        run_killed_writer("StationSurveyor.CHILD_WriterKilledAfterTheNextSighting", "stored\n");
    const size_t mark = said.find("stored\n");
    ASSERT_NE(mark, std::string::npos) << "the writer stopped before its sightings:\n" << said;
    const std::string acknowledged = said.substr(said.find("P "), mark - said.find("P "));
    ASSERT_EQ(std::count(acknowledged.begin(), acknowledged.end(), '\n'), 10) << acknowledged;

    // The safety log: the resumed station adds no set-up, only the ninth sighting.
    std::vector<std::string> kinds{"0", "1/0/0"};
    kinds.insert(kinds.end(), 6, "1/1/1");
    kinds.insert(kinds.end(), {"1/1/0", "1/1/1"});
    EXPECT_EQ(LogKinds(), kinds);

    // The next start finds the map left over: OK takes every acknowledged point over.
    ASSERT_TRUE(start_connected());
    SetIntJkn(u"ZahyoKei", 9);
    std::vector<std::u16string> boxes;
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu(&boxes));
    EXPECT_EQ(boxes, std::vector<std::u16string>{
                         u"正常終了できていないため以前のデータが残っています。読み込みますか？"});
    EXPECT_EQ(Listed(AllPoints()), acknowledged);
    // The set-up held when the process died comes back with the map: 視準点観測 asks for the
    // ninth point, as after the last sighting, at the instrument height it had.
    PostMessage(Main(), WM_COMMAND, ID_TABLE_TS_SIGHT, 0);
    ASSERT_TRUE(run_until([] {
        return Panel() != nullptr && IsWindowVisible(Panel()) &&
               testkit::text_of(Panel()) == u"視準点を観測してください。(9点目)";
    })) << to_utf8(Panel() != nullptr ? testkit::text_of(Panel()) : u"<no panel>");
    EXPECT_EQ(testkit::text_of(GetDlgItem(Panel(), IDC_SP_INSTRUMENT_HEIGHT)), u"1.500");
    testkit::save_screenshot("stationplot_e2e_taken_over");
    ASSERT_NO_FATAL_FAILURE(ClosePanel());

    // Ended without saving and started afresh: an empty map, rebuilt from today's safety records.
    ASSERT_NO_FATAL_FAILURE(End());
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu(&boxes));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(AllPoints().empty());
    ASSERT_NO_FATAL_FAILURE(Recover());
    testkit::save_screenshot("stationplot_e2e_recovered");
    const Points rebuilt = AllPoints(), held = Parsed(acknowledged);
    ASSERT_EQ(rebuilt.size(), held.size()) << Listed(rebuilt);
    for (const auto& [no, xyz] : held) {
        SCOPED_TRACE(no);
        ASSERT_EQ(rebuilt.count(no), 1u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(rebuilt.at(no)[i], xyz[i], kMm);
    }
    ASSERT_NO_FATAL_FAILURE(End());
}

} // namespace
} // namespace olza::stationplot
