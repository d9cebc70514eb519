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

#include <cmath>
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

// The writer half of the next test, in a process of its own on the device root it is given:
// killed once it has said that the second corner was recorded.
TEST_F(FaceSurveyor, DISABLED_WriterKilledAfterTheSecondCorner) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    ASSERT_NO_FATAL_FAILURE(RecordWall());
    say("recorded 2\n");
    run_until([] { return false; }, 120000);
}

TEST_F(FaceSurveyor, KilledAfterTheSecondCornerKeepsTheSetUpAndBothCorners) {
    const std::string said =
        run_killed_writer("FaceSurveyor.DISABLED_WriterKilledAfterTheSecondCorner", "recorded 2\n");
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
