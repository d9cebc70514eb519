// The plane-table program as a surveyor runs it inside the main program: 平板観測 from the program
// menu, station 1 set up on backsight 2 by the TS station plug-in and points sighted with the TS
// button, the map saved, reopened from the work-record tab, saved automatically on the clock, a
// run killed with unsaved sightings that the next start takes over, and one killed while it saves
// a new work record, which is never listed without its map.

#include "programs/tableobs/tableobs_resource.h"
#include "programs/tableobs/tests/plugin/cad_log.h"

#include "programs/tableobs/tests/e2e/table_host.h"
#include "shell/tests/e2e/kill_restart.h"

#include "common/records/table_records.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/geopane/geopane.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace olza::tableobs {
namespace {

using shell::test::run_until;
using Points = std::map<int, std::tuple<double, double, double>>;

class TableSurveyor : public shell::test::KillRestartTest {
protected:
    void SetUp() override {
        KillRestartTest::SetUp();
        tableobs::test::install_table_program(
            bin(), root(), std::filesystem::path(testkit::test_module_dir()) / "CadCmd/libstationfake.so",
            "libstationplot.so");
    }

    // The main program started and connected to the instrument (its level screen closed, as a
    // surveyor does: left to come up later, it would wait unanswered in the middle of a step),
    // the plane-table settings it needs made (the plane coordinate zone, else the program asks
    // for it at start).
    bool StartMain() {
        if (!start_connected())
            return false;
        SetIntJkn(u"ZahyoKei", 9);
        return true;
    }

    // The program's main window, once it is up.
    static HWND Main() { return tableobs::test::table_main_window(); }
    static void Command(int id) {
        PostMessage(Main(), WM_COMMAND, static_cast<WPARAM>(id), 0);
        run_until([] { return false; }, 30);
    }

    // 平板観測 from the program menu; the boxes on the way are answered affirmatively and noted.
    void OpenFromMenu(std::vector<std::u16string>* boxes = nullptr) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        answer_boxes_affirmatively(seen);
        testkit::tap(item(IDC_PRG_BUTTON1));
        const bool up = run_until([] { return Main() != nullptr; }, 60000);
        testkit::forget_pending_answers();
        ASSERT_TRUE(up);
        for (std::u16string& b : *seen)
            b = formkit::screen_test::without_line_feeds(b);
        if (boxes != nullptr)
            *boxes = *seen;
        else
            for (const std::u16string& b : *seen)
                ADD_FAILURE() << to_utf8(b);
    }

    // Known points 1 (the station) and 2 (its backsight, due north) on the map.
    static void KnownPoints() {
        for (auto [no, x, y] : {std::tuple{1, 0.0, 0.0}, std::tuple{2, 100.0, 0.0}}) {
            MapPntRec p{};
            p.number = no;
            p.x = x;
            p.y = y;
            p.z = 10.0;
            p.zKnown = 1;
            int32_t id = -1;
            ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
        }
    }

    // The station plug-in's set-up from the TS menu, then one sighting a press of the TS button.
    void SetUpAndSight(int sightings) {
        cad_log().clear();
        Command(ID_TABLE_TS_STATION);
        ASSERT_TRUE(run_until([] { return !cad_log().empty() && cad_log()[0] == "stationplot set-up 0"; }))
            << (cad_log().empty() ? "" : cad_log()[0]);
        for (int i = 1; i <= sightings; ++i) {
            testkit::tap(testkit::find_control(Main(), IDC_TABLE_TS));
            const std::string ack = "stationplot sight " + std::to_string(i) + " 0";
            ASSERT_TRUE(run_until([&] { return cad_log().back() == ack; })) << cad_log().back();
        }
    }

    static Points MapPoints() {
        Points points;
        MapdbPnt_Top();
        int32_t id = 0;
        MapPntRec p{};
        while (MapdbPnt_Red(&id, &p) == 0)
            points[p.number] = {p.x, p.y, p.z};
        return points;
    }
    static std::string Listed(const Points& points) {
        std::ostringstream out;
        out.precision(17);
        for (const auto& [no, xyz] : points)
            out << "P " << no << ' ' << std::get<0>(xyz) << ' ' << std::get<1>(xyz) << ' ' << std::get<2>(xyz)
                << '\n';
        return out.str();
    }

    static std::u16string WorkName(int work) {
        WCHAR name[64]{}, title[64]{};
        int program = 0, value = 0;
        return JDbPart0inf(work, name, &program, title, &value) == 0 ? std::u16string(name) : u"<none>";
    }

    // Saved as a new work record named `name` (the name dialog's caption in `caption`); then the
    // program ended without another save.
    void SaveAsAndEnd(const std::u16string& name, std::u16string* caption) {
        testkit::on_next_modal([caption, name](HWND dialog) {
            *caption = testkit::text_of(dialog);
            SetWindowText(GetDlgItem(dialog, IDC_TABLE_PART_NAME), name.c_str());
            testkit::tap(GetDlgItem(dialog, IDOK));
        });
        Command(ID_TABLE_SAVE_AS);
        testkit::forget_pending_answers();
        ASSERT_NO_FATAL_FAILURE(End(IDC_TMB_YNC_NO));
    }
    // The only work record reopened from the work-record tab: the same map, point for point.
    void ExpectReopened(const Points& saved, const char* shot) {
        ASSERT_NO_FATAL_FAILURE(continue_work_record(0, 1));
        ASSERT_TRUE(run_until([] { return Main() != nullptr; }, 60000));
        testkit::save_screenshot(shot);
        EXPECT_EQ(Listed(MapPoints()), Listed(saved));
        ASSERT_NO_FATAL_FAILURE(End(IDC_TMB_YNC_NO));
    }

    // The end prompt answered with `button`, a name dialog (if one opens) with `name`.
    void End(int button) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        testkit::on_next_modal([seen, button](HWND box) {
            seen->push_back(
                formkit::screen_test::without_line_feeds(testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT))));
            testkit::tap(GetDlgItem(box, button));
            formkit::screen_test::end_if_open(box);
        });
        PostMessage(Main(), WM_COMMAND, ID_TABLE_END, 0);
        const bool gone = run_until([] { return Main() == nullptr; }, 60000);
        testkit::forget_pending_answers();
        ASSERT_TRUE(gone);
        ASSERT_EQ(seen->size(), 1u);
        EXPECT_EQ((*seen)[0], u"平板観測を終了します。データを保存しますか？");
    }
};

TEST_F(TableSurveyor, SavedMapReopensFromTheWorkRecordTab) {
    ASSERT_TRUE(StartMain());
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    ASSERT_NO_FATAL_FAILURE(KnownPoints());
    ASSERT_NO_FATAL_FAILURE(SetUpAndSight(3));
    const Points observed = MapPoints();
    ASSERT_EQ(observed.size(), 5u) << Listed(observed);
    testkit::save_screenshot("tableobs_e2e_sighted");

    // Saved as "A" under its own name, then ended without another save.
    std::u16string caption;
    ASSERT_NO_FATAL_FAILURE(SaveAsAndEnd(u"A", &caption));
    EXPECT_EQ(caption, u"新規登録");
    EXPECT_EQ(WorkName(1), u"A");

    ASSERT_NO_FATAL_FAILURE(ExpectReopened(observed, "tableobs_e2e_reopened"));
}

// After a survey: the station moved 1 m north in the coordinate list, the field book recomputed:
// every sighted point moves exactly 1 m north; a slope distance changed in the field book and
// recomputed: that point lies at the new distance from the station.
TEST_F(TableSurveyor, ListsChangeAndRecalculationMoveTheSightedPoints) {
    using formkit::screen_test::cell;
    using formkit::screen_test::enter_text;
    using formkit::screen_test::next_screen;
    using formkit::screen_test::tap_caption_ok;
    using formkit::screen_test::tap_row;
    ASSERT_TRUE(StartMain());
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    ASSERT_NO_FATAL_FAILURE(KnownPoints());
    ASSERT_NO_FATAL_FAILURE(SetUpAndSight(3));
    const Points observed = MapPoints();
    ASSERT_EQ(observed.size(), 5u) << Listed(observed);

    Command(ID_TABLE_LIST_POINTS);
    HWND points = testkit::find_window_by_text(u"座標データ一覧");
    ASSERT_NE(points, nullptr);
    HWND list = GetDlgItem(points, IDC_TABLE_LIST);
    int row = 0;
    while (row < formkit::screen_test::row_count(list) && cell(list, row, 0) != u"    1")
        ++row;
    tap_row(list, row);
    next_screen([](HWND d) {
        enter_text(GetDlgItem(d, IDC_TABLE_POINT_X), u"1");
        tap_caption_ok(d);
    });
    testkit::tap(GetDlgItem(points, IDC_TABLE_LIST_CHANGE));
    run_until([] { return false; }, 30);
    EXPECT_EQ(std::get<0>(MapPoints()[1]), 1.0);
    testkit::save_screenshot("tableobs_e2e_point_list");

    auto recalc = [] {
        auto finish = std::make_shared<std::u16string>();
        next_screen([finish](HWND d) {
            formkit::screen_test::answer_box(IDC_TMB_OC_OK);
            next_screen([finish](HWND) {
                testkit::on_next_modal([finish](HWND box) {
                    *finish = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
                    testkit::tap(GetDlgItem(box, IDC_TMB_OK));
                });
                run_until([finish] { return !finish->empty(); }, 30000);
            });
            testkit::tap(GetDlgItem(d, IDOK));
        });
        Command(ID_TABLE_RECALC_BOOK);
        return *finish;
    };
    EXPECT_EQ(recalc(), u"観測座標の再計算を\n終了しました。");
    const Points moved = MapPoints();
    for (const auto& [no, xyz] : observed) {
        if (no <= 2)
            continue;
        EXPECT_NEAR(std::get<0>(moved.at(no)) - std::get<0>(xyz), 1.0, 1e-6) << no;
        EXPECT_NEAR(std::get<1>(moved.at(no)), std::get<1>(xyz), 1e-6) << no;
    }

    // The second sighting's slope distance made 12.345 m in the field book.
    Command(ID_TABLE_LIST_BOOK);
    HWND book = testkit::find_window_by_text(u"野帳データ一覧");
    ASSERT_NE(book, nullptr);
    HWND bookList = GetDlgItem(book, IDC_TABLE_LIST);
    tap_row(bookList, 2);
    const int sighted = std::stoi(to_utf8(cell(bookList, 2, 2)));
    const double vertical = std::stod(to_utf8(cell(bookList, 2, 4)));
    next_screen([](HWND d) {
        enter_text(GetDlgItem(d, IDC_TABLE_BOOK_DISTANCE), u"12.345");
        tap_caption_ok(d);
    });
    testkit::tap(GetDlgItem(book, IDC_TABLE_LIST_CHANGE));
    run_until([] { return false; }, 30);
    EXPECT_EQ(cell(bookList, 2, 5), u"12.345");
    testkit::save_screenshot("tableobs_e2e_book_list");
    EXPECT_EQ(recalc(), u"観測座標の再計算を\n終了しました。");
    const Points after = MapPoints();
    const auto& [sx, sy, sz] = after.at(1);
    const auto& [px, py, pz] = after.at(sighted);
    // ddd.mmss to radians for the zenith angle.
    const double deg = std::floor(vertical), min = std::floor((vertical - deg) * 100.0 + 1e-9);
    const double zenith =
        (deg + min / 60.0 + ((vertical - deg) * 100.0 - min) * 100.0 / 3600.0) * M_PI / 180.0;
    EXPECT_NEAR(std::hypot(px - sx, py - sy), 12.345 * std::sin(zenith), 0.001);
}

// 観測データ復旧 run twice over a map that still holds what it replays: nothing is stored twice, and
// the closing box says how many records were already on the map.
TEST_F(TableSurveyor, RecoveryRunTwiceStoresNothingTwice) {
    using formkit::screen_test::next_screen;
    ASSERT_TRUE(StartMain());
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    ASSERT_NO_FATAL_FAILURE(KnownPoints());
    ASSERT_NO_FATAL_FAILURE(SetUpAndSight(3));
    const Points observed = MapPoints();
    const auto rows = [] {
        int32_t n = 0;
        MapdbHvd_GetCnt(&n);
        return n;
    };
    const int32_t sightings = rows();
    auto recover = [] {
        auto finish = std::make_shared<std::u16string>();
        next_screen([finish](HWND d) {
            // The whole day, so that this minute's records are in.
            SetWindowText(GetDlgItem(d, 1077), u"0");
            SetWindowText(GetDlgItem(d, 1082), u"23");
            SetWindowText(GetDlgItem(d, 1083), u"59");
            testkit::save_screenshot("tableobs_e2e_recovery");
            formkit::screen_test::answer_box(IDC_TMB_OC_OK);
            next_screen([finish](HWND) {
                testkit::on_next_modal([finish](HWND box) {
                    *finish = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
                    testkit::save_screenshot("tableobs_e2e_recovered");
                    testkit::tap(GetDlgItem(box, IDC_TMB_OK));
                });
                run_until([finish] { return !finish->empty(); }, 30000);
            });
            testkit::tap(GetDlgItem(d, IDOK));
        });
        Command(ID_TABLE_RECOVERY);
        return *finish;
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(recover(), u"観測データの復旧を\n終了しました。\n既に地図にあったデータ：3件");
        EXPECT_EQ(Listed(MapPoints()), Listed(observed));
        EXPECT_EQ(rows(), sightings);
    }
}

// A GNSS observation stored by the reduction shows in the GNSS list and is recomputed in the
// zone set afterwards.
TEST_F(TableSurveyor, GnssObservationShowsAndRecalculatesInAnotherZone) {
    ASSERT_TRUE(StartMain());
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    SetIntJkn(u"SokuchiKei", 0);
    SetIntJkn(u"GeoHosei", 0);
    records::GnssObservation o{};
    o.solution = 0;
    o.pointNo = 601;
    o.latitude = 36.1;
    o.longitude = 139.9;
    o.height = 80.0;
    o.antennaHeight = 1.5;
    ASSERT_EQ(HeiDbPutGps(0, o), 0);
    const Points stored = MapPoints();
    ASSERT_EQ(stored.count(601), 1u) << Listed(stored);

    Command(ID_TABLE_LIST_GNSS);
    HWND gps = testkit::find_window_by_text(u"GPSデータ一覧(登録点数:1)");
    ASSERT_NE(gps, nullptr);
    HWND list = GetDlgItem(gps, IDC_TABLE_LIST);
    EXPECT_EQ(formkit::screen_test::cell(list, 0, 1), u"  601");
    EXPECT_EQ(formkit::screen_test::cell(list, 0, 3), u" 36-06-00.00000");
    EXPECT_EQ(formkit::screen_test::cell(list, 0, 8), u"VRS(FIX)");
    testkit::save_screenshot("tableobs_e2e_gnss_list");

    SetIntJkn(u"ZahyoKei", 10);
    auto finish = std::make_shared<std::u16string>();
    formkit::screen_test::next_screen([finish](HWND d) {
        formkit::screen_test::answer_box(IDC_TMB_OC_OK);
        formkit::screen_test::next_screen([finish](HWND) {
            testkit::on_next_modal([finish](HWND box) {
                *finish = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
                testkit::tap(GetDlgItem(box, IDC_TMB_OK));
            });
            run_until([finish] { return !finish->empty(); }, 30000);
        });
        testkit::tap(GetDlgItem(d, IDOK));
    });
    Command(ID_TABLE_RECALC_GNSS);
    EXPECT_EQ(*finish, u"観測座標の再計算を\n終了しました。");
    EXPECT_FALSE(IsWindowVisible(gps)) << "the recalculation hid the list";
    const Points recomputed = MapPoints();
    const double y0 = std::get<1>(stored.at(601)), z0 = std::get<2>(stored.at(601));
    const double y1 = std::get<1>(recomputed.at(601)), z1 = std::get<2>(recomputed.at(601));
    EXPECT_GT(std::abs(y1 - y0), 1000.0) << "zone 10's origin";
    EXPECT_NEAR(z1, z0, 1e-6);
}

TEST_F(TableSurveyor, AutomaticSaveOnTheClockWritesItsOwnWorkRecord) {
    ASSERT_TRUE(StartMain());
    JknPutAutoSave(1, 1);
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    ASSERT_NO_FATAL_FAILURE(KnownPoints());
    ASSERT_NO_FATAL_FAILURE(SetUpAndSight(2));
    EXPECT_EQ(WorkName(1), u"<none>");
    // The minute passes in the instrument's small steps: one jump would time out the link's
    // requests in flight.
    ASSERT_TRUE(shell::test::run_for(60000, 120000));
    EXPECT_EQ(WorkName(1), u"自動保存");
    // The automatic copy holds the map as it stood.
    const Points observed = MapPoints();
    WCHAR index[MAX_PATH]{}, data[MAX_PATH]{};
    ASSERT_EQ(JDbPart0fil(1, index, data), 0);
    ASSERT_EQ(MapdbPnt_DelNo(3), 0);
    ASSERT_EQ(MapWin_LodDat(data), 0);
    EXPECT_EQ(Listed(MapPoints()), Listed(observed));
    ASSERT_NO_FATAL_FAILURE(End(IDC_TMB_YNC_NO));
}

// The writer half of the next test, in a process of its own on the device root it is given:
// sightings stored and never saved, each point printed, then killed.
TEST_F(TableSurveyor, CHILD_WriterKilledWithUnsavedSightings) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_TRUE(StartMain());
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    ASSERT_NO_FATAL_FAILURE(KnownPoints());
    ASSERT_NO_FATAL_FAILURE(SetUpAndSight(3));
    say((Listed(MapPoints()) + "stored\n").c_str());
    run_until([] { return false; }, 120000);
}

TEST_F(TableSurveyor, KilledWithUnsavedSightingsIsTakenOverAtTheNextStart) {
    const std::string said =
        run_killed_writer("TableSurveyor.CHILD_WriterKilledWithUnsavedSightings", "stored\n");
    const size_t mark = said.find("stored\n");
    ASSERT_NE(mark, std::string::npos) << "the writer stopped before its sightings:\n" << said;
    const std::string acknowledged = said.substr(said.find("P "), mark - said.find("P "));

    // The safety log holds the set-up and the three sightings in order, numbered as the map.
    const std::vector<std::vector<uint8_t>> log = shell::test::read_safety_log(310);
    std::vector<std::string> kinds;
    for (const auto& entry : log) {
        std::string k = std::to_string(entry[0]);
        if (entry[0] == records::kTableKindTs) {
            records::TableTsObservation r{};
            std::memcpy(&r, entry.data(), std::min(entry.size(), sizeof r));
            k += "/" + std::to_string(r.observationKind) + "/" + std::to_string(r.pointNo);
        }
        kinds.push_back(k);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"0", "1/0/2", "1/1/3", "1/1/4", "1/1/5"}));

    // The next start finds the map left over: OK takes every acknowledged point over.
    ASSERT_TRUE(StartMain());
    std::vector<std::u16string> boxes;
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu(&boxes));
    EXPECT_EQ(boxes, std::vector<std::u16string>{
                         u"正常終了できていないため以前のデータが残っています。読み込みますか？"});
    testkit::save_screenshot("tableobs_e2e_taken_over");
    EXPECT_EQ(Listed(MapPoints()), acknowledged);
    // The set-up held at the kill is held again: station 1 on backsight 2, three sightings after
    // the backsight, at the instrument height they were made with.
    ASSERT_EQ(HeiDbChkBs(), 1);
    records::StationRecord station{};
    records::SightRecord sight{};
    HeiDbGetBs(&station);
    HeiDbGetSj(&sight);
    EXPECT_EQ(station.stationNo, 1);
    EXPECT_EQ(station.backsightNo, 2);
    EXPECT_EQ(sight.instrumentHeight, 1.5);
    EXPECT_EQ(sight.sightings, 4);
    ASSERT_NO_FATAL_FAILURE(End(IDC_TMB_YNC_NO));
}

TEST_F(TableSurveyor, CHILD_WriterKilledDuringARecalculation) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_TRUE(StartMain());
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    ASSERT_NO_FATAL_FAILURE(KnownPoints());
    ASSERT_NO_FATAL_FAILURE(SetUpAndSight(3));
    say((Listed(MapPoints()) + "sighted\n").c_str());
    // The station moved 1 m north, then the field book recomputed up to the first sighting.
    int32_t id = 0;
    ASSERT_EQ(MapdbPnt_GetId(1, &id), 0);
    MapPntRec station{};
    ASSERT_EQ(MapdbPnt_Get(id, &station), 0);
    station.x += 1.0;
    ASSERT_EQ(MapdbPnt_Put(&id, station), 0);
    formkit::screen_test::next_screen([](HWND d) {
        formkit::screen_test::answer_box(IDC_TMB_OC_OK);
        formkit::screen_test::next_screen([](HWND) {
            testkit::advance(1); // start
            testkit::advance(1); // the station record
            testkit::advance(1); // the first sighting
            say("recomputing\n");
            // Held here, nothing more handled, until the kill.
            std::this_thread::sleep_for(std::chrono::seconds(120));
        });
        testkit::tap(GetDlgItem(d, IDOK));
    });
    Command(ID_TABLE_RECALC_BOOK);
}

// Killed while the field book is recomputed: after the restart each sighted point is wholly
// where it was or wholly where the moved station puts it.
TEST_F(TableSurveyor, KilledDuringARecalculationLeavesEachPointOldOrNew) {
    const std::string said =
        run_killed_writer("TableSurveyor.CHILD_WriterKilledDuringARecalculation", "recomputing\n");
    const size_t mark = said.find("sighted\n");
    ASSERT_NE(mark, std::string::npos) << "the writer stopped before its sightings:\n" << said;
    ASSERT_NE(said.find("recomputing\n"), std::string::npos) << said;
    Points before;
    std::istringstream lines(said.substr(said.find("P "), mark - said.find("P ")));
    std::string tag;
    int no = 0;
    double x = 0, y = 0, z = 0;
    while (lines >> tag >> no >> x >> y >> z)
        before[no] = {x, y, z};
    ASSERT_EQ(before.size(), 5u);

    ASSERT_TRUE(StartMain());
    std::vector<std::u16string> boxes;
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu(&boxes));
    const Points after = MapPoints();
    ASSERT_EQ(after.size(), 5u) << Listed(after);
    EXPECT_EQ(std::get<0>(after.at(1)), std::get<0>(before.at(1)) + 1.0) << "the moved station";
    int moved = 0;
    for (const auto& [n, xyz] : before) {
        if (n <= 2)
            continue;
        const auto& [ax, ay, az] = after.at(n);
        const bool old = ax == std::get<0>(xyz) && ay == std::get<1>(xyz) && az == std::get<2>(xyz);
        const bool recomputed = std::abs(ax - std::get<0>(xyz) - 1.0) < 1e-6 &&
                                std::abs(ay - std::get<1>(xyz)) < 1e-6 &&
                                std::abs(az - std::get<2>(xyz)) < 1e-6;
        EXPECT_TRUE(old || recomputed) << n << ": " << Listed(after);
        moved += recomputed ? 1 : 0;
    }
    EXPECT_GE(moved, 1) << "the first sighting was recomputed before the kill";
    EXPECT_LT(moved, 3) << "killed before the last";
    testkit::save_screenshot("tableobs_e2e_recalc_killed");
    ASSERT_NO_FATAL_FAILURE(End(IDC_TMB_YNC_NO));
}

// The writer half of the next test: sightings saved as a new work record "A", the program killed
// at the rename the killer names (OLZA_TABLE_KILL_AT: the map's file, or the work-record table).
TEST_F(TableSurveyor, CHILD_WriterKilledWhileSavingANewWorkRecord) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_TRUE(StartMain());
    std::vector<std::u16string> boxes; // a map left by the run killed before is taken over
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu(&boxes));
    ASSERT_NO_FATAL_FAILURE(KnownPoints());
    ASSERT_NO_FATAL_FAILURE(SetUpAndSight(2));
    const char* at = std::getenv("OLZA_TABLE_KILL_AT");
    ASSERT_NE(at, nullptr);
    ::setenv("OLZA_KILL_AT_RENAME", at, 1);
    say((Listed(MapPoints()) + "saving\n").c_str());
    testkit::on_next_modal([](HWND dialog) {
        SetWindowText(GetDlgItem(dialog, IDC_TABLE_PART_NAME), u"A");
        testkit::tap(GetDlgItem(dialog, IDOK));
    });
    Command(ID_TABLE_SAVE_AS);
    say("saved\n");
    run_until([] { return false; }, 120000);
}

// Killed at the map's rename, then at the table's: no work record is listed without its map. The
// next start takes the working map over, and its save lists "A" with the map.
TEST_F(TableSurveyor, KilledWhileSavingANewWorkRecordNeverListsItWithoutItsMap) {
    std::string acknowledged; // the map the last writer had when it began to save
    for (const char* at : {"/INP/001.DAT", "/INP/PART.DAT"}) {
        SCOPED_TRACE(at);
        ::setenv("OLZA_TABLE_KILL_AT", at, 1);
        const std::string said =
            run_killed_writer("TableSurveyor.CHILD_WriterKilledWhileSavingANewWorkRecord", "saved\n");
        ::unsetenv("OLZA_TABLE_KILL_AT");
        const size_t mark = said.find("saving\n");
        ASSERT_NE(mark, std::string::npos) << "the writer stopped before its save:\n" << said;
        acknowledged = said.substr(said.find("P "), mark - said.find("P "));
        EXPECT_EQ(said.find("saved\n"), std::string::npos) << "killed in the middle of the save";
        ASSERT_EQ(JDbInit(), 0);
        EXPECT_EQ(JDbPart0cnt(), 0) << "a work record listed before its map was written";
    }

    ASSERT_TRUE(StartMain());
    std::vector<std::u16string> boxes;
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu(&boxes));
    EXPECT_EQ(boxes, std::vector<std::u16string>{
                         u"正常終了できていないため以前のデータが残っています。読み込みますか？"});
    const Points sighted = MapPoints();
    EXPECT_EQ(Listed(sighted), acknowledged);
    std::u16string caption;
    ASSERT_NO_FATAL_FAILURE(SaveAsAndEnd(u"A", &caption));
    EXPECT_EQ(WorkName(1), u"A");
    ASSERT_NO_FATAL_FAILURE(ExpectReopened(sighted, "tableobs_e2e_saved_after_kills"));
}

} // namespace
} // namespace olza::tableobs
