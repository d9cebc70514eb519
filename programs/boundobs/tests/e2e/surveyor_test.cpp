// The boundary distance check as a surveyor runs it: the main program connected to the simulated
// instrument (noise off) on the manual clock, 境界点間観測 started from the program menu, the
// conditions accepted under a part name, then two sides observed with the strip's REC key: a
// direct side with the instrument on A, and a side by two sides and the included angle from the
// station to two boundary marks, one of them listed 30 mm off along the side. The result screen
// shows the world's distances and judges; OK stores. A run killed after the second side loses
// nothing: both sides are in the work record and the safety log, and the next side carries on.

#include "programs/boundobs/bound_work.h"
#include "programs/boundobs/boundobs_resource.h"

#include "common/records/bound_records.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "shell/resource.h"
#include "shell/tests/e2e/program_survey.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace olza::boundobs {
namespace {

using shell::test::run_for;
using shell::test::run_until;

// The marks: 11 under the instrument, 12 and 13 prisms; 13 is listed 30 mm off along 12-13.
constexpr double kStationZ = 10.0, kInstrumentHeight = 1.5;
constexpr double kX12 = 30.0, kY12 = 20.0, kX13 = 10.0, kY13 = 45.0;
constexpr double kShift = 0.030;

class BoundSurveyor : public shell::test::ProgramSurveyTest {
protected:
    void SetUp() override {
        ProgramSurveyTest::SetUp();
        install_program("libboundobs.so", "01-01=32\r\n");
        tssim::World world = m_world;
        world.station_x = 0;
        world.station_y = 0;
        world.station_z = kStationZ;
        world.instrument_height = kInstrumentHeight;
        world.zero_azimuth_deg = 25;
        world.targets = {{12, "B12", kX12, kY12, 11.0, tssim::Target::Prism, 0, 0},
                         {13, "B13", kX13, kY13, 12.5, tssim::Target::Prism, 0, 0}};
        world.aim = 12;
        use_world(world);
    }

    // A control of the program's screen: the top-level window titled with the program's name.
    static HWND Find(int id) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            HWND title = GetDlgItem(w, IDC_BOUND_TITLE);
            if (IsWindowVisible(w) && title != nullptr && testkit::text_of(title) == u"境界点間観測")
                if (HWND c = GetDlgItem(w, id))
                    return c;
        }
        return nullptr;
    }
    static std::u16string Text(int id) {
        HWND c = Find(id);
        return c != nullptr ? testkit::text_of(c) : u"";
    }
    static void Tap(int id) { testkit::tap(Find(id)); }
    static void Type(int id, std::u16string_view text) { formkit::screen_test::enter_text(Find(id), text); }
    static double Number(const std::u16string& text) {
        return std::strtod(std::string(text.begin(), text.end()).c_str(), nullptr);
    }

    static void ListMarks() {
        const double along = std::hypot(kX13 - kX12, kY13 - kY12);
        for (auto [no, x, y] :
             {std::tuple{11, 0.0, 0.0}, std::tuple{12, kX12, kY12},
              std::tuple{13, kX13 + kShift * (kX13 - kX12) / along, kY13 + kShift * (kY13 - kY12) / along}}) {
            const int record = JZaAppendNoName(no, u"");
            ASSERT_GE(record, 0);
            ASSERT_EQ(JZaPutXY(record, x, y), 0);
        }
    }

    // From the program menu to the method menu, the conditions accepted under E2E.
    void OpenMenu() {
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(run_until(
            [] { return Find(IDC_BOUND_NEXT) != nullptr && Find(IDC_BOUND_TAB) != nullptr; }, 60000))
            << "the conditions screen";
        Type(IDC_BOUND_PART_NAME, u"E2E");
        Tap(IDC_BOUND_NEXT);
        ASSERT_TRUE(run_until([] { return Find(IDC_BOUND_MENU_COUNT) != nullptr; }, 60000))
            << "the method menu";
    }

    struct Shown {
        std::u16string computed, observed, verdict;
    };
    // Aims at the mark and presses REC: the step measures twice, takes the angles and moves on;
    // on the last step the result screen opens, noted in *shown and answered with OK.
    bool Record(int target, const std::function<bool()>& done, Shown* shown = nullptr,
                const char* shot = nullptr) {
        if (!shell::test::g_instrument->aim_at(target))
            return false;
        run_for(500);
        if (shown != nullptr)
            testkit::on_next_modal([shown, shot](HWND screen) {
                *shown = {testkit::text_of(GetDlgItem(screen, IDC_BOUND_COMPUTED)),
                          testkit::text_of(GetDlgItem(screen, IDC_BOUND_OBSERVED)),
                          testkit::text_of(GetDlgItem(screen, IDC_BOUND_VERDICT))};
                if (shot != nullptr)
                    testkit::save_screenshot(shot);
                formkit::screen_test::tap_caption_ok(screen);
                formkit::screen_test::end_if_open(screen);
            });
        testkit::tap(strip_control(shell::test::kRecordKey));
        const bool moved = run_until(done, 60000);
        testkit::forget_pending_answers();
        return moved;
    }

    // The two sides, each stored with OK on the result screen.
    void ObserveTwoSides() {
        ASSERT_TRUE(start_connected());
        ASSERT_NO_FATAL_FAILURE(ListMarks());
        ASSERT_NO_FATAL_FAILURE(OpenMenu());

        // The instrument on 11: a direct side to 12.
        Tap(IDC_BOUND_METHOD_DIRECT);
        ASSERT_TRUE(run_until([] { return Find(IDC_BOUND_STEP_TITLE) != nullptr; }, 60000));
        EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  1/  0]");
        Type(IDC_BOUND_A_NO, u"11");
        Type(IDC_BOUND_B_NO, u"12");
        Shown first;
        ASSERT_TRUE(Record(
            12, [] { return Text(IDC_BOUND_SIDE_POSITION) == u"[  2/  1]"; }, &first,
            "boundobs_e2e_result_ok"))
            << "the direct side stored";
        EXPECT_EQ(first.verdict, u"ＯＫ");
        EXPECT_NEAR(Number(first.observed), std::hypot(kX12, kY12), 0.001);
        EXPECT_NEAR(Number(first.computed), std::hypot(kX12, kY12), 0.001);
        EXPECT_EQ(Text(IDC_BOUND_A_NO), u"12") << "A carried from B";

        // Two sides and the included angle: A is 12 (carried), B the shifted 13.
        Tap(IDC_BOUND_END);
        ASSERT_TRUE(run_until([] { return Find(IDC_BOUND_METHOD_TWO_SIDES) != nullptr; }, 60000));
        Tap(IDC_BOUND_METHOD_TWO_SIDES);
        ASSERT_TRUE(run_until([] { return Find(IDC_BOUND_STEP_TITLE) != nullptr; }, 60000));
        EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  2/  1]");
        EXPECT_EQ(Text(IDC_BOUND_A_NO), u"12");
        EXPECT_EQ(Text(IDC_BOUND_STEP_TITLE), u"Ａ点観測");
        Type(IDC_BOUND_B_NO, u"13");
        ASSERT_TRUE(Record(12, [] { return Text(IDC_BOUND_STEP_TITLE) == u"Ｂ点観測"; })) << "A observed";
        EXPECT_FALSE(Text(IDC_BOUND_G1_SD2).empty());
        testkit::save_screenshot("boundobs_e2e_side_b");
        Shown second;
        ASSERT_TRUE(Record(
            13, [] { return Text(IDC_BOUND_SIDE_POSITION) == u"[  3/  2]"; }, &second,
            "boundobs_e2e_result_ng"))
            << "the second side stored";
        const double world = std::hypot(kX13 - kX12, kY13 - kY12);
        EXPECT_EQ(second.verdict, u"ＮＧ");
        EXPECT_NEAR(Number(second.observed), world, 0.001);
        EXPECT_NEAR(Number(second.computed), world + kShift, 0.001);
    }

    // Both sides in the work record: methods, points and the world's distances.
    static std::vector<records::SideRecord> StoredSides() {
        BoundWork& w = BoundWork::Get();
        w.Load(records::kBoundProgram, u"", 1);
        std::vector<records::SideRecord> sides;
        for (int k = 0; k < w.count(); ++k) {
            records::SideRecord s;
            int carried = 0;
            EXPECT_EQ(w.ReadSide(k, &s, &carried), 1);
            sides.push_back(s);
        }
        return sides;
    }
};

TEST_F(BoundSurveyor, StartedFromTheMenuConditionsThenMethods) {
    ASSERT_TRUE(start_connected());
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    EXPECT_EQ(Text(IDC_BOUND_MENU_COUNT), u"0");
    testkit::save_screenshot("boundobs_e2e_menu");
    BoundWork& w = BoundWork::Get();
    w.Load(records::kBoundProgram, u"", 1);
    EXPECT_EQ(w.partName, u"E2E") << "the first acceptance made the work record";
    Tap(IDC_BOUND_END);
    EXPECT_TRUE(run_until([] { return Find(IDC_BOUND_MENU_COUNT) == nullptr; }, 60000))
        << "the program ended";
}

// The writer half of the next test, in a process of its own on the device root it is given:
// killed once it has said that the second side was stored.
TEST_F(BoundSurveyor, CHILD_WriterKilledAfterTheSecondSide) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(ObserveTwoSides());
    say("stored 2\n");
    run_until([] { return false; }, 120000);
}

TEST_F(BoundSurveyor, KilledAfterTwoSidesLosesNothingAndTheThirdCarriesOn) {
    const std::string said =
        run_killed_writer("BoundSurveyor.CHILD_WriterKilledAfterTheSecondSide", "stored 2\n");
    ASSERT_NE(said.find("stored 2\n"), std::string::npos) << "the writer stopped before its second side:\n"
                                                          << said;

    const std::vector<records::SideRecord> sides = StoredSides();
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].method, records::kSideDirect);
    EXPECT_EQ(sides[0].pointA, 11);
    EXPECT_EQ(sides[0].pointB, 12);
    EXPECT_EQ(sides[1].method, records::kSideTwoSides);
    EXPECT_EQ(sides[1].pointA, 12);
    EXPECT_EQ(sides[1].pointB, 13);
    EXPECT_NEAR(sides[0].obs1.sd1, std::hypot(std::hypot(kX12, kY12), 11.0 - kStationZ - kInstrumentHeight),
                0.001);

    // The safety log: the conditions block, then both sides as stored.
    const std::vector<std::vector<uint8_t>> log = shell::test::read_safety_log(records::kBoundProgram);
    ASSERT_EQ(log.size(), 3u);
    for (const auto& entry : log)
        EXPECT_EQ(entry.size(), size_t(records::kBoundBlockSize));
    int32_t divisor = 0;
    std::memcpy(&divisor, log[0].data() + 24, 4);
    EXPECT_EQ(divisor, 2000);
    for (size_t k = 0; k < 2; ++k)
        EXPECT_EQ(std::memcmp(log[k + 1].data(), &sides[k], records::kBoundBlockSize), 0) << k;

    // Continued from the work-record tab: the menu counts two; the next two-sides side starts
    // with A the last B and its sighting, on B's step.
    ASSERT_TRUE(start_connected());
    auto seen = std::make_shared<std::vector<std::u16string>>();
    answer_boxes_affirmatively(seen);
    ASSERT_NO_FATAL_FAILURE(continue_work_record(0, 1));
    ASSERT_TRUE(run_until([] { return Find(IDC_BOUND_TAB) != nullptr; }, 60000)) << "the conditions screen";
    testkit::forget_pending_answers();
    EXPECT_EQ(Text(IDC_BOUND_PART_NAME), u"E2E");
    Tap(IDC_BOUND_NEXT);
    ASSERT_TRUE(run_until([] { return Find(IDC_BOUND_MENU_COUNT) != nullptr; }, 60000));
    EXPECT_EQ(Text(IDC_BOUND_MENU_COUNT), u"2");
    Tap(IDC_BOUND_METHOD_TWO_SIDES);
    ASSERT_TRUE(run_until([] { return Find(IDC_BOUND_STEP_TITLE) != nullptr; }, 60000));
    EXPECT_EQ(Text(IDC_BOUND_SIDE_POSITION), u"[  3/  2]");
    EXPECT_EQ(Text(IDC_BOUND_A_NO), u"13");
    EXPECT_EQ(Text(IDC_BOUND_STEP_TITLE), u"Ｂ点観測");
    EXPECT_NEAR(Number(Text(IDC_BOUND_G1_SD1)), sides[1].obs2.sd1, 0.0005);
    testkit::save_screenshot("boundobs_e2e_third_side");
}

} // namespace
} // namespace olza::boundobs
