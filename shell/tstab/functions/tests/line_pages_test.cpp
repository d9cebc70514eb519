// The missing-line, remote-height and coordinate-transform pages on the simulated instrument,
// from the tab and from the functions menu: their steps, methods, titles, averaging and the
// origin heights each setting keeps.

#include "shell/tstab/functions/tests/fn_fixture.h"

#include <gtest/gtest.h>

namespace olza::tstab::test {
namespace {

using shell::test::run_until;

// States run from 0 to 3 here: the method to choose, the first point, the second point, the line
// shown. Each step turns the telescope with aim() and then lets measure() take the distance and
// wait for the state that shows the page has accepted it.
TEST_F(FnTest, MissingLineRadialFromTheTab) {
    ASSERT_TRUE(start_ready(1));
    testkit::tap(item(kFunctionButton1));
    auto* mlm = tab_page<MlmDialog>();
    ASSERT_NE(mlm, nullptr);
    EXPECT_EQ(mlm->mode(), 0);
    EXPECT_EQ(control_text(mlm, IDC_TS_FUNC4), u"") << "no averaging from the tab";
    testkit::save_screenshot("tsfunc_mlm_tab_choose");
    testkit::tap(control(mlm, IDC_FN_METHOD2));
    EXPECT_EQ(mlm->state(), 1);
    EXPECT_EQ(mlm->method(), 1);
    EXPECT_EQ(control_text(mlm, IDC_TS_FUNC4), u"");
    testkit::save_screenshot("tsfunc_mlm_tab_first");
    aim(1);
    ASSERT_TRUE(measure([&] { return mlm->state() == 2; }));
    testkit::save_screenshot("tsfunc_mlm_tab_second");
    aim(2);
    ASSERT_TRUE(measure([&] { return mlm->state() == 3; }));
    // WALL1 to WALL2: 10 m across, 1 m up.
    EXPECT_NEAR(mlm->line().hd, 10.0, 0.002);
    EXPECT_NEAR(mlm->line().vd, 1.0, 0.002);
    // 1 m up over 10 m is a grade of 10 %. HD and VD may each be 2 mm off, which moves the grade
    // by about 0.022, so the tolerance is wider than theirs.
    EXPECT_NEAR(mlm->line().grade, 10.0, 0.05);
    testkit::save_screenshot("tsfunc_mlm_tab_result");
    // Radial: the third line starts at the first point again (WALL1 to CORNER: 15 m, 2 m up).
    aim(3);
    // The state was already 3 after the second point, so only the count of points taken can tell
    // that the third one has arrived.
    ASSERT_TRUE(measure([&] { return mlm->taken() == 3; }));
    EXPECT_NEAR(mlm->line().vd, 2.0, 0.002);
    // SD has to come from the HD and VD as shown, not from the raw coordinates: hypot(15, 2) =
    // 15.1327 gives 15.133. The comparison is exact, so a page that rounded in another order could
    // differ in the last digit and fail.
    EXPECT_DOUBLE_EQ(mlm->line().sd, TSLINKRoundDist(std::hypot(mlm->line().hd, mlm->line().vd)));
    testkit::tap(control(mlm, IDC_TS_FUNC1));
    EXPECT_EQ(mlm->m_hWnd, nullptr) << "終了 closes the page";
}

// The second argument of menu() decides the method: 0 leaves the choice to the page, which opens
// in state 0 with the method buttons visible; 1 (continuous) and 2 (radial) open it at the first
// point with the buttons hidden.
TEST_F(FnTest, MissingLineFromTheMenuWithItsMethod) {
    ASSERT_TRUE(start_ready());
    const struct {
        int type;
        int state;
        const char16_t* title_method;
        double second_hd; // WALL1, WALL2, CORNER: the line to CORNER
    } cases[] = {{0, 0, nullptr, 0}, {1, 1, u"連続", 5.0}, {2, 1, u"放射", 15.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        menu(72, c.type);
        auto* mlm = menu_page<MlmDialog>();
        ASSERT_NE(mlm, nullptr);
        EXPECT_EQ(mlm->state(), c.state);
        EXPECT_EQ(IsWindowVisible(control(mlm, IDC_FN_METHOD1)) != FALSE, c.state == 0);
        testkit::save_screenshot("tsfunc_mlm_menu_type" + std::to_string(c.type));
        if (c.state == 0) {
            EXPECT_EQ(control_text(mlm, IDC_TS_FUNC4), u"");
            testkit::tap(control(mlm, IDC_FN_METHOD1));
        }
        EXPECT_EQ(control_text(mlm, IDC_TS_FUNC4), u"平均") << "averaging before the first point";
        // A null title_method ends the case before any measurement, so the page of type 0 is still
        // open when the next menu command is sent.
        if (c.title_method == nullptr)
            continue;
        for (int n : {1, 2, 3}) {
            aim(n);
            ASSERT_TRUE(measure([&] { return mlm->taken() == n; }));
            // Averaging can be chosen only before the first point; once that point is taken the
            // button has to be blank.
            if (n == 1) {
                EXPECT_EQ(control_text(mlm, IDC_TS_FUNC4), u"");
            }
        }
        // Three points give two lines, and line() holds the latest. Continuous measures WALL2 to
        // CORNER, 5 m; radial measures WALL1 to CORNER, 10 + 5 = 15 m.
        EXPECT_NEAR(mlm->line().hd, c.second_hd, 0.002);
        testkit::save_screenshot(std::string("tsfunc_mlm_menu_result_type") + std::to_string(c.type));
        testkit::tap(control(mlm, IDC_TS_FUNC1));
        EXPECT_EQ(view()->sub_page(), nullptr) << "the view closed it";
    }
}

} // namespace
} // namespace olza::tstab::test

namespace olza::tstab::test {
namespace {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;

// With a single base the state goes from 2 straight to 4. State 3, the +X point, belongs to the
// method on a plane.
TEST_F(FnTest, RemoteHeightAboveAReflectorFromTheTab) {
    ASSERT_TRUE(start_ready(1));
    testkit::tap(item(kFunctionButton1 + 1));
    auto* rem = tab_page<RemDialog>();
    ASSERT_NE(rem, nullptr);
    testkit::save_screenshot("tsfunc_rem_tab_choose");
    testkit::tap(control(rem, IDC_FN_METHOD1));
    ASSERT_EQ(rem->state(), 1);
    EXPECT_EQ(control_text(rem, IDC_TS_FUNC4), u"次へ");
    // An empty origin height is refused.
    clear_field(control(rem, IDC_FN_ORIGIN));
    Box seen;
    // The answer must be set up before the tap that brings up the box; seen then holds the box's
    // text and caption for the checks below.
    answer_box(IDC_TMB_OK, &seen);
    testkit::tap(control(rem, IDC_TS_FUNC4));
    EXPECT_EQ(seen.text, u"原点高を入力してください。");
    EXPECT_EQ(seen.caption, u"入力エラー");
    EXPECT_EQ(rem->state(), 1);
    type_into(control(rem, IDC_FN_ORIGIN), u"5");
    testkit::save_screenshot("tsfunc_rem_tab_origin");
    testkit::tap(control(rem, IDC_TS_FUNC4));
    ASSERT_EQ(rem->state(), 2);
    EXPECT_EQ(control_text(rem, IDC_TS_FUNC4), u"") << "averaging only from the menu";
    testkit::save_screenshot("tsfunc_rem_tab_base");
    // The reflector 20 m east, level with the instrument; then 10 m above it.
    aim(5);
    ASSERT_TRUE(measure([&] { return rem->state() == 4; }));
    look(90.0, 90.0 - std::atan2(10.0, 20.0) * 180.0 / std::numbers::pi);
    // PZ is the origin height plus the rise over the base: 5 + 20 x (10 / 20) = 15. PX is 0
    // because the sight is still in the base's own direction, HA 90.
    EXPECT_NEAR(rem->pz(), 15.0, 0.002);
    EXPECT_NEAR(rem->px(), 0.0, 0.002);
    testkit::save_screenshot("tsfunc_rem_tab_result");
    // More than 90 degrees from the base: no result.
    look(185.0, 80.0);
    // The base lies at HA 90, so HA 185 is 95 degrees away from it. The 15 m shown before must not
    // remain on the page.
    EXPECT_EQ(rem->pz(), kRemNoResult);
    testkit::save_screenshot("tsfunc_rem_tab_no_result");
    EXPECT_DOUBLE_EQ(RemDialog::KeptOriginHeight(0), 5.0);
    EXPECT_DOUBLE_EQ(RemDialog::KeptOriginHeight(2), 0.0) << "the menu keeps its own";
}

TEST_F(FnTest, RemoteHeightOnAPlaneFromTheMenu) {
    ASSERT_TRUE(start_ready());
    menu(73, 2);
    auto* rem = menu_page<RemDialog>();
    ASSERT_NE(rem, nullptr);
    EXPECT_EQ(rem->state(), 1) << "the method given, the origin height first";
    EXPECT_EQ(rem->method(), 1);
    EXPECT_TRUE(IsWindowVisible(control(rem, IDC_FN_ORIGIN)));
    type_into(control(rem, IDC_FN_ORIGIN), u"100");
    testkit::tap(control(rem, IDC_TS_FUNC4));
    ASSERT_EQ(rem->state(), 2);
    EXPECT_EQ(control_text(rem, IDC_TS_FUNC4), u"平均");
    testkit::save_screenshot("tsfunc_rem_menu_origin");
    // WALL1 becomes the origin and WALL2 the +X point, so PX runs along the wall and PZ counts up
    // from the 100 m typed in.
    aim(1);
    ASSERT_TRUE(measure([&] { return rem->state() == 3; }));
    EXPECT_EQ(control_text(rem, IDC_TS_FUNC4), u"");
    testkit::save_screenshot("tsfunc_rem_menu_plus_x");
    aim(2);
    ASSERT_TRUE(measure([&] { return rem->state() == 4; }));
    // The corner on the wall: 15 m along from WALL1, 2 m above it.
    aim(3);
    // The corner is only sighted, not measured: the angles are enough to meet the plane of the
    // wall. Its 2 m above WALL1 make PZ 100 + 2 = 102.
    EXPECT_NEAR(rem->px(), 15.0, 0.002);
    EXPECT_NEAR(rem->pz(), 102.0, 0.002);
    testkit::save_screenshot("tsfunc_rem_menu_result");
    // Along the wall: the sighting never meets it, and nothing is shown.
    look(90.0, 90.0);
    EXPECT_EQ(rem->pz(), kRemNoResult);
    EXPECT_EQ(rem->px(), kRemNoResult);
    testkit::save_screenshot("tsfunc_rem_menu_parallel");
    EXPECT_DOUBLE_EQ(RemDialog::KeptOriginHeight(2), 100.0);
    testkit::tap(control(rem, IDC_TS_FUNC1));
    EXPECT_EQ(view()->sub_page(), nullptr);

    // Again, the origin height kept; the +X point on the origin is refused and the page closes.
    menu(73, 2);
    rem = menu_page<RemDialog>();
    ASSERT_NE(rem, nullptr);
    // The height outlives the page that took it and comes back with three decimals, so the next
    // step can be taken without typing.
    EXPECT_EQ(control_text(rem, IDC_FN_ORIGIN), u"100.000");
    testkit::tap(control(rem, IDC_TS_FUNC4));
    aim(5);
    ASSERT_TRUE(measure([&] { return rem->state() == 3; }));
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    // The telescope has not moved since the origin was taken, so both points coincide. The page
    // closes once the box is answered, so the wait is on the view, and rem is not read again.
    ASSERT_TRUE(measure([&] { return view()->sub_page() == nullptr; }));
    EXPECT_EQ(seen.text, u"計算エラーが発生しました。");
    EXPECT_EQ(seen.caption, u"遠隔測高測定");
}

TEST_F(FnTest, TransformOntoALocalAxisFromTheTab) {
    ASSERT_TRUE(start_ready(1));
    testkit::tap(item(kFunctionButton1 + 2));
    auto* xfm = tab_page<XfmObsDialog>();
    ASSERT_NE(xfm, nullptr);
    EXPECT_EQ(control_text(xfm, IDC_TS_FUNC4), u"次へ>");
    clear_field(control(xfm, IDC_FN_XFM_HEIGHT));
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    testkit::tap(control(xfm, IDC_TS_FUNC4));
    EXPECT_EQ(seen.text, u"原点高を入力してください。");
    // A refused height leaves the page on its first step, so the field can be filled and the same
    // button tapped again.
    EXPECT_EQ(xfm->state(), 0);
    type_into(control(xfm, IDC_FN_XFM_HEIGHT), u"10");
    testkit::save_screenshot("tsfunc_xfm_tab_origin_height");
    testkit::tap(control(xfm, IDC_TS_FUNC4));
    ASSERT_EQ(xfm->state(), 1);
    EXPECT_EQ(control_text(xfm, IDC_TS_FUNC3), u"目標高");
    EXPECT_EQ(control_text(xfm, IDC_TS_FUNC4), u"");
    testkit::save_screenshot("tsfunc_xfm_tab_origin");
    aim(1);
    ASSERT_TRUE(measure([&] { return xfm->state() == 2; }));
    testkit::save_screenshot("tsfunc_xfm_tab_plus_x");
    // The +X point on the origin gives no axis: refused, the step stays.
    answer_box(IDC_TMB_OK, &seen);
    // The telescope still points at the origin. The state will not change and seen was already
    // used for the empty height, so the wait is on this box's own caption.
    ASSERT_TRUE(measure([&] { return seen.caption == u"エラー"; }));
    EXPECT_EQ(seen.text, u"計算エラーが発生しました。");
    EXPECT_EQ(xfm->state(), 2);
    aim(2);
    ASSERT_TRUE(measure([&] { return xfm->state() == 3; }));
    // The second point defines the axis and is shown as a point on it too: PX is the 10 m between
    // WALL1 and WALL2, PY is 0, and PZ is 10 + 1 = 11.
    EXPECT_NEAR(xfm->point().px, 10.0, 0.002);
    EXPECT_NEAR(xfm->point().py, 0.0, 0.002);
    EXPECT_NEAR(xfm->point().pz, 11.0, 0.002);
    testkit::save_screenshot("tsfunc_xfm_tab_points");
    // A taller target: the corner's PZ comes 0.5 m lower.
    testkit::on_next_modal([](HWND dialog) {
        SetWindowText(GetDlgItem(dialog, IDC_TS_HEIGHT_LIST), u"0.5");
        testkit::tap(GetDlgItem(dialog, IDOK));
        formkit::screen_test::end_if_open(dialog);
    });
    testkit::tap(control(xfm, IDC_TS_FUNC3));
    EXPECT_DOUBLE_EQ(xfm->target_height(), 0.5);
    aim(3);
    // State 3 stays for further points, so the wait is for PX to go from 10 to 15. PZ is then 10 +
    // 2 - 0.5 = 11.5.
    ASSERT_TRUE(measure([&] { return std::abs(xfm->point().px - 15.0) < 0.01; }));
    EXPECT_NEAR(xfm->point().py, 0.0, 0.002);
    EXPECT_NEAR(xfm->point().pz, 11.5, 0.002);
    EXPECT_DOUBLE_EQ(XfmObsDialog::KeptOriginHeight(false), 10.0);

    // From the menu: its own origin height, the in-memory target height, averaging at the origin.
    menu(74, 0);
    auto* menu_xfm = menu_page<XfmObsDialog>();
    ASSERT_NE(menu_xfm, nullptr);
    // Neither the 10 m typed on the tab's page nor its target height of 0.5 m carries over to the
    // menu's page.
    EXPECT_EQ(control_text(menu_xfm, IDC_FN_XFM_HEIGHT), u"0.000");
    testkit::tap(control(menu_xfm, IDC_TS_FUNC4));
    EXPECT_EQ(control_text(menu_xfm, IDC_TS_FUNC4), u"平均");
    EXPECT_DOUBLE_EQ(menu_xfm->target_height(), 0.0);
    testkit::save_screenshot("tsfunc_xfm_menu_origin");
}

} // namespace
} // namespace olza::tstab::test
