// The surveyor's round with the offset observation on the simulated instrument: a wall corner
// from two reference points and a pillar's centre from its face and both tangents, each stored
// in XYZ from the tab; and from the functions menu, with a program running, REC hands the
// result to the program.

#include "shell/tstab/functions/tests/fn_fixture.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <gtest/gtest.h>

namespace olza::tstab::test {
namespace {

using shell::test::run_until;

class SurveyorTest : public FnTest {
protected:
    // The coordinates stored under a number, or nothing.
    bool stored(int number, double* x, double* y, double* z) const {
        const int record = JZaSearchNo(number);
        return record >= 0 && JZaGetXY(record, x, y) == 0 && JZaGetZ(record, z) == 0;
    }
    // REC in XYZ on the result page, until the point is in the list.
    bool record_point(OfsObsDialog* obs, int number) {
        testkit::tap(control(obs, IDC_TS_MODE4));
        return record([number] { return JZaSearchNo(number) >= 0; });
    }
};

TEST_F(SurveyorTest, WallCornerAndPillarCentreStoredFromTheTab) {
    SetNextPoint(501, u"C-501");
    SetIntJkn(u"NoMov", 1);
    ASSERT_TRUE(start_ready(2));

    // The corner: two points on the wall, then the corner sighted by angles alone.
    testkit::tap(item(kFunctionButton1));
    auto* start = tab_page<OfsRefDialog>();
    ASSERT_NE(start, nullptr);
    testkit::tap(control(start, IDC_FN_TWO));
    auto* msr = tab_page<OfsMsrDialog>();
    ASSERT_NE(msr, nullptr);
    aim(1);
    ASSERT_TRUE(measure([&] { return msr->step() == 1; }));
    aim(2);
    ASSERT_TRUE(measure([&] { return tab_page<OfsObsDialog>() != nullptr; }));
    auto* obs = tab_page<OfsObsDialog>();
    aim(3);
    testkit::save_screenshot("tsfunc_survey_corner");
    ASSERT_TRUE(record_point(obs, 501)) << "the corner was not stored";
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(stored(501, &x, &y, &z));
    const tssim::Target* corner = m_world.target(3);
    EXPECT_NEAR(x, corner->x, 0.01);
    EXPECT_NEAR(y, corner->y, 0.01);
    EXPECT_NEAR(z, corner->z, 0.01);
    testkit::tap(control(obs, IDC_TS_FUNC1));

    // The pillar: its face measured, the two tangents recorded, then the telescope down to the
    // height of its centre.
    testkit::tap(item(kFunctionButton1 + 1));
    start = tab_page<OfsRefDialog>();
    ASSERT_NE(start, nullptr);
    testkit::tap(control(start, IDC_FN_TWO));
    msr = tab_page<OfsMsrDialog>();
    ASSERT_NE(msr, nullptr);
    aim(4);
    ASSERT_TRUE(measure([&] { return msr->step() == 1; }));
    const double tangent =
        std::asin(kPillarRadius / (kPillarX - m_world.station_x)) * 180.0 / std::numbers::pi;
    look(360.0 - tangent, 90.0);
    ASSERT_TRUE(record([&] { return msr->step() == 2; }));
    look(tangent, 90.0);
    ASSERT_TRUE(record([&] { return tab_page<OfsObsDialog>() != nullptr; }));
    obs = tab_page<OfsObsDialog>();
    double ha = 0, va = 0;
    readings_of(kPillarX, kPillarY, kPillarZ, &ha, &va);
    look(ha, va);
    testkit::save_screenshot("tsfunc_survey_pillar");
    ASSERT_TRUE(record_point(obs, 502)) << "the centre was not stored";
    ASSERT_TRUE(stored(502, &x, &y, &z));
    EXPECT_NEAR(x, kPillarX, 0.01) << "site coordinates, not the instrument's frame";
    EXPECT_NEAR(y, kPillarY, 0.01);
    EXPECT_NEAR(z, kPillarZ, 0.01);
    EXPECT_EQ(control_text(obs, IDC_TS_POINT_LABEL).substr(0, 7), u"(  503:");
    testkit::save_screenshot("tsfunc_survey_stored");
}

TEST_F(SurveyorTest, RecordFromTheMenuHandsTheResultToTheProgram) {
    ASSERT_TRUE(start_ready());
    ASSERT_EQ(m_app->host().StartProgram(page()->m_hWnd, u"shelltestprog.dll", 31, u"T", 0), 0);
    menu(75, 0);
    auto* start = menu_page<OfsRefDialog>();
    ASSERT_NE(start, nullptr);
    testkit::tap(control(start, IDC_FN_ONE));
    mfc_pump_until_idle();
    auto* msr = menu_page<OfsMsrDialog>();
    ASSERT_NE(msr, nullptr);
    aim(1);
    ASSERT_TRUE(measure([&] { return menu_page<OfsObsDialog>() != nullptr; }));
    testkit::save_screenshot("tsfunc_survey_menu_result");
    ASSERT_TRUE(record([&] { return shell::test::test_log().find(u"event 70") != std::u16string::npos; }))
        << "the program did not get the observation";
    EXPECT_EQ(view()->sub_page(), nullptr) << "the page closed";
}

} // namespace
} // namespace olza::tstab::test
