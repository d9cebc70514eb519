// A surveyor's round on the total-station tab with the simulated instrument: the station set to
// the world's station, the telescope on target 1, measure, XYZ, REC: the point lands in the
// coordinate list under the next number and name at the target's coordinates.

#include "shell/tests/e2e/instrument_fixture.h"

#include "shell/tstab/svy_dialog.h"
#include "shell/tstab/ts_settings.h"

#include "libs/formkit/tests/screen_test_helpers.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

namespace olza::shell::test {
namespace {

using SurveyTest = InstrumentTest;

TEST_F(SurveyTest, MeasureXyzRecordStoresTargetOneUnderTheNextPoint) {
    tstab::SetStation(tstab::StationRecord{m_world.station_x, m_world.station_y, m_world.station_z,
                                           m_world.instrument_height});
    tstab::SetTargetHeight(0.0);
    tstab::SetAveCount(1);
    tstab::SetNextPoint(101, u"P-101");
    SetIntJkn(u"NoMov", 1);
    ASSERT_TRUE(start_connected());
    TSLINKSetCnfFactor(0, m_world.temperature_c);
    TSLINKSetCnfFactor(1, m_world.pressure_hpa);
    select_tab(3);
    auto* tab = dynamic_cast<SvyDialog*>(page());
    ASSERT_NE(tab, nullptr);

    // Measure on the strip, then the coordinates.
    testkit::tap(strip_control(kMeasureKey));
    ASSERT_TRUE(run_until([&] { return TSLINKGetDistStatus(3) == 1; })) << "no final distance";
    run_until([] { return false; }, 100);
    EXPECT_EQ(tab->DisplayLines()[2].substr(0, 3), u"SDx");
    testkit::save_screenshot("tstab_survey_measured");
    testkit::tap(item(kModeXyz));
    const tssim::Target* target = m_world.target(1);
    ASSERT_NE(target, nullptr);
    EXPECT_NEAR(tab->point().X, target->x, 0.01);
    EXPECT_NEAR(tab->point().Y, target->y, 0.01);
    EXPECT_NEAR(tab->point().Z, target->z, 0.01);
    testkit::save_screenshot("tstab_survey_xyz");
    // The tapped mode's button: its label blue on navy; the other three black on sky blue.
    for (int id = kModeAvd; id <= kModeXyz; ++id) {
        SCOPED_TRACE(id);
        const bool selected = id == kModeXyz;
        const auto look =
            formkit::screen_test::button_look(item(id), selected ? RGB(0, 0, 255) : RGB(0, 0, 0));
        EXPECT_EQ(look.face, selected ? RGB(0, 0, 128) : RGB(0, 204, 255));
        EXPECT_TRUE(look.has_text_colour);
    }

    // REC on the strip: the library asks for the record half a second later.
    testkit::tap(strip_control(kRecordKey));
    ASSERT_TRUE(run_until([] { return JZaSearchNo(101) >= 0; })) << "the point was not stored";
    const int record = JZaSearchNo(101);
    WCHAR name[17] = {};
    JZaGetName(record, name);
    EXPECT_EQ(std::u16string(name).substr(0, 5), u"P-101");
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(JZaGetXY(record, &x, &y), 0);
    ASSERT_EQ(JZaGetZ(record, &z), 0);
    EXPECT_NEAR(x, target->x, 0.01);
    EXPECT_NEAR(y, target->y, 0.01);
    EXPECT_NEAR(z, target->z, 0.01);
    EXPECT_EQ(text(kPointLabel).substr(0, 13), u"(  102:P-102 ") << "the label shows the next point";
    testkit::save_screenshot("tstab_survey_recorded");
}

} // namespace
} // namespace olza::shell::test
