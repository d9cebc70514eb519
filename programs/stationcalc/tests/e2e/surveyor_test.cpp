// Station computation as a surveyor runs it: the main program connected to the simulated
// robotic instrument (noise off) on the manual clock, 器械座標算出 started from the program menu
// with the instrument over an unknown mark, four prism targets known in the coordinate list (the
// first as elevation point), each aimed at and recorded with the strip's REC key, "計算" and
// "登録" under a new number; then the elevation-only way on the same mark; and a run killed
// after the third known point whose observations reload in order.

#include "programs/stationcalc/station_work.h"
#include "programs/stationcalc/stationcalc_resource.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/files/device_root.h"
#include "shell/resource.h"
#include "shell/tests/e2e/program_survey.h"

#include <memory>
#include <string>
#include <vector>

namespace olza::stationcalc {
namespace {

using shell::test::run_until;

constexpr double kMarkX = 500.0, kMarkY = 800.0, kMarkZ = 20.0, kIh = 1.5, kTh = 1.3;
constexpr int kTargets[] = {11, 12, 13, 14};

class StationSurveyor : public shell::test::ProgramSurveyTest {
protected:
    void SetUp() override {
        ProgramSurveyTest::SetUp();
        install_program("libstationcalc.so", "01-01=111\r\n");
        tssim::World world = m_world;
        world.station_x = kMarkX;
        world.station_y = kMarkY;
        world.station_z = kMarkZ;
        world.instrument_height = kIh;
        world.zero_azimuth_deg = 37;
        // Prism centres kTh above their marks.
        world.targets = {
            {11, "K11", 560.0, 830.0, 22.0 + kTh, tssim::Target::Prism, 0, 0},
            {12, "K12", 510.0, 880.0, 19.0 + kTh, tssim::Target::Prism, 0, 0},
            {13, "K13", 440.0, 840.0, 25.0 + kTh, tssim::Target::Prism, 0, 0},
            {14, "K14", 460.0, 730.0, 17.0 + kTh, tssim::Target::Prism, 0, 0},
        };
        world.aim = 11;
        use_world(world);
    }

    // Started, connected, the known marks in the coordinate list.
    void StartWithKnownPoints() {
        ASSERT_TRUE(start_connected());
        for (int no : kTargets) {
            const tssim::Target* t = m_world.target(no);
            const int record = JZaAppendNoName(no, format(u"K%d", no).c_str());
            ASSERT_GE(record, 0);
            ASSERT_EQ(JZaPutXY(record, t->x, t->y), 0);
            ASSERT_EQ(JZaPutZ(record, t->z - kTh), 0);
        }
    }

    static HWND Find(int id) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            const std::u16string caption = testkit::text_of(w);
            if (IsWindowVisible(w) && (caption == u"器械座標算出" || caption == u"標高点観測"))
                if (HWND c = testkit::find_control(w, id))
                    return c;
        }
        return nullptr;
    }
    static void Type(int id, std::u16string_view text) { formkit::screen_test::enter_text(Find(id), text); }
    static std::u16string Index() {
        HWND i = Find(IDC_STATION_INDEX);
        return i != nullptr ? testkit::text_of(i) : u"";
    }
    static void Check(int id, bool on) {
        if (formkit::screen_test::checked(GetParent(Find(id)), id) != on)
            testkit::tap(Find(id));
    }

    // The program from the menu, on to the screen of method button `method`.
    void OpenMethod(int method) {
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(run_until([] { return Find(IDC_STATION_XYZ) != nullptr; }, 60000));
        Type(IDC_STATION_WORK_NAME, u"E2E");
        testkit::tap(Find(method));
    }

    // Aims at the target and presses REC: the distance is measured, then the observation saved.
    bool Record(int target, bool elevation, int next) {
        Type(IDC_STATION_POINT_NO, format(u"%d", target));
        Type(IDC_STATION_TH, u"1.300");
        Check(IDC_STATION_ELEVATION_POINT, elevation);
        Check(IDC_STATION_MEASURE_DISTANCE, true);
        const std::u16string expected = format(u"%d点目観測", next);
        return aim_and_record(target, [&] { return Index() == expected; });
    }

    void ObserveThree() {
        ASSERT_NO_FATAL_FAILURE(StartWithKnownPoints());
        ASSERT_NO_FATAL_FAILURE(OpenMethod(IDC_STATION_XYZ));
        ASSERT_TRUE(run_until([] { return Index() == u"1点目観測"; }, 60000));
        ASSERT_TRUE(Record(11, true, 2));
        ASSERT_TRUE(Record(12, false, 3));
        ASSERT_TRUE(Record(13, false, 4));
    }

    // The work record's observations as the program loads them.
    static std::vector<int> StoredPoints() {
        StationWork& w = StationWork::Get();
        w.Load(records::kStationProgram, u"", 1);
        std::vector<int> points;
        for (int i = 0; i < w.count(); ++i)
            points.push_back(w.ReadKnownPoint(i).pointNo);
        return points;
    }

    static void ExpectMark(int no, bool xy) {
        const int i = JZaSearchNo(no);
        ASSERT_GE(i, 0) << no;
        double x = 0, y = 0, z = 0;
        if (xy) {
            ASSERT_EQ(JZaGetXY(i, &x, &y), 0);
            EXPECT_NEAR(x, kMarkX, 0.001);
            EXPECT_NEAR(y, kMarkY, 0.001);
        }
        ASSERT_EQ(JZaGetZ(i, &z), 0);
        EXPECT_NEAR(z, kMarkZ, 0.001);
    }
};

TEST_F(StationSurveyor, FourKnownPointsThenTheElevationWay) {
    ASSERT_NO_FATAL_FAILURE(ObserveThree());
    ASSERT_TRUE(Record(14, false, 5));
    testkit::save_screenshot("stationcalc_e2e_observed");
    EXPECT_EQ(StoredPoints(), (std::vector<int>{11, 12, 13, 14}));

    // 計算: the result screen; the instrument height and a new number, 登録.
    std::u16string shownZ;
    formkit::screen_test::next_screen([&](HWND result) {
        formkit::screen_test::enter_text(GetDlgItem(result, IDC_STATION_IH), u"1.500");
        formkit::screen_test::enter_text(GetDlgItem(result, IDC_STATION_REG_NO), u"100");
        shownZ = testkit::text_of(GetDlgItem(result, IDC_STATION_Z_SHOWN));
        testkit::save_screenshot("stationcalc_e2e_result");
        testkit::tap(GetDlgItem(result, IDC_STATION_NEXT));
    });
    testkit::tap(Find(IDC_STATION_COMPUTE));
    ASSERT_TRUE(run_until([] { return Find(IDC_STATION_INDEX) == nullptr; }, 60000)) << "the program ended";
    testkit::forget_pending_answers();
    EXPECT_NE(shownZ, u"");
    ExpectMark(100, true);
    WCHAR fs[32] = {}, fs0[32] = {};
    ASSERT_EQ(GetAppJkn(99999, u"Fs", fs), 0);
    EXPECT_EQ(std::u16string(fs), u"1.300");
    ASSERT_EQ(GetAppJkn(99999, u"Fs0", fs0), 0);
    EXPECT_EQ(std::u16string(fs0), u"1.300");

    // The elevation way on the same mark: known point 11's elevation, REC on it.
    ASSERT_NO_FATAL_FAILURE(OpenMethod(IDC_STATION_Z));
    ASSERT_TRUE(run_until([] { return Find(IDC_STATION_EL_Z) != nullptr; }, 60000));
    Type(IDC_STATION_ELEVATION, u"22.000");
    Type(IDC_STATION_EL_IH, u"1.500");
    Type(IDC_STATION_EL_TH, u"1.300");
    Type(IDC_STATION_EL_NO, u"101");
    ASSERT_TRUE(shell::test::g_instrument->aim_at(11));
    const uint64_t settled = clock_now_ms() + 500;
    run_until([&] { return clock_now_ms() >= settled; }, 60000);
    testkit::tap(strip_control(shell::test::kRecordKey));
    ASSERT_TRUE(run_until([] { return !testkit::text_of(Find(IDC_STATION_EL_Z)).empty(); }, 60000));
    testkit::save_screenshot("stationcalc_e2e_elevation");
    testkit::tap(Find(IDC_STATION_NEXT));
    ASSERT_TRUE(run_until([] { return Find(IDC_STATION_EL_Z) == nullptr; }, 60000)) << "the program ended";
    ExpectMark(101, false);
}

// The writer half of the next test, in a process of its own on the device root it is given:
// killed once it has said that the third observation was stored.
TEST_F(StationSurveyor, CHILD_WriterKilledAfterTheThird) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(ObserveThree());
    say("stored 3\n");
    run_until([] { return false; }, 120000);
}

TEST_F(StationSurveyor, KilledAfterTheThirdReloadsThemInOrder) {
    const std::string said =
        run_killed_writer("StationSurveyor.CHILD_WriterKilledAfterTheThird", "stored 3\n");
    ASSERT_NE(said.find("stored 3\n"), std::string::npos) << said;
    ASSERT_TRUE(start_connected());
    EXPECT_EQ(StoredPoints(), (std::vector<int>{11, 12, 13}));
}

} // namespace
} // namespace olza::stationcalc
