// The coordinate check as a surveyor runs it: the main program connected to the simulated
// robotic instrument (noise off) on the manual clock, 定点計測 (prisms, search and lock) or
// 座標点検計測 (surface targets) started from the program menu, set up on the world's mark, the
// circle zeroed on the backsight, five check points registered (one listed 20 mm off), the
// automatic run to its end; then a run killed half-way and the program started again.

#include "programs/coordcheck/check_work.h"
#include "programs/coordcheck/coordcheck_resource.h"

#include "common/shell_messages.h"
#include "libs/filepick/filepick_resource.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/user/controls/edit.h"
#include "shell/resource.h"
#include "shell/tests/e2e/program_survey.h"

#include <cstdio>
#include <cstdlib>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace olza::coordcheck {
namespace {

using formkit::screen_test::cell;
using formkit::screen_test::row_count;
using shell::test::run_for;
using shell::test::run_until;

constexpr double kShift = 0.020; // how far point 5 is listed from where it stands

class CheckSurveyor : public shell::test::ProgramSurveyTest, public testing::WithParamInterface<int> {
protected:
    int Program() const { return GetParam(); }
    const char16_t* Title() const { return Program() == 36 ? u"定点計測" : u"座標点検計測"; }

    void SetUp() override {
        ProgramSurveyTest::SetUp();
        install_program("libcoordcheck.so", "01-01=" + std::to_string(Program()) + "\r\n");
        const auto kind = Program() == 36 ? tssim::Target::Prism : tssim::Target::Reflectorless;
        use_world(station_one_world(m_world, 37,
                                    {
                                        {3, "T3", 0.0, 80.0, 12.0, kind, 0, 0},
                                        {4, "T4", -50.0, 60.0, 9.0, kind, 0, 0},
                                        {5, "T5", 30.0, -40.0, 10.5, kind, 0, 0},
                                        {6, "T6", 70.0, 45.0, 11.0, kind, 0, 0},
                                        {7, "T7", -35.0, -60.0, 8.5, kind, 0, 0},
                                    }));
    }

    bool StartConnected() { return start_connected(); }

    // A control of the program's modeless screen (the one showing the title).
    HWND Find(int id) const {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w))
                if (HWND t = testkit::find_control(w, IDC_CHECK_TITLE);
                    t != nullptr && testkit::text_of(t) == Title())
                    if (HWND c = testkit::find_control(w, id))
                        return c;
        return nullptr;
    }

    // Taps with the boxes on the way answered by OK; how many came.
    static int TapAnswering(HWND control, int boxes) {
        return static_cast<int>(shell::test::tap_answering(control, boxes, shell::test::answer_ok).size());
    }

    static void List(int no, double x, double y, double z) {
        int i = JZaSearchNo(no);
        if (i < 0)
            i = JZaAppendNoName(no, (u"T" + std::u16string(1, char16_t(u'0' + no))).c_str());
        ASSERT_GE(i, 0);
        ASSERT_EQ(JZaPutXY(i, x, y), 0);
        ASSERT_EQ(JZaPutZ(i, z), 0);
    }

    // From the program menu to the run screen with five check points registered.
    void SetUpAndRegister() {
        ASSERT_TRUE(StartConnected());
        ASSERT_NO_FATAL_FAILURE(List(1, 0, 0, 10));
        ASSERT_NO_FATAL_FAILURE(List(2, 100, 0, 11.5));
        for (int no : {3, 4, 5, 6, 7}) {
            const tssim::Target* t = m_world.target(no);
            ASSERT_NE(t, nullptr);
            // Point 5 listed 20 mm beyond where it stands, on the line of sight, so that the
            // narrow beam of a surface measurement still finds it.
            const double d = std::hypot(t->x, t->y), k = no == 5 ? kShift / d : 0;
            ASSERT_NO_FATAL_FAILURE(List(no, t->x * (1 + k), t->y * (1 + k), t->z));
        }
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(run_until([&] { return Find(IDC_CHECK_OBSERVE) != nullptr; }, 60000));
        formkit::screen_test::type_into(Find(IDC_CHECK_WORK_NAME), u"E2E");
        testkit::tap(Find(IDC_CHECK_OBSERVE));
        ASSERT_TRUE(run_until([&] { return Find(IDC_CHECK_IH) != nullptr; }, 60000));
        formkit::screen_test::enter_text(Find(IDC_CHECK_IH), u"1.5");
        formkit::screen_test::enter_text(Find(IDC_CHECK_STATION_NO), u"1");
        formkit::screen_test::enter_text(Find(IDC_CHECK_BACKSIGHT_NO), u"2");
        EXPECT_EQ(TapAnswering(Find(IDC_CHECK_BUTTON4), 1), 1); // 0ｾｯﾄ on the backsight
        run_for(500);
        formkit::screen_test::next_screen([](HWND d) {
            formkit::screen_test::enter_text(GetDlgItem(d, IDC_CHECK_FROM), u"3");
            formkit::screen_test::enter_text(GetDlgItem(d, IDC_CHECK_TO), u"7");
            testkit::tap(GetDlgItem(d, IDC_CHECK_ADD));
            formkit::screen_test::tap_caption_ok(d);
        });
        testkit::tap(Find(IDC_CHECK_BUTTON6));
        testkit::forget_pending_answers();
        ASSERT_TRUE(run_until([&] { return Find(IDC_CHECK_RUN_LIST) != nullptr; }, 60000));
        EXPECT_EQ(row_count(Find(IDC_CHECK_RUN_LIST)), 5);
    }

    // Answers every modal screen from now on: the instrument's waits run their course on the
    // clock, boxes are answered with OK.
    static void Dispatch() {
        testkit::on_next_modal([](HWND w) {
            Dispatch(); // for what opens inside this one, or after it
            if (GetDlgItem(w, IDC_TMB_TEXT) != nullptr) {
                for (int id : {IDC_TMB_OK, IDC_TMB_OC_OK})
                    if (HWND b = GetDlgItem(w, id); b != nullptr && IsWindowVisible(b)) {
                        testkit::tap(b);
                        break;
                    }
                formkit::screen_test::end_if_open(w);
                return;
            }
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (modal_open(w) && std::chrono::steady_clock::now() < give_up) {
                linkhost::wait_delivered(shell::test::g_instrument);
                testkit::advance(5);
            }
            formkit::screen_test::end_if_open(w);
        });
    }

    int Measured() const {
        HWND list = Find(IDC_CHECK_RUN_LIST);
        int n = 0;
        for (int r = 0; list != nullptr && r < row_count(list); ++r)
            n += cell(list, r, 0) == u" 済 " ? 1 : 0;
        return n;
    }

    std::u16string Status() const {
        HWND s = Find(IDC_CHECK_STATUS);
        return s != nullptr ? testkit::text_of(s) : u"";
    }
};

TEST_P(CheckSurveyor, FivePointsFromTheProgramMenu) {
    ASSERT_NO_FATAL_FAILURE(SetUpAndRegister());
    Dispatch();
    testkit::tap(Find(IDC_CHECK_BUTTON6)); // 開始
    EXPECT_EQ(testkit::text_of(Find(IDC_CHECK_BUTTON6)), u"停止");
    ASSERT_TRUE(run_until([&] { return Status().rfind(u"計測完了", 0) == 0; }, 240000)) << Measured();
    testkit::forget_pending_answers();
    testkit::save_screenshot(Program() == 36 ? "coordcheck_e2e_prism" : "coordcheck_e2e_surface");
    EXPECT_EQ(Status(), u"計測完了：  5/  5点");
    EXPECT_EQ(testkit::text_of(Find(IDC_CHECK_BUTTON6)), u"開始");
    HWND list = Find(IDC_CHECK_RUN_LIST);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(cell(list, r, 0), u" 済 ") << r;
        const std::u16string text = cell(list, r, 1);
        const double diff = std::stod(std::string(text.begin(), text.end()));
        if (r == 2)
            EXPECT_NEAR(diff, kShift, 0.001) << r;
        else
            EXPECT_LT(diff, 0.001) << r;
    }
    // Stored as shown, with the run's end stamped.
    CheckWork w;
    w.Load(Program(), u"", 1);
    ASSERT_EQ(w.count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.point(i).state, records::kCheckMeasured) << i;
    EXPECT_TRUE(w.setup().endHour != 0 || w.setup().endMinute != 0 || w.setup().endSecond != 0);
}

// The writer half of the next test, in a process of its own on the device root it is given:
// killed once two points show 済.
TEST_P(CheckSurveyor, CHILD_WriterKilledMidRun) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(SetUpAndRegister());
    Dispatch();
    testkit::tap(Find(IDC_CHECK_BUTTON6));
    ASSERT_TRUE(run_until([&] { return Measured() >= 2; }, 240000));
    std::printf("measured %d points\n", Measured());
    std::fflush(stdout);
    run_until([] { return false; }, 120000);
}

TEST_P(CheckSurveyor, KilledMidRunKeepsEveryMeasuredPoint) {
    const std::string test =
        std::string("Programs/CheckSurveyor.CHILD_WriterKilledMidRun/") + (Program() == 36 ? "0" : "1");
    const std::string said = run_killed_writer(test.c_str(), " points\n");
    int shown = 0;
    const size_t at = said.find("measured ");
    ASSERT_NE(at, std::string::npos) << said;
    ASSERT_EQ(std::sscanf(said.c_str() + at, "measured %d", &shown), 1) << said;
    ASSERT_GE(shown, 2);

    ASSERT_TRUE(StartConnected());
    CheckWork w;
    w.Load(Program(), u"", 1);
    ASSERT_EQ(w.count(), 5);
    for (int i = 0; i < shown; ++i)
        EXPECT_EQ(w.point(i).state, records::kCheckMeasured) << i;

    // The results of the program started again: 済 as before, and the CSV file written.
    std::filesystem::create_directories(root() / "My Documents");
    // The work record taken up again from the data tab.
    select_tab(1);
    formkit::screen_test::tap_row(item(IDC_DAT_RECORDS), 0);
    testkit::tap(item(IDC_DAT_CORRECT));
    ASSERT_TRUE(run_until([&] { return Find(IDC_CHECK_RESULTS) != nullptr; }, 60000));
    int rows = 0, done = 0;
    formkit::screen_test::next_screen([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_CHECK_RESULT_LIST);
        rows = row_count(list);
        for (int r = 0; r < rows; ++r)
            done += cell(list, r, 0) == u" 済 " ? 1 : 0;
        formkit::screen_test::next_screen([](HWND chooser) {
            HWND field = GetDlgItem(chooser, IDC_FILE_NAME);
            formkit::screen_test::focus(field);
            SendMessage(field, EM_SETSEL, 0, -1);
            testkit::press(VK_BACK);
            testkit::type(u"after.csv");
            testkit::tap(GetDlgItem(chooser, IDOK));
        });
        TapAnswering(GetDlgItem(d, IDC_CHECK_CSV), 2);
    });
    testkit::tap(Find(IDC_CHECK_RESULTS));
    testkit::forget_pending_answers();
    EXPECT_EQ(rows, 5);
    EXPECT_GE(done, shown);
    EXPECT_TRUE(std::filesystem::exists(root() / "My Documents" / "after.csv"));
}

INSTANTIATE_TEST_SUITE_P(Programs, CheckSurveyor, testing::Values(36, 35));

} // namespace
} // namespace olza::coordcheck
