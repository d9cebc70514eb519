// 突出点観測 as a surveyor runs it inside the main program, connected to the simulated robotic
// instrument (noise off) on the manual clock: a station's backsight and six points observed in
// face left with both distances, then in face right by aiming and the strip's record key alone,
// the discrimination finding every point's number; the accuracy check ending the station. Every
// stored reading is checked against the world (1", 1 mm) and against its copy in the safety log.
// A writer killed in the middle of face right loses no recorded reading and the station's table
// reads back the same. The full-automatic 1L run on a station and, after the instrument is carried
// to another mark, on the next one. 筆界点観測 refuses a face-right reading.

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/station_table.h"

#include "programs/setobs-common/tests/e2e/survey_fixture.h"

#include "common/records/setobs_records.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/resultwin/resultwin.h"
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

// 1 the station, 10 its backsight, 21-26 the projection points.
using Mark = SurveyMark;
constexpr Mark kMarks[] = {{10, 120.0, 0.0, 9.0},  {1, 0.0, 0.0, 10.0},    {21, 30.0, 20.0, 10.2},
                           {22, 10.0, 45.0, 11.0}, {23, -25.0, 35.0, 9.6}, {24, -40.0, -10.0, 10.4},
                           {25, -5.0, -50.0, 9.1}, {26, 35.0, -30.0, 11.3}};
constexpr int kPoints[] = {21, 22, 23, 24, 25, 26};

const Mark& MarkOf(int no) {
    return MarkIn(kMarks, no);
}

class SpurSurvey : public SurveyTest {
protected:
    void SetUp() override {
        SurveyTest::SetUp();
        SetUpSurvey("libspurobs.so", "01-01=351\r\n01-02=352\r\n", kMarks, MarkOf(1), 10);
    }

    // The telescope plunged and turned: the other face, still on the last target.
    static void TurnOver() {
        const tssim::Instrument::State st = shell::test::g_instrument->state();
        const double ha = std::fmod(st.ha * kRho + 180.0, 360.0);
        const double va = 360.0 - st.va * kRho;
        ASSERT_EQ(shell::test::g_instrument->control("look " + std::to_string(ha) + " " + std::to_string(va)),
                  "ok");
        shell::test::run_for(200);
    }

    // A control of the program's screen: the window of the program's title whose title label
    // says so too.
    static HWND Find(int id) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            if (!IsWindowVisible(w))
                continue;
            const std::u16string title = testkit::text_of(w);
            if (title != u"突出点観測" && title != u"筆界点観測")
                continue;
            HWND label = GetDlgItem(w, IDC_TITLE);
            if (label == nullptr || testkit::text_of(label) != title)
                continue;
            // The screen's own control first: a combo box's edit inside carries an id too.
            if (HWND c = GetDlgItem(w, id))
                return c;
            if (HWND c = testkit::find_control(w, id))
                return c;
        }
        return nullptr;
    }
    static void Type(int id, std::u16string_view text) { formkit::screen_test::enter_text(Find(id), text); }

    // Answers a box with OK (or Yes), its text to `seen`; the accuracy check is asked for, its
    // marks noted and accepted.
    static std::function<void(HWND)> Answer(std::shared_ptr<std::vector<std::u16string>> seen) {
        return [seen](HWND box) {
            const std::u16string title = testkit::text_of(box);
            if (serve_wait_screen(box))
                return;
            if (title == u"精度検査確認") {
                seen->push_back(title);
                testkit::on_next_modal(Answer(seen));
                testkit::tap(GetDlgItem(box, IDC_AQ_DO));
                formkit::screen_test::end_if_open(box);
                return;
            }
            if (title == u"精度検査") {
                testkit::advance(100);
                testkit::pump();
                HWND list = GetDlgItem(box, IDC_SA_LIST);
                std::u16string marks = u"精度検査 ";
                const int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
                for (int i = 0; i < n; ++i) {
                    WCHAR text[8] = {};
                    LVITEM item{};
                    item.pszText = text;
                    item.cchTextMax = 8;
                    SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(i),
                                reinterpret_cast<LPARAM>(&item));
                    marks += text;
                }
                marks += u" " + testkit::text_of(GetDlgItem(box, IDC_SA_JUDGEMENT));
                seen->push_back(marks);
                SendMessage(box, WM_COMMAND, IDOK, 0);
                formkit::screen_test::end_if_open(box);
                return;
            }
            AnswerWith(box, seen.get(), {IDC_TMB_YN_YES, IDC_TMB_OK, IDC_TMB_OC_OK, static_cast<int>(IDOK)});
        };
    }
    static std::vector<std::u16string> TapAnswering(HWND control) {
        return shell::test::tap_answering(control, 3, Answer);
    }

    static StationReadings Stations() { return StoredStations(false); }
    static size_t StoredCount() { return Count(Stations()); }
    static std::vector<ObservationRecord> All() { return Flat(Stations()); }

    // Aims at the target and presses the strip's record key; the boxes on the way; `stored`
    // whether a reading was stored.
    std::vector<std::u16string> Observe(int target, bool* stored) {
        const size_t before = StoredCount();
        EXPECT_TRUE(shell::test::g_instrument->aim_at(target)) << target;
        shell::test::run_for(500);
        std::vector<std::u16string> boxes;
        *stored = RecordAnswering(
            Answer, [&] { return StoredCount() > before; }, 20000, &boxes);
        return boxes;
    }
    void ObserveQuietly(int target) {
        bool stored = false;
        for (const std::u16string& b : Observe(target, &stored))
            ADD_FAILURE() << "target " << target << ": " << to_utf8(b);
        EXPECT_TRUE(stored) << "target " << target;
    }

    // The program from the start page's button: work record W1, a new station on `at`.
    void StoreStation(int button, int at) {
        ASSERT_TRUE(start_connected());
        testkit::tap(item(button));
        ASSERT_TRUE(run_until([] { return Find(IDC_WORK_NAME) != nullptr; }, 60000));
        Type(IDC_WORK_NAME, u"W1");
        testkit::tap(Find(IDC_MENU1));
        ASSERT_TRUE(run_until([] { return Find(IDC_SS_GRADE) != nullptr; }, 60000));
        ASSERT_NO_FATAL_FAILURE(StoreNextStation(at));
    }
    void StoreNextStation(int at) {
        const std::string text = std::to_string(at);
        Type(IDC_SS_STATION_NO, std::u16string(text.begin(), text.end()));
        Type(IDC_SS_SCALE, u"1.0");
        Type(IDC_SS_ELEVATION, u"10.0");
        if (IsWindowEnabled(Find(IDC_SS_TEMPERATURE))) {
            Type(IDC_SS_TEMPERATURE, u"15.0");
            Type(IDC_SS_PRESSURE, u"1013.25");
        }
        Type(IDC_SS_HEIGHT, u"1.5");
        for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
            ADD_FAILURE() << to_utf8(b);
        ASSERT_TRUE(run_until([] { return Find(IDC_KS_HA) != nullptr; }, 60000));
    }
    // The backsight (its number keyed, its distances where asked) and the points in face left,
    // the first point's number keyed and the next ones proposed.
    void FaceLeft(int backsight, const std::vector<int>& points, bool backsightDistance = false) {
        const std::string b = std::to_string(backsight);
        Type(IDC_KS_POINT_NO, std::u16string(b.begin(), b.end()));
        // The box may come ticked from the station before.
        if (backsightDistance && SendMessage(Find(IDC_KS_DISTANCE), BM_GETCHECK, 0, 0) != BST_CHECKED)
            testkit::tap(Find(IDC_KS_DISTANCE));
        ObserveQuietly(backsight);
        ASSERT_EQ(testkit::text_of(Find(IDC_KS_KIND_LABEL)), u"視準点");
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string p = std::to_string(points[i]);
            if (i == 0)
                Type(IDC_KS_POINT_NO, std::u16string(p.begin(), p.end()));
            else
                EXPECT_EQ(testkit::text_of(Find(IDC_KS_POINT_NO)), std::u16string(p.begin(), p.end()));
            ObserveQuietly(points[i]);
        }
    }

    // Each reading against the world: the circle as oriented by the face-left backsight.
    static void ExpectReadings(const std::vector<ObservationRecord>& stored, int at, int back) {
        const Mark& st = MarkOf(at);
        ASSERT_FALSE(stored.empty());
        const double circle = DmsDegrees(stored[0].ha) - Azimuth(st, MarkOf(back));
        for (size_t i = 0; i < stored.size(); ++i) {
            const ObservationRecord& r = stored[i];
            SCOPED_TRACE("station " + std::to_string(at) + " reading " + std::to_string(i));
            EXPECT_EQ(r.kind, r.pointNo == back ? 1 : 2);
            EXPECT_EQ(r.sequence, static_cast<int>(i + 1));
            const Mark& t = MarkOf(r.pointNo);
            const double hd = std::hypot(t.x - st.x, t.y - st.y);
            const double dz = t.z - st.z;
            const bool reverse = r.setIndex == 1;
            const double ha = Azimuth(st, t) + circle + (reverse ? 180 : 0);
            EXPECT_NEAR(std::remainder(DmsDegrees(r.ha) - ha, 360.0), 0, 1.0 / 3600);
            const double zenith = std::atan2(hd, dz) * kRho;
            EXPECT_NEAR(DmsDegrees(r.va), reverse ? 360 - zenith : zenith, 1.0 / 3600);
            if (r.setIndex == 0 && r.kind == 2) {
                EXPECT_EQ(r.distanceFlag, 1);
                EXPECT_NEAR(r.sd1, std::hypot(hd, dz), 0.001);
                EXPECT_NEAR(r.sd2, std::hypot(hd, dz), 0.001);
            }
        }
    }
    // The observation copies of the safety log (the 104-byte record alone) against the stored
    // readings, in order.
    static void ExpectSafetyLog(const std::vector<ObservationRecord>& stored) {
        std::vector<std::vector<uint8_t>> blocks, readings;
        ASSERT_NO_FATAL_FAILURE(ReadSafetyLog(351, &blocks));
        for (const auto& b : blocks) {
            EXPECT_EQ(b.size(), 104u);
            if (b.size() >= 104 && (b[0] == 1 || b[0] == 2))
                readings.emplace_back(b.begin(), b.begin() + 104);
        }
        ExpectSameReadings(readings, stored);
    }

    // "自動" → "全自動" on the observation screen of station `station` (0-based), the start
    // confirmed; waits for the run to end the station at the check, each target within 20 s of
    // the instrument's clock so that a stall fails at once with what it reached.
    void FullAutomatic(size_t station, const char* runningShot, const char* doneShot) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        testkit::on_next_modal([seen](HWND d) {
            seen->push_back(testkit::text_of(d) + u" " + testkit::text_of(GetDlgItem(d, IDC_SAS_REMAINING)));
            testkit::tap(GetDlgItem(d, IDC_SAS_FULL));
            // The instrument's wait screen of each turn takes an answer too.
            for (int i = 0; i < 24; ++i)
                testkit::on_next_modal(Answer(seen));
            testkit::tap(GetDlgItem(d, IDOK));
            formkit::screen_test::end_if_open(d);
        });
        testkit::tap(Find(IDC_BUTTON0));
        testkit::tap(Find(IDC_BUTTON1));
        const auto readings = [station] {
            const auto stations = Stations();
            return stations.size() > station ? stations[station].size() : 0;
        };
        bool done = false;
        for (bool moving = true; moving && !done;) {
            const size_t before = readings();
            moving = run_until(
                [&] {
                    done = Find(IDC_SS_GRADE) != nullptr;
                    return done || readings() > before;
                },
                20000);
            if (readings() == 4)
                testkit::save_screenshot(runningShot);
        }
        testkit::forget_pending_answers();
        const tssim::Instrument::State at = shell::test::g_instrument->state();
        ASSERT_TRUE(done) << "the run did not end the station; " << readings() << " readings, instrument at "
                          << at.ha * kRho << " " << at.va * kRho << " tracking " << at.tracking << " on "
                          << at.locked_target << "; boxes:\n"
                          << Said(*seen);
        testkit::save_screenshot(doneShot);
        EXPECT_EQ(*seen, (std::vector<std::u16string>{
                             u"自動対回観測開始 1L:  3点",
                             u"自動対回観測を開始します。よろしいですか？注意：精度劣化の原因となるため、"
                             u"　　　機器動作中は手を触れないで　　　ください。",
                             u"精度検査 ○○○ ○",
                         }));
    }
    // A station of the full-automatic run: the backsight and both points in face left, then face
    // 1L in reverse order; every reading against the world and the backsight's face-left
    // distance, which the full-automatic set needs.
    static void ExpectFullAutomatic(const std::vector<ObservationRecord>& stored, int at, int back,
                                    const std::vector<int>& points) {
        ASSERT_EQ(stored.size(), 6u);
        const int order[] = {back, points[0], points[1], points[1], points[0], back};
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(stored[i].pointNo, order[i]) << i;
            EXPECT_EQ(stored[i].setIndex, i < 3 ? 0 : 1) << i;
        }
        ExpectReadings(stored, at, back);
        const Mark& st = MarkOf(at);
        const Mark& bs = MarkOf(back);
        EXPECT_EQ(stored[0].distanceFlag, 1);
        EXPECT_NEAR(stored[0].sd1, std::hypot(std::hypot(bs.x - st.x, bs.y - st.y), bs.z - st.z), 0.001);
    }
};

TEST_F(SpurSurvey, FaceRightByDiscrimination) {
    ASSERT_NO_FATAL_FAILURE(StoreStation(IDC_PRG_BUTTON1, 1));
    ASSERT_NO_FATAL_FAILURE(FaceLeft(10, {21, 22, 23, 24, 25, 26}));
    testkit::save_screenshot("spurobs_e2e_face_left");
    // The confirmation drawing holds the station, the backsight and every point measured.
    for (int p : {1, 10, 21, 22, 23, 24, 25, 26}) {
        double x = 0, y = 0;
        EXPECT_EQ(KakWin_GetPntCrd(p, &x, &y), 0) << p;
    }
    // Face right: aimed only; the discrimination gives each reading its number.
    ASSERT_NO_FATAL_FAILURE(TurnOver());
    for (int p : kPoints)
        ObserveQuietly(p);
    ObserveQuietly(10);
    testkit::save_screenshot("spurobs_e2e_face_right");
    auto stations = Stations();
    ASSERT_EQ(stations.size(), 1u);
    ASSERT_EQ(stations[0].size(), 14u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(stations[0][7 + i].pointNo, kPoints[i]);
        EXPECT_EQ(stations[0][7 + i].setIndex, 1);
    }
    EXPECT_EQ(stations[0][13].pointNo, 10);
    ExpectReadings(stations[0], 1, 10);

    // 終了: the check, every point "○"; OK ends the station.
    auto checked = std::make_shared<std::vector<std::u16string>>();
    testkit::on_next_modal(Answer(checked));
    testkit::tap(Find(IDC_BUTTON1));
    ASSERT_TRUE(run_until([] { return Find(IDC_SS_GRADE) != nullptr; }, 60000)) << Said(*checked);
    testkit::forget_pending_answers();
    EXPECT_EQ(*checked, (std::vector<std::u16string>{u"精度検査確認", u"精度検査 ○○○○○○○ ○"}));
    ASSERT_EQ(Stations().size(), 1u);
    ExpectSafetyLog(All());
}

// The writer of the kill test below: the face-left readings and three face-right ones.
TEST_F(SpurSurvey, CHILD_WriterKilledInFaceRight) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(StoreStation(IDC_PRG_BUTTON1, 1));
    ASSERT_NO_FATAL_FAILURE(FaceLeft(10, {21, 22, 23, 24, 25, 26}));
    ASSERT_NO_FATAL_FAILURE(TurnOver());
    for (int p : {21, 22, 23})
        ObserveQuietly(p);
    say(("stored " + std::to_string(StoredCount()) + "\n").c_str());
    run_until([] { return false; }, 120000);
}

TEST_F(SpurSurvey, KilledInFaceRightLosesNoReading) {
    const std::string said = run_killed_writer("SpurSurvey.CHILD_WriterKilledInFaceRight", "stored 10\n");
    ASSERT_NE(said.find("stored 10\n"), std::string::npos) << "the writer stopped early:\n" << said;
    auto stations = Stations();
    ASSERT_EQ(stations.size(), 1u);
    ASSERT_EQ(stations[0].size(), 10u);
    ExpectReadings(stations[0], 1, 10);
    ExpectSafetyLog(All());

    // Continued from the work-record tab: a new station is offered after the last; station 1,
    // taken up from the station search, reopens on the same table; its observation opens on the
    // backsight as stored, 次へ> steps over the stored readings, storing nothing again, and face
    // right goes on with the next point.
    ASSERT_TRUE(start_connected());
    ASSERT_NO_FATAL_FAILURE(continue_work_record(0, 1));
    ASSERT_TRUE(run_until([] { return Find(IDC_WORK_NAME) != nullptr; }, 60000));
    testkit::tap(Find(IDC_MENU1));
    ASSERT_TRUE(run_until([] { return Find(IDC_SS_GRADE) != nullptr; }, 60000));
    testkit::save_screenshot("spurobs_e2e_reopened");
    EXPECT_NE(testkit::text_of(Find(IDC_SS_STATION_NO)), u"1") << "a new station after the last";
    TakeUpStation(Find(IDC_BUTTON1), IDC_SSR_LIST, 0);
    EXPECT_EQ(testkit::text_of(Find(IDC_SS_STATION_NO)), u"1");
    EXPECT_EQ(Stations()[0].size(), 10u) << "reopening wrote nothing";
    ASSERT_EQ(LoadWorkRecord(351, u"突出点観測", 1), 0);
    Ctx().currentStation = 0;
    ASSERT_EQ(LoadStationObservations(0), 10);
    EXPECT_EQ(RemainingSpur().face1, 4);
    const ObservationTable& t = Table();
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(t.entries[static_cast<size_t>(k)].point, stations[0][static_cast<size_t>(k)].pointNo) << k;
        EXPECT_EQ(t.entries[static_cast<size_t>(k)].setIndex, stations[0][static_cast<size_t>(k)].setIndex)
            << k;
    }
    for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
        ADD_FAILURE() << to_utf8(b);
    ASSERT_TRUE(run_until([] { return Find(IDC_KS_HA) != nullptr; }, 60000));
    testkit::save_screenshot("spurobs_e2e_resumed_first_entry");
    EXPECT_EQ(testkit::text_of(Find(IDC_KS_KIND_LABEL)), u"後視点");
    EXPECT_EQ(testkit::text_of(Find(IDC_KS_POINT_NO)), u"10");
    EXPECT_TRUE(IsWindowVisible(Find(IDC_KS_FACE_BUTTON)));
    for (int entry = 0; entry < 10; ++entry)
        for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
            ADD_FAILURE() << entry << ": " << to_utf8(b);
    EXPECT_FALSE(IsWindowVisible(Find(IDC_KS_FACE_BUTTON))) << "a new entry after the stored ones";
    EXPECT_EQ(Stations()[0].size(), 10u) << "stepping over stored nothing again";
    if (testkit::text_of(Find(IDC_KS_FACE_LABEL)) != u"1L") {
        ASSERT_NO_FATAL_FAILURE(TurnOver());
    }
    ObserveQuietly(24);
    testkit::save_screenshot("spurobs_e2e_resumed");
    stations = Stations();
    ASSERT_EQ(stations[0].size(), 11u);
    EXPECT_EQ(stations[0][10].pointNo, 24);
    EXPECT_EQ(stations[0][10].setIndex, 1);
    ExpectReadings(stations[0], 1, 10);
}

// The full-automatic 1L set on two stations: on each, the backsight with its distances and two
// points in face left, then "自動" → "全自動"; the program turns, locks and records every target in
// face 1L, and the accuracy check it opens at the end gives every point "○"; OK ends the station.
// The second station is observed after the instrument is carried to another mark and set up anew.
TEST_F(SpurSurvey, FullAutomaticFaceRight) {
    ASSERT_NO_FATAL_FAILURE(StoreStation(IDC_PRG_BUTTON1, 1));
    ASSERT_NO_FATAL_FAILURE(FaceLeft(10, {21, 22}, true));
    ASSERT_NO_FATAL_FAILURE(FullAutomatic(0, "spurobs_e2e_auto_running", "spurobs_e2e_auto_done"));
    auto stations = Stations();
    ASSERT_EQ(stations.size(), 1u);
    // Turned in reverse order of the face-left readings: 22, 21, then the backsight.
    ExpectFullAutomatic(stations[0], 1, 10, {21, 22});

    // The next station: the instrument carried to 21, the backsight on 10, points 22 and 23.
    ASSERT_NO_FATAL_FAILURE(CarryTo(MarkOf(21)));
    ASSERT_NO_FATAL_FAILURE(StoreNextStation(21));
    ASSERT_NO_FATAL_FAILURE(FaceLeft(10, {22, 23}, true));
    testkit::save_screenshot("spurobs_e2e_auto_station2_face_left");
    // The confirmation drawing is the new station's: its own marks, none of the first station's
    // other points.
    for (int p : {21, 10, 22, 23}) {
        double x = 0, y = 0;
        EXPECT_EQ(KakWin_GetPntCrd(p, &x, &y), 0) << p;
    }
    EXPECT_NE(KakWin_GetPntCrd(1, nullptr, nullptr), 0);
    testkit::tap(Find(IDC_BUTTON2)); // 確認図
    HWND drawing = GetParent(testkit::find_control(nullptr, IDC_CD_AREA));
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(IsWindowVisible(drawing));
    testkit::save_screenshot("spurobs_e2e_station2_drawing");
    testkit::tap(GetDlgItem(drawing, IDCANCEL));
    EXPECT_FALSE(IsWindowVisible(drawing));
    ASSERT_NO_FATAL_FAILURE(
        FullAutomatic(1, "spurobs_e2e_auto_station2_running", "spurobs_e2e_auto_station2_done"));
    stations = Stations();
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0].size(), 6u) << "the first station is left as it was";
    ExpectFullAutomatic(stations[1], 21, 10, {22, 23});
    // Read once, at the end: reading closes the log that the program writes to in this process.
    ExpectSafetyLog(All());
}

TEST_F(SpurSurvey, BoundaryPointsRefuseTheReversedFace) {
    ASSERT_NO_FATAL_FAILURE(StoreStation(IDC_PRG_BUTTON1 + 1, 1));
    EXPECT_EQ(testkit::text_of(Find(IDC_TITLE)), u"筆界点観測");
    ASSERT_NO_FATAL_FAILURE(FaceLeft(10, {21}));
    ASSERT_NO_FATAL_FAILURE(TurnOver());
    bool stored = true;
    const auto boxes = Observe(22, &stored);
    EXPECT_FALSE(stored);
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"正側で観測してください。"});
    ASSERT_EQ(Stations().size(), 1u);
    EXPECT_EQ(Stations()[0].size(), 2u);
}

} // namespace
} // namespace olza::setobs
