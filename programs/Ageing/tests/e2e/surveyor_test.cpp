// The ageing test as a technician runs it: the main program connected to the simulated robotic
// instrument (noise off) on the manual clock, the test started by the hidden key sequence after a
// tap on an empty program button, a reference, two prisms and one surface target registered by
// aiming the instrument and pressing its record key, 2 measurements and 2 sets; every logged
// result against the world. Then a second run killed half-way: every line written before the
// kill is whole.

#include "programs/Ageing/ageing_resource.h"
#include "programs/Ageing/tests/log_lines.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/tslink/tslink.h"
#include "platform/files/device_root.h"
#include "shell/prg_dialog.h"
#include "shell/resource.h"
#include "shell/tests/e2e/program_survey.h"
#include "sim/instrument/geometry.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace olza::ageing {
namespace {

using formkit::screen_test::row_count;
using shell::test::run_until;

constexpr int kReference = 2;
// List entry → target of the world.
const std::map<int, int> kTargets = {{1, 3}, {2, 4}, {3, 5}};

// ddd.mmss to degrees.
double Degrees(double dms) {
    const double d = std::trunc(dms + 1e-9);
    const double m = std::trunc((dms - d) * 100 + 1e-7);
    return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
}

// The smallest difference of two angles in degrees, in arc-seconds.
double ArcSecondsApart(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d) * 3600;
}

class AgeingSurveyor : public shell::test::ProgramSurveyTest {
protected:
    void SetUp() override {
        ProgramSurveyTest::SetUp();
        install_program("libAgeing.so", "01-01=31\r\n"); // on no button: only the key sequence reaches it
        tssim::World world =
            station_one_world(m_world, 0,
                              {
                                  {3, "P3", 30.0, 80.0, 12.0, tssim::Target::Prism, 0, 0},
                                  {4, "P4", -50.0, 60.0, 9.0, tssim::Target::Prism, 0, 0},
                                  {5, "S5", -40.0, -70.0, 10.5, tssim::Target::Reflectorless, 0, 0},
                              });
        use_world(world);
        std::filesystem::create_directories(desktop());
    }

    // The device's desktop: the writer's process works on the root the killing test shares.
    static std::filesystem::path desktop() { return device_root() / "Windows" / "Desktop"; }

    // A control of the test's current screen: a visible top-level window with the column of
    // buttons from 1000 as its own children (the instrument's strip uses these ids too).
    static HWND Find(int id) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && w != TSLINKHwnd() && GetDlgItem(w, IDC_AGE_BUTTON0) != nullptr)
                if (HWND c = GetDlgItem(w, id); c != nullptr && IsWindowVisible(c))
                    return c;
        return nullptr;
    }
    static std::u16string Text(int id) {
        HWND c = Find(id);
        return c != nullptr ? testkit::text_of(c) : u"";
    }

    // From the program menu: the key sequence, the points registered, the counts typed, the
    // reference direction taken on the reference target, the run screen open.
    void ToRun() {
        ASSERT_TRUE(start_connected_patiently());
        testkit::tap(item(IDC_PRG_BUTTON1 + 1)); // an empty button arms the key watcher
        for (char16_t c : PrgDialog::AccessCode()) {
            input_char(c);
            mfc_pump_until_idle();
        }
        ASSERT_TRUE(run_until([] { return Text(IDC_AGE_TITLE) == u"ＱＸ６エージング検査"; }, 60000));
        testkit::tap(Find(IDC_AGE_REGISTER));
        ASSERT_TRUE(run_until([] { return Find(IDC_AGE_LIST) != nullptr; }, 60000));
        int rows = 0;
        for (int target : {kReference, 3, 4, 5}) {
            if (target == 5)
                testkit::tap(Find(IDC_AGE_NOPRISM));
            ++rows;
            ASSERT_TRUE(aim_and_record(target, [&] { return row_count(Find(IDC_AGE_LIST)) == rows; }))
                << target;
        }
        testkit::save_screenshot("ageing_e2e_points");
        testkit::tap(Find(IDC_AGE_BUTTON0));
        ASSERT_TRUE(run_until([] { return Find(IDC_AGE_PER_POINT) != nullptr; }, 60000));
        formkit::screen_test::type_into(Find(IDC_AGE_PER_POINT), u"2");
        formkit::screen_test::type_into(Find(IDC_AGE_SETS), u"2");
        formkit::screen_test::focus(Find(IDC_AGE_START));
        EXPECT_EQ(Text(IDC_AGE_POINT_COUNT), u"3点");
        testkit::tap(Find(IDC_AGE_START));
        ASSERT_TRUE(run_until([] { return Find(IDC_AGE_REFERENCE) != nullptr; }, 60000));
        ASSERT_TRUE(aim_and_record(kReference, [] { return !Text(IDC_AGE_REFERENCE).empty(); }));
        testkit::tap(Find(IDC_AGE_BUTTON5));
        ASSERT_TRUE(run_until([] { return Find(IDC_AGE_RUN_START) != nullptr; }, 60000));
    }

    // Starts a test; the instrument's wait screens are served, boxes answered.
    void StartTest() {
        answer_boxes_affirmatively(std::make_shared<std::vector<std::u16string>>());
        testkit::tap(Find(IDC_AGE_RUN_START));
    }
    static bool Finished() { return Text(IDC_AGE_BANNER) == u"エージング検査を終了しました。"; }

    std::string Log(const std::string& kind) const {
        for (const auto& e : std::filesystem::directory_iterator(desktop()))
            if (e.path().filename().string().rfind(kind, 0) == 0)
                return read_host(e.path());
        return {};
    }
    static std::vector<std::string> Lines(const std::string& all) { return SplitLines(all); }

    // A result line against the world: the face's circle readings of the target and its slope
    // distance.
    void CheckResult(const std::string& line) const {
        char face = 0;
        int set = 0, point = 0, count = 0;
        double ha = 0, va = 0, sd = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%c   , %d, %d, %d,%*d/%*d/%*d,%*d:%*d:%*d,%lf,%lf,%lf,", &face,
                              &set, &point, &count, &ha, &va, &sd),
                  7)
            << line;
        ASSERT_TRUE(kTargets.count(point)) << line;
        const tssim::Target* t = m_world.target(kTargets.at(point));
        ASSERT_NE(t, nullptr);
        const tssim::Vec3 eye{m_world.station_x, m_world.station_y,
                              m_world.station_z + m_world.instrument_height};
        const tssim::Sighting s = tssim::sight(eye, {t->x, t->y, t->z});
        double h = 0, v = 0;
        tssim::readings(s, m_world.zero_azimuth_deg * tssim::kPi / 180, face == 'l', h, v);
        EXPECT_LE(ArcSecondsApart(Degrees(ha), h * 180 / tssim::kPi), 1.0) << line;
        EXPECT_LE(ArcSecondsApart(Degrees(va), v * 180 / tssim::kPi), 1.0) << line;
        EXPECT_NEAR(sd, s.slope, 0.001) << line;
    }
};

TEST_F(AgeingSurveyor, HiddenKeysTwoPrismsAndASurfaceTarget) {
    ASSERT_NO_FATAL_FAILURE(ToRun());
    StartTest();
    ASSERT_TRUE(run_until(Finished, 300000)) << "steps " << testkit::text_of(Find(IDC_AGE_STEPS)).size();
    testkit::forget_pending_answers();
    testkit::save_screenshot("ageing_e2e_done");
    EXPECT_EQ(Text(IDC_AGE_STEPS), u"24/24");
    EXPECT_EQ(Text(IDC_AGE_ERRORS), u"0");
    const std::vector<std::string> pr = Lines(Log("PR"));
    const std::vector<std::string> np = Lines(Log("NP"));
    ASSERT_EQ(pr.size(), 19u) << "header, start, 2 points × 2 faces × 2 × 2 sets, end";
    ASSERT_EQ(np.size(), 11u) << "header, start, 1 point × 2 faces × 2 × 2 sets, end";
    for (size_t i = 2; i + 1 < pr.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(CheckResult(pr[i]));
    for (size_t i = 2; i + 1 < np.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(CheckResult(np[i]));
    // The instrument ends aimed at the reference direction.
    ASSERT_TRUE(run_until([] { return !shell::test::g_instrument->state().moving; }, 60000));
    const tssim::Target* ref = m_world.target(kReference);
    const tssim::Vec3 eye{0, 0, m_world.station_z + m_world.instrument_height};
    double h = 0, v = 0;
    tssim::readings(tssim::sight(eye, {ref->x, ref->y, ref->z}), 0, false, h, v);
    EXPECT_LE(ArcSecondsApart(shell::test::g_instrument->state().ha * 180 / tssim::kPi, h * 180 / tssim::kPi),
              1.0);
    EXPECT_LE(ArcSecondsApart(shell::test::g_instrument->state().va * 180 / tssim::kPi, v * 180 / tssim::kPi),
              1.0);
}

// The writer half of the next test, in a process of its own on the device root it is given: one
// whole test, then a second killed once some of its results are logged.
TEST_F(AgeingSurveyor, CHILD_WriterKilledInTheSecondRun) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(ToRun());
    StartTest();
    ASSERT_TRUE(run_until(Finished, 300000));
    StartTest();
    ASSERT_TRUE(run_until([&] { return Lines(Log("PR")).size() >= 19 + 5; }, 300000));
    say("second run logging\n");
    run_until([] { return false; }, 120000);
}

TEST_F(AgeingSurveyor, KilledInTheSecondRunLeavesEveryLineWhole) {
    const std::string said =
        run_killed_writer("AgeingSurveyor.CHILD_WriterKilledInTheSecondRun", "second run logging\n");
    ASSERT_NE(said.find("second run logging"), std::string::npos) << said;
    for (const char* kind : {"PR", "NP"}) {
        SCOPED_TRACE(kind);
        const std::string all = Log(kind);
        ASSERT_GE(all.size(), 2u);
        EXPECT_EQ(all.substr(all.size() - 2), "\r\n") << "the last line is whole";
        const std::vector<std::string> lines = Lines(all);
        size_t headers = 0;
        for (const std::string& line : lines) {
            if (line == lines[0]) {
                ++headers;
                continue;
            }
            if (line[0] == 'S' || line[0] == 'E') {
                EXPECT_EQ(line.size(), lines[1].size()) << line;
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(CheckResult(line));
        }
        EXPECT_EQ(headers, 2u) << "the second run appended to the same log";
    }
    EXPECT_GE(Lines(Log("PR")).size(), 19u + 5u);
}

} // namespace
} // namespace olza::ageing
