// Coordinate collection as a surveyor runs it: the main program connected to the simulated
// robotic instrument (noise off) on the manual clock, 座標コレクタ started from the program menu,
// station and backsight set up, the circle zeroed on the backsight, three targets aimed at and
// recorded with the strip's REC key, then checked against the world, in the coordinate list and
// the safety log, and drawn in the figure.

#include "programs/coordgrab/coordgrab_resource.h"

#include "common/records/grab_records.h"
#include "common/shell_messages.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "shell/resource.h"
#include "shell/tests/e2e/program_survey.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace olza::coordgrab {
namespace {

using shell::test::run_for;
using shell::test::run_until;

class GrabSurveyor : public shell::test::ProgramSurveyTest {
protected:
    void SetUp() override {
        ProgramSurveyTest::SetUp();
        install_program("libcoordgrab.so", "01-01=113\r\n");
        use_world(station_one_world(m_world, 37,
                                    {
                                        {3, "T3", 0.0, 80.0, 12.0, tssim::Target::Prism, 0, 0},
                                        {4, "T4", -50.0, 60.0, 9.0, tssim::Target::Prism, 0, 0},
                                        {5, "T5", 30.0, -40.0, 10.5, tssim::Target::Prism, 0, 0},
                                    }));
    }

    static HWND Find(int id) { return shell::test::program_control(u"座標コレクタ", id); }
    static void Type(int id, std::u16string_view text) { formkit::screen_test::enter_text(Find(id), text); }

    // Taps with every box on the way answered by its OK; their texts.
    static std::vector<std::u16string> TapAnswering(HWND control) {
        return shell::test::tap_answering(control, 2, shell::test::answer_ok);
    }

    void ObserveThree();
    static void ExpectSafetyLog();
    void ExpectWorld(double dx = 0, double dy = 0) const;

    static std::u16string Position() {
        HWND p = Find(IDC_GRAB_POSITION);
        return p != nullptr ? testkit::text_of(p) : u"";
    }

    // Aims at the target, types its number and presses REC; true once the slot moved on.
    bool Record(int target, const char16_t* expectedPosition) {
        Type(IDC_GRAB_POINT_NO, std::u16string(1, static_cast<char16_t>(u'0' + target)));
        return aim_and_record(target, [&] { return Position() == expectedPosition; });
    }
};

// The program from the menu: station 1 and backsight 2 known, the circle zeroed on the
// backsight, targets 3, 4 and 5 recorded with REC.
void GrabSurveyor::ObserveThree() {
    ASSERT_TRUE(start_connected_patiently());
    ASSERT_NO_FATAL_FAILURE(shell::test::add_known_points({{1, 0.0, 0.0, 10.0}, {2, 100.0, 0.0, 11.5}}));
    testkit::tap(item(IDC_PRG_BUTTON1));
    ASSERT_TRUE(run_until([] { return Find(IDC_GRAB_STATION_NO) != nullptr; }, 60000));
    Type(IDC_GRAB_WORK_NAME, u"E2E");
    Type(IDC_GRAB_STATION_NO, u"1");
    Type(IDC_GRAB_BACKSIGHT_NO, u"2");
    Type(IDC_GRAB_IH, u"1.5");
    testkit::save_screenshot("coordgrab_e2e_setup");
    // The circle zeroed while the telescope is on the backsight.
    for (const std::u16string& b : TapAnswering(Find(IDC_GRAB_BUTTON3)))
        EXPECT_EQ(formkit::screen_test::without_line_feeds(b), u"水平角を0度に設定します。よろしいですか？");
    // The instrument takes the new circle reading after half a second of its own time, however
    // slowly the machine runs.
    run_for(1000);
    for (const std::u16string& b : TapAnswering(Find(IDC_GRAB_BUTTON5)))
        ADD_FAILURE() << "unexpected box on 次へ>: " << b.size();
    ASSERT_TRUE(run_until([] { return Find(IDC_GRAB_HA) != nullptr; }, 60000));
    EXPECT_EQ(Position(), u"[  1/  0]");

    ASSERT_TRUE(Record(3, u"[  2/  1]"));
    ASSERT_TRUE(Record(4, u"[  3/  2]"));
    ASSERT_TRUE(Record(5, u"[  4/  3]"));
}

TEST_F(GrabSurveyor, ThreeTargetsFromTheProgramMenu) {
    ASSERT_NO_FATAL_FAILURE(ObserveThree());
    testkit::save_screenshot("coordgrab_e2e_observed");

    ExpectWorld();

    // The angle key (42) takes the angles and the measure key (40) a distance, neither records.
    ASSERT_TRUE(shell::test::g_instrument->aim_at(3));
    run_for(500);
    HWND screen = GetParent(Find(IDC_GRAB_HA));
    SendMessage(screen, WM_INSTEVENT, 42, 0);
    EXPECT_NE(testkit::text_of(Find(IDC_GRAB_HA)), u"");
    EXPECT_EQ(testkit::text_of(Find(IDC_GRAB_SD)), u"");
    SendMessage(screen, WM_INSTEVENT, 40, 0);
    EXPECT_TRUE(run_until([] { return !testkit::text_of(Find(IDC_GRAB_SD)).empty(); }, 60000));
    run_for(500);
    EXPECT_EQ(Position(), u"[  4/  3]");

    // The figure: station, backsight and rays.
    testkit::tap(Find(IDC_GRAB_BUTTON2));
    run_until([] { return false; }, 200);
    testkit::save_screenshot("coordgrab_e2e_figure");

    ExpectSafetyLog();
}

void GrabSurveyor::ExpectSafetyLog() {
    // Header and observations in the safety log, in order.
    ASSERT_EQ(VigilancyStt(nullptr, 113, u"", 0), 0);
    VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, 113);
    std::vector<std::vector<uint8_t>> log;
    uint16_t y = 0;
    uint8_t mo = 0, d = 0, h = 0, mi = 0;
    uint8_t buffer[256];
    for (int size; (size = VigilancyRead(&y, &mo, &d, &h, &mi, buffer)) > 0;)
        log.emplace_back(buffer, buffer + size);
    VigilancyEnd();
    ASSERT_EQ(log.size(), 4u);
    int32_t kind = -1, no = 0;
    std::memcpy(&kind, log[0].data(), 4);
    EXPECT_EQ(kind, records::kGrabKindHeader);
    for (int k = 1; k <= 3; ++k) {
        std::memcpy(&kind, log[size_t(k)].data(), 4);
        std::memcpy(&no, log[size_t(k)].data() + 4, 4);
        EXPECT_EQ(kind, records::kGrabKindStored);
        EXPECT_EQ(no, k + 2);
    }
}

// The world's targets in the coordinate list to the millimetre, moved by (dx, dy).
void GrabSurveyor::ExpectWorld(double dx, double dy) const {
    for (int no : {3, 4, 5}) {
        const tssim::Target* t = m_world.target(no);
        ASSERT_NE(t, nullptr);
        const int i = JZaSearchNo(no);
        ASSERT_GE(i, 0) << no;
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(JZaGetXY(i, &x, &y), 0);
        ASSERT_EQ(JZaGetZ(i, &z), 0);
        EXPECT_NEAR(x, t->x + dx, 0.001) << no;
        EXPECT_NEAR(y, t->y + dy, 0.001) << no;
        EXPECT_NEAR(z, t->z, 0.001) << no;
    }
}

// The writer half of the next test, in a process of its own on the device root it is given:
// killed once it has said that the third observation was recorded.
TEST_F(GrabSurveyor, CHILD_WriterKilledAfterTheThird) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(ObserveThree());
    say("recorded 3\n");
    run_until([] { return false; }, 120000);
}

TEST_F(GrabSurveyor, KilledAfterTheThirdLosesNothingAndTheShellRecalculates) {
    const std::string said =
        run_killed_writer("GrabSurveyor.CHILD_WriterKilledAfterTheThird", "recorded 3\n");
    ASSERT_NE(said.find("recorded 3\n"), std::string::npos) << said;

    ASSERT_TRUE(start_connected_patiently());
    // Every acknowledged observation in the work record, in order.
    JDbNodeLoc root{}, obs{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, 1, u""), 0);
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &obs), 0);
    std::vector<int> stored;
    int at = -1;
    records::GrabObservation o;
    if (JDbData0top(obs.part, obs.node, obs.slot, &at) == 0)
        while (JDbData0get(obs.part, obs.node, obs.slot, &at, 48, &o) == 0)
            stored.push_back(o.pointNo);
    EXPECT_EQ(stored, (std::vector<int>{3, 4, 5}));
    ExpectSafetyLog();
    ExpectWorld();

    // Station and backsight moved by one vector; the shell's recalculation moves every point.
    for (auto [no, x, y] : {std::tuple{1, 0.0, 0.0}, std::tuple{2, 100.0, 0.0}})
        ASSERT_EQ(JZaPutXY(JZaSearchNo(no), x + 12.5, y - 7.25), 0);
    recalculate_every_work_record("coordgrab_e2e_shell_recalc");
    ExpectWorld(12.5, -7.25);
}

} // namespace
} // namespace olza::coordgrab
