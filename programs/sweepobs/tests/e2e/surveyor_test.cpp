// Face measurement as a surveyor runs it: the main program connected to the simulated robotic
// instrument (noise off) on the manual clock, 面計測 started from the program menu, station and
// backsight set up, the circle zeroed on the backsight, the corners of a wall (and of a slope)
// sighted reflectorless and recorded with the strip's REC key; the extents against the world,
// the counts of a 2 m pitch; killed after the second corner and taken up again; and the shell's
// recalculation of measured point records after the station moved.

#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "common/records/face_records.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "shell/resource.h"
#include "shell/tests/e2e/program_survey.h"

#include "platform/user/controls/combobox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace olza::sweepobs {
namespace {

using shell::test::run_for;
using shell::test::run_until;

class FaceSurveyor : public shell::test::ProgramSurveyTest {
protected:
    void SetUp() override {
        ProgramSurveyTest::SetUp();
        install_program("libsweepobs.so", "01-01=34\r\n");
        const auto wall = tssim::Target::Reflectorless;
        use_world(station_one_world(
            m_world, 37,
            {
                {10, "W1", 20.0, -3.0, 16.0, wall, 0, 0}, // the wall's upper left
                {11, "W2", 22.0, 3.0, 10.0, wall, 0, 0},  // its lower right
                {20, "S1", 30.0, -5.0, 12.0, wall, 0, 0}, // the slope's upper left
                {21, "S2", 30.0, 5.0, 12.0, wall, 0, 0},  // upper right
                {22, "S3", 34.0, 6.0, 8.0, wall, 0, 0},   // lower right, off square by 1 m along the edge
            }));
    }

    static HWND Find(int id) { return shell::test::program_control(u"面計測", id); }
    static void Type(int id, std::u16string_view text) { formkit::screen_test::enter_text(Find(id), text); }

    // Taps with every box on the way answered by its OK; their texts.
    static std::vector<std::u16string> TapAnswering(HWND control) {
        return shell::test::tap_answering(control, 2, shell::test::answer_ok);
    }

    // Connected, station 1 and backsight 2 listed, 面計測 from the menu set up and zeroed on the
    // backsight; on the method screen.
    void SetUpStation() {
        ASSERT_TRUE(start_connected());
        ASSERT_NO_FATAL_FAILURE(shell::test::add_known_points({{1, 0.0, 0.0, 10.0}, {2, 100.0, 0.0, 11.5}}));
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(run_until([] { return Find(IDC_FACE_STATION_NO) != nullptr; }, 60000));
        Type(IDC_FACE_PART_NAME, u"E2E");
        Type(IDC_FACE_STATION_NO, u"1");
        Type(IDC_FACE_BACKSIGHT_NO, u"2");
        Type(IDC_FACE_IH, u"1.5");
        for (const std::u16string& b : TapAnswering(Find(IDC_FACE_ZERO_SET)))
            EXPECT_EQ(formkit::screen_test::without_line_feeds(b),
                      u"水平角を０度に設定します。よろしいですか？");
        run_for(1000); // the instrument takes the new reading after half a second of its own time
        for (const std::u16string& b : TapAnswering(Find(IDC_FACE_NEXT)))
            ADD_FAILURE() << "unexpected box on 次へ>: " << b.size();
        ASSERT_TRUE(run_until([] { return Find(IDC_FACE_VERTICAL) != nullptr; }, 60000));
    }

    // True once corner `corner` is stored in work record 1.
    static bool Stored(int corner) {
        FaceWork w;
        w.Load(34, u"", 1);
        return w.def().slopeDistance[corner] != records::kFaceNone;
    }

    // The vertical wall's two corners recorded; on the grid screen.
    void RecordWall() {
        testkit::tap(Find(IDC_FACE_VERTICAL));
        ASSERT_TRUE(run_until([] { return Find(IDC_FACE_HA) != nullptr; }, 60000));
        ASSERT_TRUE(aim_and_record(10, [] { return Stored(0); }));
        testkit::save_screenshot("sweepobs_e2e_corner2");
        ASSERT_TRUE(aim_and_record(11, [] { return Find(IDC_FACE_RESET) != nullptr; }));
    }

    static void Pitch(int id, const char16_t* text) {
        Type(id, text);
        formkit::screen_test::focus(Find(IDC_FACE_NEXT)); // leaves the field
    }
};

double Metres(HWND label) {
    const std::u16string text = testkit::text_of(label);
    return std::atof(std::string(text.begin(), text.end()).c_str());
}

TEST_F(FaceSurveyor, WallCornersGiveTheWorldsExtents) {
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    ASSERT_NO_FATAL_FAILURE(RecordWall());
    FaceWork w;
    w.Load(34, u"", 1);
    EXPECT_NEAR(w.grid().horizontalExtent, std::hypot(2.0, 6.0), 0.001);
    EXPECT_NEAR(w.grid().verticalExtent, 6.0, 0.001);
    EXPECT_NEAR(Metres(Find(IDC_FACE_EXTENT_V)), 6.0, 0.001);
    Pitch(IDC_FACE_PITCH_V, u"2");
    Pitch(IDC_FACE_PITCH_H, u"2");
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_ROWS)), u"4点");    // 0 2 4 6
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_COLUMNS)), u"5点"); // 0 2 4 6 6.325
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_TOTAL)), u"20点");
    testkit::save_screenshot("sweepobs_e2e_grid");
    testkit::tap(Find(IDC_FACE_NEXT));
    w.Load(34, u"", 1);
    EXPECT_EQ(w.grid().rows, 4);
    EXPECT_EQ(w.grid().columns, 5);
    testkit::tap(Find(IDC_FACE_END));
    EXPECT_TRUE(run_until([] { return Find(IDC_FACE_RESET) == nullptr; }, 60000)) << "the program ended";
}

TEST_F(FaceSurveyor, SlopeCornersGiveTheWorldsExtents) {
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    testkit::tap(Find(IDC_FACE_SLOPE));
    ASSERT_TRUE(run_until([] { return Find(IDC_FACE_HA) != nullptr; }, 60000));
    ASSERT_TRUE(aim_and_record(20, [] { return Stored(0); }));
    ASSERT_TRUE(aim_and_record(21, [] { return Stored(1); }));
    testkit::save_screenshot("sweepobs_e2e_slope_corner3");
    ASSERT_TRUE(aim_and_record(22, [] { return Find(IDC_FACE_RESET) != nullptr; }));
    FaceWork w;
    w.Load(34, u"", 1);
    // The third corner moved along the edge to (34, 5, 8): 10 m across, sqrt(32) m down the slope.
    EXPECT_NEAR(w.grid().horizontalExtent, 10.0, 0.001);
    EXPECT_NEAR(w.grid().verticalExtent, std::sqrt(32.0), 0.001);
    Pitch(IDC_FACE_PITCH_V, u"2");
    Pitch(IDC_FACE_PITCH_H, u"2");
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_ROWS)), u"4点");    // 0 2 4 5.657
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_COLUMNS)), u"6点"); // 0 2 4 6 8 10
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_TOTAL)), u"24点");
}

// A wall 10 m across and 6 m high 20 m north of the station, made of two faces with a 1 m gap
// 6 m along: its corners sighted at a 2 m pitch give 4 rows of 6 points.
tssim::World WallWithAGap(tssim::World world) {
    world.targets = {
        {2, "BS", 100.0, 0.0, 11.5, tssim::Target::Prism, 0, 0},
        {30, "UL", 20.0, -5.0, 16.0, tssim::Target::Reflectorless, 0, 0},
        {31, "LR", 20.0, 5.0, 10.0, tssim::Target::Reflectorless, 0, 0},
    };
    // Each face reaches past the wall's outer edges, so that the edge points are on it.
    world.faces = {tssim::Face{{20, -5.5, 9.5}, {20, 0.5, 9.5}, {20, -5.5, 16.5}},
                   tssim::Face{{20, 1.5, 9.5}, {20, 5.5, 9.5}, {20, 1.5, 16.5}}};
    return world;
}

// Coordinates and distances are stored in whole millimetres: "to 1 mm" includes 1 mm.
constexpr double kMm = 0.001 + 1e-9;

// The grid's point records as stored.
std::vector<FacePointRecord> StoredPoints() {
    FaceWork w;
    w.Load(34, u"", 1);
    std::vector<FacePointRecord> points(static_cast<size_t>(std::max(w.pointCount(), 0)));
    for (size_t i = 0; i < points.size(); ++i)
        w.GetPointRecord(static_cast<int>(i), &points[i]);
    return points;
}

int MeasuredCount() {
    int n = 0;
    for (const FacePointRecord& p : StoredPoints())
        n += p.status == records::kFacePointMeasured ? 1 : 0;
    return n;
}

// The grid of the wall's points: each measured point on the wall at its grid position to 1 mm
// in the coordinate list, the column in the gap unmeasurable.
void ExpectTheWallMeasured() {
    FaceWork w;
    w.Load(34, u"", 1);
    ASSERT_EQ(w.pointCount(), 24);
    for (int i = 0; i < 24; ++i) {
        const int r = i / 6, c = i % 6;
        SCOPED_TRACE(i);
        FacePointRecord p;
        ASSERT_TRUE(w.GetPointRecord(i, &p));
        EXPECT_EQ(p.pointNo, 101 + i);
        if (c == 3) { // 1 m along from the middle: in the gap
            EXPECT_EQ(p.status, records::kFacePointUnmeasurable);
            continue;
        }
        ASSERT_EQ(p.status, records::kFacePointMeasured);
        const int at = JZaSearchNo(p.pointNo);
        ASSERT_GE(at, 0);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(JZaGetXY(at, &x, &y), 0);
        ASSERT_EQ(JZaGetZ(at, &z), 0);
        EXPECT_NEAR(x, 20.0, kMm);
        EXPECT_NEAR(y, -5.0 + 2 * c, kMm);
        EXPECT_NEAR(z, 16.0 - 2 * r, kMm);
    }
}

class FaceSweepSurveyor : public FaceSurveyor {
protected:
    void SetUp() override {
        FaceSurveyor::SetUp();
        use_world(WallWithAGap(m_world));
    }

    // Every modal screen until forget_pending_answers: the instrument's wait screens (each turn
    // opens one) served on the clock until they close and counted, the result list noted and
    // closed, a box noted and answered with its OK.
    struct SweepAnswerer {
        std::shared_ptr<int> waits = std::make_shared<int>(0);
        std::shared_ptr<bool> results = std::make_shared<bool>(false);
        std::shared_ptr<std::vector<std::u16string>> boxes = std::make_shared<std::vector<std::u16string>>();
        void operator()(HWND window) const {
            testkit::on_next_modal(*this);
            if (serve_wait_screen(window)) {
                ++*waits;
                return;
            }
            if (testkit::text_of(window) == u"観測結果") {
                *results = true;
                testkit::save_screenshot("sweepobs_e2e_sweep_results");
                formkit::screen_test::end_if_open(window);
                return;
            }
            shell::test::answer_ok(boxes)(window);
        }
    };

    // On screen 133 with the wall's 24 points laid out, numbered from 101 not yet typed.
    void UpToTheSweep() {
        ASSERT_NO_FATAL_FAILURE(SetUpStation());
        testkit::tap(Find(IDC_FACE_VERTICAL));
        ASSERT_TRUE(run_until([] { return Find(IDC_FACE_HA) != nullptr; }, 60000));
        ASSERT_TRUE(aim_and_record(30, [] { return Stored(0); }));
        ASSERT_TRUE(aim_and_record(31, [] { return Find(IDC_FACE_RESET) != nullptr; }));
        Pitch(IDC_FACE_PITCH_V, u"2");
        Pitch(IDC_FACE_PITCH_H, u"2");
        ASSERT_EQ(testkit::text_of(Find(IDC_FACE_TOTAL)), u"24点");
        testkit::tap(Find(IDC_FACE_NEXT));
        ASSERT_TRUE(run_until([] { return Find(IDC_FACE_START_NO) != nullptr; }, 60000));
    }

    // Entry `entry` picked in the figure and `choice` taken from its pop-up list.
    static void ChoosePointMenu(int entry, int choice) {
        HWND screen = GetParent(Find(IDC_FACE_FIGURE));
        SendMessage(screen, WM_COMMAND, IDC_FACE_PICK, entry);
        HWND menu = Find(IDC_FACE_POINT_MENU);
        ASSERT_TRUE(run_until([menu] { return IsWindowVisible(menu) != FALSE; }, 1000));
        SendMessage(menu, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
        SendMessage(screen, WM_COMMAND, MAKEWPARAM(IDC_FACE_POINT_MENU, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(menu));
        ASSERT_TRUE(run_until([menu] { return IsWindowVisible(menu) == FALSE; }, 1000));
    }

    // Does `act` and serves what follows, its wait screens and boxes, until `done` holds (given
    // the wait screens served so far) or the result list was shown; the boxes' texts.
    static std::vector<std::u16string> Serve(const std::function<void()>& act,
                                             const std::function<bool(int waits)>& done,
                                             bool* listed = nullptr) {
        SweepAnswerer answer;
        testkit::on_next_modal(answer);
        act();
        EXPECT_TRUE(run_until([&] { return done(*answer.waits) || *answer.results; }, 900000));
        testkit::forget_pending_answers();
        if (listed)
            *listed = *answer.results;
        return *answer.boxes;
    }
    // Taps the control and serves the run until the result list was shown.
    static bool TapAndServeToTheEnd(HWND control) {
        bool listed = false;
        for (const std::u16string& b :
             Serve([control] { testkit::tap(control); }, [](int) { return false; }, &listed))
            ADD_FAILURE() << "unexpected box " << formkit::screen_test::without_line_feeds(b).size();
        return listed;
    }
};

TEST_F(FaceSweepSurveyor, AutomaticMeasurementCoversTheWallAndLeavesTheGap) {
    ASSERT_NO_FATAL_FAILURE(UpToTheSweep());
    // The surveyor leaves the second point out and takes it back before the start: it takes the
    // site's next number, 201, but the figure shows no number on it until it is measured.
    SetAppJkn(99999, u"NextNo", u"201");
    testkit::save_screenshot("sweepobs_e2e_sweep_laid_out");
    ChoosePointMenu(2, 1);
    ASSERT_EQ(StoredPoints()[1].status, records::kFacePointExcluded);
    testkit::save_screenshot("sweepobs_e2e_sweep_left_out");
    ChoosePointMenu(2, 1);
    ASSERT_EQ(StoredPoints()[1].status, records::kFacePointNew);
    EXPECT_EQ(StoredPoints()[1].pointNo, 201);
    testkit::save_screenshot("sweepobs_e2e_sweep_taken_back");
    Type(IDC_FACE_START_NO, u"101");
    ASSERT_TRUE(TapAndServeToTheEnd(Find(IDC_FACE_NEXT))) << "the run ended with the result list";
    testkit::save_screenshot("sweepobs_e2e_sweep_figure");
    testkit::tap(Find(IDC_FACE_3D));
    run_until([] { return false; }, 30);
    testkit::save_screenshot("sweepobs_e2e_sweep_3d");
    testkit::tap(Find(IDC_FACE_3D));
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_3D)), u"３次元");
    ASSERT_NO_FATAL_FAILURE(ExpectTheWallMeasured());
    FaceWork w;
    w.Load(34, u"", 1);
    EXPECT_NE(w.setup().endHour + w.setup().endMinute + w.setup().endSecond, 0);
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_NEXT)), u"再開");
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_END)), u"終了");
}

// The writer half of the next test: killed once eight points of the sweep are measured, while
// the run goes on.
TEST_F(FaceSweepSurveyor, CHILD_WriterKilledMidSweep) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(UpToTheSweep());
    Type(IDC_FACE_START_NO, u"101");
    bool said = false;
    Serve([] { testkit::tap(Find(IDC_FACE_NEXT)); },
          [&](int) {
              if (!said && MeasuredCount() >= 8) {
                  say("measured 8\n");
                  said = true;
              }
              return false;
          });
}

TEST_F(FaceSweepSurveyor, KilledMidSweepKeepsTheRecordsAndCompletesFromTheCurrentPoint) {
    const std::string said =
        run_killed_writer("FaceSweepSurveyor.CHILD_WriterKilledMidSweep", "measured 8\n");
    ASSERT_NE(said.find("measured 8\n"), std::string::npos) << said;
    ASSERT_TRUE(start_connected_patiently());
    const std::vector<FacePointRecord> before = StoredPoints();
    ASSERT_EQ(before.size(), 24u);
    int first = -1; // the first point not yet measured: the kill came while it was under way
    for (int i = 0; i < 24 && first < 0; ++i)
        if (before[static_cast<size_t>(i)].status == records::kFacePointNew)
            first = i;
    ASSERT_GE(first, 8);

    select_tab(1);
    formkit::screen_test::tap_row(item(IDC_DAT_RECORDS), 0);
    testkit::tap(item(IDC_DAT_CORRECT));
    // The set-up's "次へ>" skips to the grid screen for a work record with point records; the
    // grid screen's "次へ>" opens 133.
    ASSERT_TRUE(run_until([] { return Find(IDC_FACE_STATION_NO) != nullptr; }, 60000));
    for (const std::u16string& b : TapAnswering(Find(IDC_FACE_NEXT)))
        ADD_FAILURE() << "unexpected box on 次へ>: " << b.size();
    ASSERT_TRUE(run_until([] { return Find(IDC_FACE_RESET) != nullptr; }, 60000));
    testkit::tap(Find(IDC_FACE_NEXT));
    ASSERT_TRUE(run_until([] { return Find(IDC_FACE_FIGURE) != nullptr; }, 60000));
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_NEXT)), u"再開");
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_BACK)), u"");
    EXPECT_FALSE(IsWindowVisible(Find(IDC_FACE_START_NO)));
    testkit::save_screenshot("sweepobs_e2e_sweep_reopened");
    for (size_t i = 0; i < before.size(); ++i) {
        FacePointRecord now = StoredPoints()[i];
        EXPECT_EQ(std::memcmp(&now, &before[i], sizeof now), 0) << "record " << i << " changed on opening";
    }

    // The surveyor turns to the first point left ("旋回する" in the point's pop-up) ...
    HWND screen = GetParent(Find(IDC_FACE_FIGURE));
    SendMessage(screen, WM_COMMAND, IDC_FACE_PICK, first + 1);
    run_until([] { return false; }, 30);
    testkit::save_screenshot("sweepobs_e2e_sweep_popup");
    HWND menu = Find(IDC_FACE_POINT_MENU);
    ASSERT_TRUE(IsWindowVisible(menu));
    ASSERT_EQ(SendMessage(menu, CB_GETCOUNT, 0, 0), 2);
    Serve(
        [menu] {
            SendMessage(menu, CB_SETCURSEL, 0, 0);
            SendMessage(GetParent(menu), WM_COMMAND, MAKEWPARAM(IDC_FACE_POINT_MENU, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(menu));
        },
        [](int waits) { return waits >= 1; });
    // ... then "再開" and "現点から\nやりなおし": the run measures the rest of the grid.
    testkit::on_next_modal([](HWND dialog) {
        testkit::save_screenshot("sweepobs_e2e_sweep_restart");
        HWND current = testkit::find_control(dialog, IDC_RESTART_CURRENT);
        EXPECT_TRUE(IsWindowEnabled(current));
        EXPECT_EQ(testkit::text_of(current), u"現点から\nやりなおし");
        testkit::tap(current);
        formkit::screen_test::end_if_open(dialog);
    });
    ASSERT_TRUE(TapAndServeToTheEnd(Find(IDC_FACE_NEXT))) << "the run ended with the result list";
    testkit::save_screenshot("sweepobs_e2e_sweep_completed");
    ASSERT_NO_FATAL_FAILURE(ExpectTheWallMeasured());
    const std::vector<FacePointRecord> after = StoredPoints();
    for (int i = 0; i < first; ++i)
        EXPECT_EQ(
            std::memcmp(&after[static_cast<size_t>(i)], &before[static_cast<size_t>(i)], sizeof after[0]), 0)
            << "record " << i << " stored before the kill was measured again";
}

// The writer half of the next test, in a process of its own on the device root it is given:
// killed once it has said that the second corner was recorded.
TEST_F(FaceSurveyor, CHILD_WriterKilledAfterTheSecondCorner) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    ASSERT_NO_FATAL_FAILURE(RecordWall());
    say("recorded 2\n");
    run_until([] { return false; }, 120000);
}

TEST_F(FaceSurveyor, KilledAfterTheSecondCornerKeepsTheSetUpAndBothCorners) {
    const std::string said =
        run_killed_writer("FaceSurveyor.CHILD_WriterKilledAfterTheSecondCorner", "recorded 2\n");
    ASSERT_NE(said.find("recorded 2\n"), std::string::npos) << said;

    ASSERT_TRUE(start_connected());
    // The work record taken up again from the data tab.
    select_tab(1);
    formkit::screen_test::tap_row(item(IDC_DAT_RECORDS), 0);
    testkit::tap(item(IDC_DAT_CORRECT));
    ASSERT_TRUE(run_until([] { return Find(IDC_FACE_STATION_NO) != nullptr; }, 60000));
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_PART_NAME)), u"E2E");
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_STATION_NO)), u"1");
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_BACKSIGHT_NO)), u"2");
    EXPECT_EQ(testkit::text_of(Find(IDC_FACE_IH)), u"1.500");
    testkit::save_screenshot("sweepobs_e2e_restart_setup");
    for (const std::u16string& b : TapAnswering(Find(IDC_FACE_NEXT)))
        ADD_FAILURE() << "unexpected box on 次へ>: " << b.size();
    ASSERT_TRUE(run_until([] { return Find(IDC_FACE_VERTICAL) != nullptr; }, 60000));
    testkit::tap(Find(IDC_FACE_VERTICAL));
    ASSERT_TRUE(run_until([] { return Find(IDC_FACE_HA) != nullptr; }, 60000));
    FaceWork w;
    w.Load(34, u"", 1);
    std::vector<std::u16string> corners;
    for (int corner = 0; corner < 2; ++corner) {
        const std::u16string sd = testkit::text_of(Find(IDC_FACE_SD));
        EXPECT_EQ(sd, formkit::screen_test::without_line_feeds(sd));
        EXPECT_NEAR(std::atof(std::string(sd.begin(), sd.end()).c_str()), w.def().slopeDistance[corner],
                    0.0005);
        EXPECT_NE(w.def().slopeDistance[corner], records::kFaceNone);
        corners.push_back(testkit::text_of(Find(IDC_FACE_HA)));
        if (corner == 0) {
            ASSERT_EQ(TapAnswering(Find(IDC_FACE_NEXT)).size(), 0u);
        }
    }
    EXPECT_NE(corners[0], corners[1]);
}

TEST_F(FaceSurveyor, ShellRecalculationMovesEveryPointWithTheStation) {
    ASSERT_TRUE(start_connected());
    ASSERT_NO_FATAL_FAILURE(shell::test::add_known_points({{1, 0.0, 0.0, 10.0}, {2, 100.0, 0.0, 11.5}}));
    // A work record with measured point records written by hand.
    FaceWork w;
    w.Load(34, u"面計測", 0);
    FacePartInfo part = w.part();
    part.name = u"HAND";
    ASSERT_EQ(w.SavePart(part), 0);
    FaceSetupRecord s = w.setup();
    s.instrumentHeight = 1.5;
    s.stationNo = 1;
    s.backsightNo = 2;
    ASSERT_TRUE(w.StoreSetup(s));
    const struct {
        int no;
        double ha, va, sd, x, y, z;
    } points[] = {{101, 0.0, 90.0, 10.0, 10.0, 0.0, 11.5},
                  {102, 90.0, 90.0, 20.0, 0.0, 20.0, 11.5},
                  {103, 180.0, 60.0, 8.0, -8 * std::sin(M_PI / 3), 0.0, 11.5 + 4.0}};
    for (const auto& p : points) {
        FacePointRecord r;
        r.status = records::kFacePointMeasured;
        r.pointNo = p.no;
        r.horizontalAngle = p.ha;
        r.verticalAngle = p.va;
        r.slopeDistance = p.sd;
        ASSERT_EQ(w.AddPointRecord(r), 0);
    }
    // Station and backsight shifted by one vector.
    for (auto [no, x, y, z] : {std::tuple{1, 0.0, 0.0, 10.0}, std::tuple{2, 100.0, 0.0, 11.5}}) {
        ASSERT_EQ(JZaPutXY(JZaSearchNo(no), x + 12.5, y - 7.25), 0);
        ASSERT_EQ(JZaPutZ(JZaSearchNo(no), z + 3.0), 0);
    }
    recalculate_every_work_record("sweepobs_e2e_shell_recalc");
    for (const auto& p : points) {
        const int i = JZaSearchNo(p.no);
        ASSERT_GE(i, 0) << p.no;
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(JZaGetXY(i, &x, &y), 0);
        ASSERT_EQ(JZaGetZ(i, &z), 0);
        EXPECT_NEAR(x, p.x + 12.5, 0.001) << p.no;
        EXPECT_NEAR(y, p.y - 7.25, 0.001) << p.no;
        EXPECT_NEAR(z, p.z + 3.0, 0.001) << p.no;
    }
}

} // namespace
} // namespace olza::sweepobs
