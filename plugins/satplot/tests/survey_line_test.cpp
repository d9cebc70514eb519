// The survey line: a position placed along and across it with the width on its side (the edge
// inside, 1 mm beyond outside), the captions, the lines drawn, and the panel alternating its
// caption and sounding the system beep outside.

#include "plugins/satplot/observe_dialog.h"
#include "plugins/satplot/survey_line.h"
#include "plugins/satplot/tests/satplot_fixture.h"

#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"
#include "platform/device/sound.h"
#include "platform/testkit/menu_ui.h"
#include "plugins/satplot/tests/map_points.h"

namespace olza::satplot::testing {
namespace {

class SurveyLineTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        SetIntJkn(u"ZhyCmp", 0);
        SetIntJkn(u"ZhyKeta", 3);
        SetIntJkn(u"ZhyHoho", 1);
        Put(101, 1000.0, 2000.0);
        Put(102, 1100.0, 2000.0); // due north of 101
        JknPutSokusenAB(101, 102);
        JknPutSokusenLR(2.0, 3.0);
        JknPutSokusenSW(1);
    }
    static void Put(int32_t number, double x, double y) { PutMapPoint(number, x, y); }
};

TEST_F(SurveyLineTest, TheWidthOnEachSideIsInsideAndAMillimetreBeyondOutside) {
    struct Case {
        double x, y;
        double along, offset;
        bool outside;
    };
    const Case kCases[] = {
        {1050.0, 2003.0, 50.0, 3.0, false},  {1050.0, 2003.001, 50.0, 3.001, true},
        {1050.0, 1998.0, 50.0, -2.0, false}, {1050.0, 1997.999, 50.0, -2.001, true},
        {990.0, 2000.0, -10.0, 0.0, false},  {1120.0, 2001.5, 120.0, 1.5, false},
    };
    for (const Case& c : kCases) {
        const LinePosition p = PlaceOnLine(c.x, c.y);
        EXPECT_NEAR(p.along, c.along, 1e-9) << c.x << " " << c.y;
        EXPECT_NEAR(p.offset, c.offset, 1e-9) << c.x << " " << c.y;
        EXPECT_EQ(p.outside, c.outside) << c.x << " " << c.y;
    }
    DrawSurveyLine();
    EXPECT_NE(plugin().lineIds[0], -1);
    EXPECT_NE(plugin().lineIds[1], -1);
    EXPECT_NE(plugin().lineIds[2], -1);
    MapWin_Pan(1050.0, 2000.0);
    pump();
    testkit::save_screenshot("satplot_survey_line");
    JknPutSokusenLR(0.0, 0.0); // no widths: only the line itself is inside, and only it is drawn
    DrawSurveyLine();
    EXPECT_NE(plugin().lineIds[0], -1);
    EXPECT_EQ(plugin().lineIds[1], -1);
    EXPECT_EQ(plugin().lineIds[2], -1);
    EXPECT_FALSE(PlaceOnLine(1050.0, 2000.0).outside);
    EXPECT_TRUE(PlaceOnLine(1050.0, 2000.001).outside);
}

// The coordinate display settings at each number of digits, and switched off: a line running
// north-east (60 m north, 80 m east), a position 50 m along it and 1.23456 m to its right; with a
// right width of 1.2 m the rounding decides whether it lies outside.
TEST_F(SurveyLineTest, PositionsAreRoundedAsTheCoordinateDisplaySays) {
    Put(201, 1000.0, 2000.0);
    Put(202, 1060.0, 2080.0);
    JknPutSokusenAB(201, 202);
    JknPutSokusenLR(2.0, 1.2);
    struct Case {
        int cmp, digits;
        double along, offset;
        bool outside;
    };
    const Case kCases[] = {
        {0, 0, 50.0, 1.0, false},  {0, 1, 50.0, 1.2, false},   {0, 2, 50.0, 1.24, true},
        {0, 3, 50.0, 1.235, true}, {0, 4, 50.0, 1.2345, true}, {1, 3, 50.0, 1.23456, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "ZhyCmp " << c.cmp << " ZhyKeta " << c.digits);
        SetIntJkn(u"ZhyCmp", c.cmp);
        SetIntJkn(u"ZhyKeta", c.digits);
        const LinePosition p = PlaceOnLine(1029.012352, 2040.740736);
        EXPECT_NEAR(p.along, c.along, 1e-9);
        EXPECT_NEAR(p.offset, c.offset, 1e-9);
        EXPECT_EQ(p.outside, c.outside);
    }
}

TEST(SurveyLineCaption, ThreeDecimalsBelowATenthElseTwo) {
    const std::tuple<double, double, bool, const char16_t*> kCases[] = {
        {0, 0.099, true, u"測線から0.099m"},    {0, 0.1, true, u"測線から0.10m"},
        {0, -0.099, true, u"測線から-0.099m"},  {0, -2.5, true, u"測線から-2.50m"},
        {12.3456, 0, false, u"始点から12.35m"}, {0.05, 0, false, u"始点から0.050m"},
    };
    for (const auto& [along, offset, across, text] : kCases)
        EXPECT_EQ(LineCaption({along, offset, false}, across), text);
}

TEST_F(SurveyLineTest, ThePanelAlternatesItsCaptionAndBeepsOutside) {
    Start(3);
    Event(14);
    // A line 5 m west of where the reduction puts the receiver: 5 m to its right, 2 m beyond the width.
    records::GnssObservation o{};
    o.latitude = link.lat;
    o.longitude = link.lon;
    o.height = link.h;
    double xyz[3]{};
    ASSERT_EQ(HeiDbCalGps(&o, xyz), 0);
    Put(201, xyz[0] - 50.0, xyz[1] - 5.0);
    Put(202, xyz[0] + 50.0, xyz[1] - 5.0);
    JknPutSokusenAB(201, 202);
    sound_log_clear();
    Notify(12);
    EXPECT_EQ(text_of(Dialog(IDD_GS_OBSERVE)).substr(0, 4), u"測線から");
    Notify(12);
    EXPECT_EQ(text_of(Dialog(IDD_GS_OBSERVE)).substr(0, 4), u"始点から");
    bool systemBeep = false;
    for (const SoundEvent& e : sound_log())
        systemBeep = systemBeep || e.kind == SoundEvent::Kind::MessageBeep;
    EXPECT_TRUE(systemBeep);
}

TEST_F(SurveyLineTest, SwitchingOnWithBothPointsDrawsAtOnceAndOffRestoresTheCaption) {
    JknPutSokusenSW(0);
    Start(3);
    Event(14);
    const auto choose = [](const char16_t* item) {
        testkit::on_next_menu([item](HMENU menu) {
            testkit::choose_menu_item(GetSubMenu(menu, GetMenuItemCount(menu) - 1), item);
        });
        Tap(IDD_GS_OBSERVE, IDC_GS_FUNCTIONS);
    };
    choose(u"測線機能を使用する");
    EXPECT_EQ(JknGetSokusenSW(), 1);
    EXPECT_FALSE(Shown(IDD_GS_POINT_PROMPT)); // no prompt: both points are set
    EXPECT_NE(plugin().lineIds[0], -1);
    Notify(12);
    EXPECT_EQ(text_of(Dialog(IDD_GS_OBSERVE)).substr(0, 4), u"測線から");
    choose(u"測線機能を使用する");
    EXPECT_EQ(JknGetSokusenSW(), 0);
    EXPECT_EQ(plugin().lineIds[0], -1);
    EXPECT_EQ(text_of(Dialog(IDD_GS_OBSERVE)), u"RTK観測(1点目)");
}

} // namespace
} // namespace olza::satplot::testing
