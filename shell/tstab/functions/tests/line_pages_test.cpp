// The missing-line, remote-height and coordinate-transform pages on the simulated instrument,
// from the tab and from the functions menu: their steps, methods, titles, averaging and the
// origin heights each setting keeps.

#include "shell/tstab/functions/tests/fn_fixture.h"

#include <gtest/gtest.h>

namespace olza::tstab::test {
namespace {

using shell::test::run_until;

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
    EXPECT_NEAR(mlm->line().grade, 10.0, 0.05);
    testkit::save_screenshot("tsfunc_mlm_tab_result");
    // Radial: the third line starts at the first point again (WALL1 to CORNER: 15 m, 2 m up).
    aim(3);
    ASSERT_TRUE(measure([&] { return mlm->taken() == 3; }));
    EXPECT_NEAR(mlm->line().vd, 2.0, 0.002);
    EXPECT_DOUBLE_EQ(mlm->line().sd, TSLINKRoundDist(std::hypot(mlm->line().hd, mlm->line().vd)));
    testkit::tap(control(mlm, IDC_TS_FUNC1));
    EXPECT_EQ(mlm->m_hWnd, nullptr) << "終了 closes the page";
}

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
        if (c.title_method == nullptr)
            continue;
        for (int n : {1, 2, 3}) {
            aim(n);
            ASSERT_TRUE(measure([&] { return mlm->taken() == n; }));
            if (n == 1) {
                EXPECT_EQ(control_text(mlm, IDC_TS_FUNC4), u"");
            }
        }
        EXPECT_NEAR(mlm->line().hd, c.second_hd, 0.002);
        testkit::save_screenshot(std::string("tsfunc_mlm_menu_result_type") + std::to_string(c.type));
        testkit::tap(control(mlm, IDC_TS_FUNC1));
        EXPECT_EQ(view()->sub_page(), nullptr) << "the view closed it";
    }
}

} // namespace
} // namespace olza::tstab::test
