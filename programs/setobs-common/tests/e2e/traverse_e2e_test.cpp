// 図根点観測 as a surveyor runs it inside the main program, connected to the simulated robotic
// instrument (noise off) on the manual clock: a route of three stations, the instrument carried
// from mark to mark, each station's two sets observed by aiming and the strip's record key (the
// instrument's measure command). Every stored reading is checked against the world (1", 1 mm)
// and against its 136-byte copy in the safety log; a writer killed in the middle of 2L loses no
// finished step, and the killed station's table resumes at its first missing step.

#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/station_table.h"

#include "programs/setobs-common/tests/e2e/survey_fixture.h"

#include "common/records/setobs_records.h"
#include "libs/formkit/column_sort.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/kernel/utf.h"
#include "platform/user/commctrl/listview.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace olza::setobs {
namespace {

using records::ObservationRecord;
using shell::test::run_until;

// The marks: 10 the route's backsight, 1 the start, 2 and 3 the next stations, 4 the arrival.
using Mark = SurveyMark;
constexpr Mark kMarks[] = {{10, -120.0, 40.0, 9.0},
                           {1, 0.0, 0.0, 10.0},
                           {2, 95.0, 60.0, 11.2},
                           {3, 170.0, -20.0, 12.5},
                           {4, 290.0, 35.0, 10.8}};

const Mark& MarkOf(int no) {
    return MarkIn(kMarks, no);
}

class Traverse : public SurveyTest {
protected:
    void SetUp() override {
        SurveyTest::SetUp();
        SetUpSurvey("libctrlobs.so", "01-01=350\r\n", kMarks, MarkOf(1), 10);
    }
    void CarryTo(int no) { SurveyTest::CarryTo(MarkOf(no)); }

    // A control of the program's screen.
    static HWND Find(int id) { return shell::test::program_control(u"図根点観測", id); }
    static void Type(int id, std::u16string_view text) { formkit::screen_test::enter_text(Find(id), text); }

    // Answers a box: No where it asks yes or no (the automatic set is not wanted), else OK; the
    // text goes to `seen`.
    static std::function<void(HWND)> Answer(std::shared_ptr<std::vector<std::u16string>> seen) {
        return [seen](HWND box) {
            if (serve_wait_screen(box))
                return;
            if (testkit::text_of(box) == u"精度検査") { // a complete station: its judgements, accepted
                std::u16string marks = u"精度検査 ";
                for (int id :
                     {IDC_AC_OBSERVATION_MARK, IDC_AC_DOUBLE_MARK, IDC_AC_INDEX_MARK, IDC_AC_DISTANCE_MARK})
                    marks += testkit::text_of(GetDlgItem(box, id));
                seen->push_back(marks);
                SendMessage(box, WM_COMMAND, IDOK, 0);
                formkit::screen_test::end_if_open(box);
                return;
            }
            AnswerWith(box, seen.get(), {IDC_TMB_YN_NO, IDC_TMB_OK, IDC_TMB_OC_OK, static_cast<int>(IDOK)});
        };
    }
    // As Answer, but Yes to the automatic set, full-automatic in its start dialog and OK to its
    // confirmation.
    static std::function<void(HWND)> AnswerAutomatic(std::shared_ptr<std::vector<std::u16string>> seen) {
        return [seen](HWND box) {
            if (testkit::text_of(box) == u"自動対回観測開始") {
                seen->push_back(u"自動対回観測開始");
                testkit::tap(GetDlgItem(box, IDC_AS_FULL));
                testkit::on_next_modal(Answer(seen));
                testkit::tap(GetDlgItem(box, IDOK));
                formkit::screen_test::end_if_open(box);
                return;
            }
            if (HWND yes = GetDlgItem(box, IDC_TMB_YN_YES); yes != nullptr && IsWindowVisible(yes)) {
                seen->push_back(formkit::screen_test::without_line_feeds(
                    testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT))));
                testkit::tap(yes);
                formkit::screen_test::end_if_open(box);
                return;
            }
            Answer(seen)(box);
        };
    }
    // 1r by hand at station 1, then the 1r foresight's record key with every box of the automatic
    // set answered (full-automatic); `seen` collects them.
    void FirstHalfSetThenAutomatic(std::shared_ptr<std::vector<std::u16string>> seen) {
        std::vector<std::u16string> boxes;
        ASSERT_TRUE(Observe(10, &boxes));
        ASSERT_TRUE(shell::test::g_instrument->aim_at(2));
        shell::test::run_for(500);
        for (int i = 0; i < 24; ++i)
            testkit::on_next_modal(AnswerAutomatic(seen));
        testkit::tap(strip_control(shell::test::kRecordKey));
    }
    static std::vector<std::u16string> TapAnswering(HWND control) {
        return shell::test::tap_answering(control, 3, Answer);
    }

    static StationReadings Stations() { return StoredStations(true); }
    static size_t StoredCount() { return Count(Stations()); }
    static std::vector<ObservationRecord> All() { return Flat(Stations()); }

    bool InFace(bool reverse) {
        return run_until(
            [reverse] {
                const tssim::Instrument::State st = shell::test::g_instrument->state();
                return !st.moving && (st.va > std::numbers::pi) == reverse;
            },
            60000);
    }

    // Aims at the target and presses the strip's record key; true once the reading is stored.
    // Every box on the way is answered (No to the automatic set, OK to turning over).
    bool Observe(int target, std::vector<std::u16string>* boxes) {
        const size_t before = StoredCount();
        if (!shell::test::g_instrument->aim_at(target))
            return false;
        shell::test::run_for(500);
        return RecordAnswering(
            Answer, [&] { return StoredCount() > before; }, 60000, boxes);
    }

    // 図根点観測 from the program menu: route R1, 甲一, start 1, backsight 10, arrival 4.
    void StoreRoute() {
        ASSERT_TRUE(start_connected());
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(run_until([] { return Find(IDC_WORK_NAME) != nullptr; }, 60000));
        Type(IDC_WORK_NAME, u"R1");
        testkit::tap(Find(IDC_MENU1));
        ASSERT_TRUE(run_until([] { return Find(IDC_ACCURACY_CLASS) != nullptr; }, 60000));
        for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
            ADD_FAILURE() << to_utf8(b);
        ASSERT_TRUE(run_until([] { return Find(IDC_START_NO) != nullptr; }, 60000));
        Type(IDC_START_NO, u"1");
        Type(IDC_BACKSIGHT_NO, u"10");
        Type(IDC_ARRIVAL_NO, u"4");
        testkit::tap(Find(IDC_NO_ATTACH));
        for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
            ADD_FAILURE() << to_utf8(b);
        ASSERT_TRUE(run_until([] { return Find(IDC_CS_SCALE) != nullptr; }, 60000));
    }

    // The station screen (station point proposed by the route) stored; the observation screen.
    void StoreStation(const char16_t* expected) {
        EXPECT_EQ(testkit::text_of(Find(IDC_CS_STATION_NO)), expected);
        Type(IDC_CS_SCALE, u"1.0");
        Type(IDC_CS_ELEVATION, u"10.0");
        if (IsWindowEnabled(Find(IDC_CS_TEMPERATURE))) {
            Type(IDC_CS_TEMPERATURE, u"15.0");
            Type(IDC_CS_PRESSURE, u"1013.25");
        }
        Type(IDC_CS_HEIGHT, u"1.5");
        for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
            ADD_FAILURE() << to_utf8(b);
        ASSERT_TRUE(run_until([] { return Find(IDC_OB_HA) != nullptr; }, 60000));
    }

    // The station on `at` observed from `back` to `fore`, steps [first, last) of its sequence.
    void ObserveSteps(int back, int fore, int first, int last) {
        const int sequence[8] = {back, fore, fore, back, back, fore, fore, back};
        for (int s = first; s < last; ++s) {
            std::vector<std::u16string> boxes;
            ASSERT_TRUE(Observe(sequence[s], &boxes)) << "step " << s;
            if (s == 1) {
                // The 1L foresight asked for the automatic set (no), then to turn over.
                ASSERT_EQ(boxes.size(), 2u);
                EXPECT_EQ(boxes[0], u"1rの観測を終了しました。1L以降の観測を自動計測で行いますか？");
                EXPECT_EQ(boxes[1], u"機器を反転します。[OK]を押してください。");
                ASSERT_TRUE(InFace(true));
            } else if (s == 7) {
                // The last step completes the station: the check finds every figure within limits.
                ASSERT_EQ(boxes, std::vector<std::u16string>{u"精度検査 ○○○○"});
            } else {
                for (const std::u16string& b : boxes)
                    ADD_FAILURE() << "step " << s << ": " << to_utf8(b);
            }
            if (s == 5) {
                ASSERT_TRUE(InFace(false)) << "the screen turns to the normal face for 2r by itself";
            }
        }
    }

    void Station(int index, int at, int back, int fore, const char* screenshot) {
        ASSERT_NO_FATAL_FAILURE(CarryTo(at));
        const std::string text = std::to_string(at);
        const std::u16string no(text.begin(), text.end());
        ASSERT_NO_FATAL_FAILURE(StoreStation(no.c_str()));
        if (index == 0)
            testkit::save_screenshot("ctrlobs_e2e_observation");
        ASSERT_NO_FATAL_FAILURE(ObserveSteps(back, fore, 0, 8));
        ASSERT_TRUE(run_until([] { return Find(IDC_CS_SCALE) != nullptr; }, 60000))
            << "a complete station leads to the next one";
        testkit::save_screenshot(screenshot);
    }

    // A station's readings in the set order, each against the world: set 1 on the circle as the
    // instrument was set up (it keeps its readings when carried: oriented by the 1r backsight),
    // set 2 on the circle that read 270° at its 2L backsight.
    static void ExpectStation(const std::vector<ObservationRecord>& stored, int at, int back, int fore) {
        constexpr int kKinds[8] = {3, 4, 4, 3, 3, 4, 4, 3};
        const Mark& st = MarkOf(at);
        const double backAz = Azimuth(st, MarkOf(back));
        ASSERT_FALSE(stored.empty());
        const double circle = DmsDegrees(stored[0].ha) - backAz;
        for (size_t i = 0; i < stored.size(); ++i) {
            const ObservationRecord& r = stored[i];
            SCOPED_TRACE("station " + std::to_string(at) + " reading " + std::to_string(i));
            EXPECT_EQ(r.kind, kKinds[i]);
            EXPECT_EQ(r.setIndex, i < 4 ? (i == 0 || i == 1 ? 0 : 1) : (i == 4 || i == 5 ? 2 : 3));
            const int point = r.kind == 3 ? back : fore;
            EXPECT_EQ(r.pointNo, point);
            EXPECT_EQ(r.sequence, static_cast<int>(i + 1));
            EXPECT_EQ(r.source, 9);
            const Mark& t = MarkOf(point);
            const double hd = std::hypot(t.x - st.x, t.y - st.y);
            const double dz = (t.z + kHeight) - (st.z + kHeight);
            const bool reverse = r.setIndex == 1 || r.setIndex == 2;
            double ha = Azimuth(st, t) + circle + (reverse ? 180 : 0);
            if (r.setIndex >= 2)
                ha = Azimuth(st, t) - backAz + (reverse ? 270 : 90);
            EXPECT_NEAR(std::remainder(DmsDegrees(r.ha) - ha, 360.0), 0, 1.0 / 3600);
            const double zenith = std::atan2(hd, dz) * kRho;
            EXPECT_NEAR(DmsDegrees(r.va), reverse ? 360 - zenith : zenith, 1.0 / 3600);
            if (r.setIndex <= 1 && r.kind == 4) {
                EXPECT_EQ(r.distanceFlag, 1);
                EXPECT_NEAR(r.sd1, std::hypot(hd, dz), 0.001);
                EXPECT_NEAR(r.sd2, std::hypot(hd, dz), 0.001);
            } else {
                EXPECT_EQ(r.distanceFlag, 0);
            }
        }
    }

    // The observation copies of the safety log (136 bytes: work record 1, "R1", the record), in
    // order, against the stored readings.
    static void ExpectSafetyLog(const std::vector<ObservationRecord>& stored) {
        std::vector<std::vector<uint8_t>> blocks, readings;
        ASSERT_NO_FATAL_FAILURE(ReadSafetyLog(350, &blocks));
        for (const auto& b : blocks) {
            EXPECT_EQ(b.size(), 136u);
            if (b.size() < 136)
                continue;
            EXPECT_EQ(b[0], 1);
            EXPECT_EQ(std::memcmp(b.data() + 4, u"R1", 6), 0);
            if (b[32] == 3 || b[32] == 4)
                readings.emplace_back(b.begin() + 32, b.begin() + 136);
        }
        ExpectSameReadings(readings, stored);
    }
};

TEST_F(Traverse, ThreeStationsBySetsFromTheProgramMenu) {
    ASSERT_NO_FATAL_FAILURE(StoreRoute());
    ASSERT_NO_FATAL_FAILURE(Station(0, 1, 10, 2, "ctrlobs_e2e_station2"));
    ASSERT_NO_FATAL_FAILURE(Station(1, 2, 1, 3, "ctrlobs_e2e_station3"));
    ASSERT_NO_FATAL_FAILURE(Station(2, 3, 2, 4, "ctrlobs_e2e_route_done"));
    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 3u);
    const int legs[3][3] = {{1, 10, 2}, {2, 1, 3}, {3, 2, 4}};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(stations[i].size(), 8u);
        ExpectStation(stations[i], legs[i][0], legs[i][1], legs[i][2]);
    }
    // At the first mark the circle reads the azimuth as the instrument was set up.
    EXPECT_NEAR(std::remainder(DmsDegrees(stations[0][0].ha) - Azimuth(MarkOf(1), MarkOf(10)), 360.0), 0,
                1.0 / 3600);
    ExpectSafetyLog(All());
}

bool ModalOpen(HWND screen) {
    auto* d = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen));
    return IsWindow(screen) && d != nullptr && d->ContinueModal();
}

// The route observed, then 野帳計算 of every station from the menu: every row "○", and the field
// book read back through pointstore holds the world's angles and reduced distances (1", 1 mm);
// 路線精度検査 with the start, backsight and arrival in the coordinate list closes within 1 mm, and
// shows "ERROR：" once a station's observations are deleted.
TEST_F(Traverse, FieldBookAndRouteInspectionOfTheRoute) {
    ASSERT_NO_FATAL_FAILURE(StoreRoute());
    ASSERT_NO_FATAL_FAILURE(Station(0, 1, 10, 2, "ctrlobs_e2e_station2"));
    ASSERT_NO_FATAL_FAILURE(Station(1, 2, 1, 3, "ctrlobs_e2e_station3"));
    ASSERT_NO_FATAL_FAILURE(Station(2, 3, 2, 4, "ctrlobs_e2e_route_done"));
    testkit::tap(Find(IDC_BUTTON0)); // 終了: the menu
    ASSERT_TRUE(run_until([] { return Find(IDC_MENU5) != nullptr; }, 60000));

    std::vector<std::u16string> marks;
    testkit::on_next_modal([&marks](HWND selection) {
        testkit::on_next_modal([](HWND calc) { run_until([calc] { return !ModalOpen(calc); }, 60000); });
        testkit::tap(GetDlgItem(selection, IDC_KC_START));
        HWND results = GetDlgItem(selection, IDC_KC_RESULTS);
        const int rows = static_cast<int>(SendMessage(results, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row)
            marks.push_back(formkit::ListItemText(results, row, 0));
        formkit::screen_test::end_if_open(selection);
    });
    testkit::tap(Find(IDC_MENU5));
    testkit::forget_pending_answers();
    EXPECT_EQ(marks, (std::vector<std::u16string>{u"○", u"○", u"○"}));
    const int legs[3][3] = {{1, 10, 2}, {2, 1, 3}, {3, 2, 4}};
    for (const auto& leg : legs) {
        SCOPED_TRACE(leg[0]);
        const int entry = JYaSearchNo(leg[0], leg[1], leg[2]);
        ASSERT_GE(entry, 0);
        double angle = 0, vertical = 0, distance = 0;
        ASSERT_EQ(JYaGetAVD(entry, &angle, &vertical, &distance), 0);
        const Mark& at = MarkOf(leg[0]);
        const Mark& to = MarkOf(leg[2]);
        const double expected = std::fmod(Azimuth(at, to) - Azimuth(at, MarkOf(leg[1])) + 720.0, 360.0);
        EXPECT_NEAR(std::remainder(DmsDegrees(angle) - expected, 360.0), 0, 1.0 / 3600);
        EXPECT_EQ(vertical, 90.0);
        // Scale factor 1.0, elevation 10 m.
        EXPECT_NEAR(distance, std::hypot(to.x - at.x, to.y - at.y) * 6370000.0 / 6370010.0, 0.001);
    }
    EXPECT_EQ(JYaGetCnt(), 3);

    for (int no : {1, 10, 4}) {
        // The station screens entered the stations' numbers into the list already.
        int record = JZaSearchNo(no);
        if (record < 0)
            record = JZaAppendNoName(no, u"");
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, MarkOf(no).x, MarkOf(no).y), 0);
    }
    std::vector<std::u16string> shown;
    testkit::on_next_modal([&shown](HWND inspection) {
        run_until([inspection] { return testkit::text_of(inspection) == u"路線精度検査結果"; }, 60000);
        for (int id : {IDC_RA_N, IDC_RA_X, IDC_RA_Y, IDC_RA_X_MARK, IDC_RA_Y_MARK, IDC_RA_ANGLE_MARK})
            shown.push_back(testkit::text_of(GetDlgItem(inspection, id)));
        testkit::save_screenshot("ctrlobs_e2e_route_accuracy");
        formkit::screen_test::end_if_open(inspection);
    });
    testkit::tap(Find(IDC_MENU3));
    testkit::forget_pending_answers();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], u"3点");
    EXPECT_LE(std::fabs(std::stod(to_utf8(shown[1]))), 0.001);
    EXPECT_LE(std::fabs(std::stod(to_utf8(shown[2]))), 0.001);
    EXPECT_EQ(shown[3], u"○");
    EXPECT_EQ(shown[4], u"○");
    EXPECT_EQ(shown[5], u"--");

    // The second station's first set pair deleted behind the program: the route breaks there.
    JDbNodeLoc root{}, station{}, pair{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, 1, u""), 0);
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &station), 0);
    ASSERT_EQ(JDbNode0next(&station), 0);
    ASSERT_EQ(JDbNode0top(station.part, station.node, station.slot, &pair), 0);
    for (int p = -1; JDbData0top(pair.part, pair.node, pair.slot, &p) == 0 && p >= 0;)
        ASSERT_EQ(JDbData0del(pair.part, pair.node, pair.slot, p), 0);
    std::vector<std::u16string> lines;
    testkit::on_next_modal([&lines](HWND inspection) {
        run_until(
            [inspection] { return testkit::text_of(GetDlgItem(inspection, IDC_RA_LINE1)) == u"ERROR："; },
            60000);
        lines = {testkit::text_of(GetDlgItem(inspection, IDC_RA_LINE1)),
                 testkit::text_of(GetDlgItem(inspection, IDC_RA_LINE2))};
        formkit::screen_test::end_if_open(inspection);
    });
    testkit::tap(Find(IDC_MENU3));
    testkit::forget_pending_answers();
    EXPECT_EQ(lines, (std::vector<std::u16string>{
                         u"ERROR：", u"路線が正しく構成できていません。\n観測データを確認して下さい。"}));
}

// The writer half of the next test, run in a process of its own on the device root it is given:
// station 1 complete, station 2 up to its 2L backsight, then killed.
TEST_F(Traverse, CHILD_WriterKilledInTwoL) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(StoreRoute());
    ASSERT_NO_FATAL_FAILURE(Station(0, 1, 10, 2, "ctrlobs_e2e_writer_station2"));
    ASSERT_NO_FATAL_FAILURE(CarryTo(2));
    ASSERT_NO_FATAL_FAILURE(StoreStation(u"2"));
    ASSERT_NO_FATAL_FAILURE(ObserveSteps(1, 3, 0, 5));
    say(("stored " + std::to_string(StoredCount()) + "\n").c_str());
    run_until([] { return false; }, 120000);
}

TEST_F(Traverse, KilledInTwoLLosesNoFinishedStep) {
    const std::string said = run_killed_writer("Traverse.CHILD_WriterKilledInTwoL", "stored 13\n");
    ASSERT_NE(said.find("stored 13\n"), std::string::npos) << "the writer stopped early:\n" << said;

    auto stations = Stations();
    ASSERT_EQ(stations.size(), 2u);
    ASSERT_EQ(stations[0].size(), 8u);
    ASSERT_EQ(stations[1].size(), 5u);
    ExpectStation(stations[0], 1, 10, 2);
    ExpectStation(stations[1], 2, 1, 3);
    ExpectSafetyLog(All());

    // The work record continued from the work-record tab: the route reopens on the station
    // screen with a new station after the last; station 2, taken up from the station search,
    // opens on its first step, and 次へ> steps over its stored readings to the first missing
    // one, the 2L foresight.
    ASSERT_TRUE(start_connected());
    ASSERT_NO_FATAL_FAILURE(continue_work_record(0, 1));
    ASSERT_TRUE(run_until([] { return Find(IDC_WORK_NAME) != nullptr; }, 60000));
    EXPECT_EQ(testkit::text_of(Find(IDC_WORK_NAME)), u"R1");
    testkit::tap(Find(IDC_MENU1));
    ASSERT_TRUE(run_until([] { return Find(IDC_ACCURACY_CLASS) != nullptr; }, 60000));
    testkit::tap(Find(IDC_BUTTON5));
    ASSERT_TRUE(run_until([] { return Find(IDC_START_NO) != nullptr; }, 60000));
    for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
        ADD_FAILURE() << to_utf8(b);
    ASSERT_TRUE(run_until([] { return Find(IDC_CS_SCALE) != nullptr; }, 60000));
    testkit::save_screenshot("ctrlobs_e2e_reopened");
    EXPECT_EQ(testkit::text_of(Find(IDC_CS_STATION_NO)), u"3") << "a new station, on station 2's foresight";
    TakeUpStation(Find(IDC_BUTTON1), IDC_SR_LIST, 1);
    EXPECT_EQ(testkit::text_of(Find(IDC_CS_STATION_NO)), u"2");
    // On to its observation: the 1r backsight as stored, shown with its half-set button.
    for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
        ADD_FAILURE() << to_utf8(b);
    ASSERT_TRUE(run_until([] { return Find(IDC_OB_HA) != nullptr; }, 60000));
    testkit::save_screenshot("ctrlobs_e2e_resumed_first_step");
    EXPECT_EQ(testkit::text_of(Find(IDC_OB_HALF_BUTTON)), u"1r");
    EXPECT_TRUE(IsWindowVisible(Find(IDC_OB_HALF_BUTTON)));
    EXPECT_EQ(testkit::text_of(Find(IDC_OB_KIND_LABEL)), u"後視点");
    EXPECT_EQ(testkit::text_of(Find(IDC_OB_POINT_NO)), u"1");
    // Over the four stored readings after it, asking nothing; at the first missing step the
    // instrument, started in the normal face, is turned over for 2L.
    for (int step = 0; step < 4; ++step)
        for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
            ADD_FAILURE() << step << ": " << to_utf8(b);
    EXPECT_EQ(TapAnswering(Find(IDC_BUTTON5)),
              std::vector<std::u16string>{u"機器を反転します。[OK]を押してください。"});
    testkit::save_screenshot("ctrlobs_e2e_resumed");
    EXPECT_EQ(testkit::text_of(Find(IDC_OB_HALF_LABEL)), u"2L");
    EXPECT_EQ(testkit::text_of(Find(IDC_OB_KIND_LABEL)), u"視準点");
    EXPECT_EQ(testkit::text_of(Find(IDC_OB_POINT_NO)), u"3");
    ASSERT_EQ(Stations().size(), 2u) << "no station stored on reopening";
    ASSERT_EQ(LoadWorkRecord(350, u"図根点観測", 1), 0);
    ASSERT_EQ(Ctx().stationCount, 2);
    Ctx().currentStation = 1;
    StationRecord st;
    ASSERT_EQ(ReadStationRecord(1, &st), 1);
    ASSERT_EQ(LoadStationObservations(1), 5);
    int set = -1, kind = -1;
    ASSERT_EQ(FirstMissingStep(&set, &kind), 0);
    EXPECT_EQ(set, 2);
    EXPECT_EQ(kind, 4);
    ObservationRecord next;
    ASSERT_EQ(PrepareObservation(5, &next), 1);
    EXPECT_EQ(next.pointNo, 3);
    stations = Stations();
    EXPECT_EQ(stations[1].size(), 5u) << "reopening wrote nothing";
}

// Station 1 by the full-automatic set: 1r backsight and foresight by hand, "Yes" to the automatic
// set, "全自動"; the program turns, locks and records the remaining six readings and the check
// shows every figure within limits; OK records the end time.
TEST_F(Traverse, StationByTheFullAutomaticSet) {
    ASSERT_NO_FATAL_FAILURE(StoreRoute());
    ASSERT_NO_FATAL_FAILURE(StoreStation(u"1"));
    auto seen = std::make_shared<std::vector<std::u16string>>();
    ASSERT_NO_FATAL_FAILURE(FirstHalfSetThenAutomatic(seen));
    const bool done = run_until([] { return Find(IDC_CS_SCALE) != nullptr; }, 240000);
    testkit::forget_pending_answers();
    std::string said;
    for (const std::u16string& b : *seen)
        said += to_utf8(b) + "\n";
    ASSERT_TRUE(done) << "the run did not reach the next station; boxes:\n" << said;
    EXPECT_EQ(*seen, (std::vector<std::u16string>{
                         u"1rの観測を終了しました。1L以降の観測を自動計測で行いますか？",
                         u"自動対回観測開始",
                         u"自動対回観測を開始します。よろしいですか？注意：精度劣化の原因となるため、"
                         u"　　　機器動作中は手を触れないで　　　ください。",
                         u"精度検査 ○○○○",
                     }));
    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 1u);
    ASSERT_EQ(stations[0].size(), 8u);
    ExpectStation(stations[0], 1, 10, 2);
    ExpectSafetyLog(All());
    StationRecord st;
    ASSERT_EQ(LoadWorkRecord(350, u"図根点観測", 1), 0);
    ASSERT_EQ(ReadStationRecordAt(0, &st), 1);
    EXPECT_EQ(st.ctrlEndFlag, 1);
}

// The backsight taken out of the world during a run: the search for 1L B fails and the run
// stops with its reason; put back, "自動" goes on with the open targets only.
TEST_F(Traverse, AutomaticSetStoppedByALostPrismResumes) {
    ASSERT_NO_FATAL_FAILURE(StoreRoute());
    ASSERT_NO_FATAL_FAILURE(StoreStation(u"1"));
    auto seen = std::make_shared<std::vector<std::u16string>>();
    ASSERT_EQ(shell::test::g_instrument->control("hide 10"), "ok");
    ASSERT_NO_FATAL_FAILURE(FirstHalfSetThenAutomatic(seen));
    const bool stopped = run_until(
        [&seen] {
            return std::find(seen->begin(), seen->end(),
                             u"プリズムが見つからないため、処理を中止しました。") != seen->end();
        },
        240000);
    testkit::forget_pending_answers();
    ASSERT_TRUE(stopped) << Said(*seen);
    ASSERT_EQ(StoredCount(), 3u) << "1L F recorded before the lost backsight";

    ASSERT_EQ(shell::test::g_instrument->control("show 10"), "ok");
    seen->clear();
    for (int i = 0; i < 24; ++i)
        testkit::on_next_modal(AnswerAutomatic(seen));
    testkit::tap(Find(IDC_BUTTON3));
    const bool done = run_until([] { return Find(IDC_CS_SCALE) != nullptr; }, 240000);
    testkit::forget_pending_answers();
    ASSERT_TRUE(done) << Said(*seen);
    EXPECT_EQ(*seen, (std::vector<std::u16string>{
                         u"自動対回観測開始",
                         u"自動対回観測を開始します。よろしいですか？注意：精度劣化の原因となるため、"
                         u"　　　機器動作中は手を触れないで　　　ください。",
                         u"精度検査 ○○○○",
                     }));
    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 1u);
    ASSERT_EQ(stations[0].size(), 8u) << "each target observed once";
    ExpectStation(stations[0], 1, 10, 2);
    ExpectSafetyLog(All());
}

// The writer of the kill test below: a full-automatic run stalled (the instrument muted) once it
// has recorded 1L F, 1L B and 2L B.
TEST_F(Traverse, CHILD_AutomaticWriter) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(StoreRoute());
    ASSERT_NO_FATAL_FAILURE(StoreStation(u"1"));
    auto seen = std::make_shared<std::vector<std::u16string>>();
    ASSERT_NO_FATAL_FAILURE(FirstHalfSetThenAutomatic(seen));
    ASSERT_TRUE(run_until([] { return StoredCount() >= 5; }, 240000)) << Said(*seen);
    ASSERT_EQ(shell::test::g_instrument->control("mute"), "ok");
    shell::test::run_for(200);
    say(("stored " + std::to_string(StoredCount()) + "\n").c_str());
    run_until([] { return false; }, 120000);
}

TEST_F(Traverse, KilledDuringAnAutomaticSetLosesNoReading) {
    const std::string said = run_killed_writer("Traverse.CHILD_AutomaticWriter", "stored 5\n");
    ASSERT_NE(said.find("stored 5\n"), std::string::npos) << "the writer stopped early:\n" << said;
    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 1u);
    ASSERT_EQ(stations[0].size(), 5u);
    ExpectStation(stations[0], 1, 10, 2);
    ExpectSafetyLog(All());
}

} // namespace
} // namespace olza::setobs
