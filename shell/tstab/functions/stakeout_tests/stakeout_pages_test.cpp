// The stakeout pages on the simulated instrument, as a surveyor uses them: the menu, the input
// checks, a target by angle and distance turned to, measured and guided in both views; a point
// beside target 1 by coordinates with the words and metres of the guidance; target 1 itself
// inside the tolerance; a target on the station refused.

#include "shell/tstab/functions/stakeout_tests/stakeout_fixture.h"

#include "shell/tstab/functions/coord_ref_dialog.h"
#include "shell/tstab/functions/stake_guidance.h"
#include "shell/tstab/tstab_resource.h"

#include "libs/pointstore/pointstore.h"

namespace olza::shell::test {
namespace {

using tstab::ReadStakeGuidance;

bool contains(const std::u16string& text, const std::u16string& part) {
    return text.find(part) != std::u16string::npos;
}

TEST_F(StakeoutTest, ByAngleTheInputIsCheckedThenTurnedMeasuredAndGuided) {
    ASSERT_TRUE(start_on_tab());
    testkit::tap(item(1050)); // "測設"
    ASSERT_NE(sub(), nullptr);
    ASSERT_EQ(sub(), pages().stake_menu.m_hWnd);
    testkit::save_screenshot("stakeout_menu");
    tap_sub(1084);
    ASSERT_EQ(sub(), pages().stake_input.m_hWnd) << "the input page follows the choice";
    EXPECT_EQ(testkit::text_of(sub_item(1096)), u"角度");

    // Heights are on at program start; the first empty field in order is named.
    struct Check {
        const char16_t* angle;
        const char16_t* distance;
        const char16_t* message;
    } checks[] = {
        {u"", u"", u"角度を入力してください。"},
        {u"", u"10.000", u"角度を入力してください。"},
        {u"10.0000", u"", u"距離を入力してください。"},
        {u"10.0000", u"10.000", u"比高を入力してください。"},
    };
    for (const Check& c : checks) {
        set_text(1090, c.angle);
        set_text(1091, c.distance);
        set_text(1092, u"");
        const Box box = tap_for_box(1052);
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, u"入力エラー");
        EXPECT_EQ(sub(), pages().stake_input.m_hWnd);
    }

    // Target 1 by its angle, distance and height difference; the telescope looks elsewhere.
    const tssim::Target* p1 = m_world.target(1);
    ASSERT_NE(p1, nullptr);
    const double az = azimuth_to(p1->x, p1->y);
    set_text(1090, dms_text(az).c_str());
    set_text(1091, number(distance_to(p1->x, p1->y)).c_str());
    set_text(1092, number(p1->z - m_world.station_z).c_str());
    testkit::save_screenshot("stakeout_input_angle");
    m_instrument->control("look 0 90");
    ASSERT_TRUE(run_until([] { return TSLINKGetAngleData(1) == 0; }));
    tap_sub(1052);
    ASSERT_EQ(sub(), pages().stake_turn.m_hWnd) << "開始 opens the turning page";
    run_until([] { return false; }, 50);
    const auto& turn = pages().stake_turn;
    EXPECT_TRUE(contains(turn.angle_line(), u"26-33-54")) << narrow(turn.angle_line());
    EXPECT_TRUE(contains(turn.distance_line(), u"111.803"));
    EXPECT_TRUE(ReadStakeGuidance().valid);
    EXPECT_DOUBLE_EQ(ReadStakeGuidance().values[0], 26.3354);
    testkit::save_screenshot("stakeout_turning");

    // "旋回" turns the instrument to the target.
    turn_page_turn();
    ASSERT_TRUE(run_until([&] { return turn.arrow() == 0; })) << "the turn never reached the target";
    EXPECT_TRUE(contains(turn.angle_line(), u"0-00-00"));

    // The first distance opens the guidance page (view 1 at program start).
    sound_log_clear();
    ASSERT_TRUE(measure_until([&] { return sub() == pages().stake_guide.m_hWnd; }));
    run_until([] { return false; }, 50);
    const auto& guide = pages().stake_guide;
    EXPECT_EQ(guide.view(), 1);
    const auto& lines = guide.guide().view[1];
    EXPECT_TRUE(contains(lines[0].text, u"0.000m"));
    // The distance comes back within the millimetre the library rounds it to.
    EXPECT_TRUE(contains(lines[1].text, u"0.00")) << narrow(lines[1].text);
    EXPECT_NEAR(ReadStakeGuidance().values[2], 0.0, 0.0015);
    EXPECT_TRUE(contains(lines[2].text, u"0.000m")) << "the height difference was met";
    EXPECT_EQ(lines[2].arrow, 0);
    EXPECT_TRUE(ReadStakeGuidance().valid);
    EXPECT_TRUE(beeped(6)) << "on the target, inside the 3 cm of the default conditions";
    testkit::save_screenshot("stakeout_guidance_view1");
    tap_sub(1084);
    EXPECT_EQ(guide.view(), 0);
    EXPECT_TRUE(contains(guide.guide().view[0][1].text, u"0.00"));
    testkit::save_screenshot("stakeout_guidance_view0");

    // "終了" goes back to the input page and withdraws the guidance.
    tap_sub(1049);
    EXPECT_EQ(sub(), pages().stake_input.m_hWnd);
    EXPECT_FALSE(ReadStakeGuidance().valid);
    EXPECT_EQ(tstab::StkGuideDialog::RememberedView(), 0);
}

TEST_F(StakeoutTest, BesideTargetOneTheGuidanceSaysWhichWayAndTargetOneItselfBeeps) {
    set_condition(4, 1);
    set_condition(5, 5);
    ASSERT_TRUE(start_on_tab());
    testkit::tap(item(1050));
    tap_sub(1085);
    ASSERT_EQ(sub(), pages().stake_input.m_hWnd);
    EXPECT_EQ(testkit::text_of(sub_item(1096)), u"X");
    testkit::tap(sub_item(1084)); // heights off
    EXPECT_FALSE(IsWindowEnabled(sub_item(1095)));

    // A point 0.5 m to the right of target 1 as the instrument sees it.
    const tssim::Target* p1 = m_world.target(1);
    const double a = std::atan2(p1->y - m_world.station_y, p1->x - m_world.station_x);
    set_text(1093, number(p1->x - 0.5 * std::sin(a)).c_str());
    set_text(1094, number(p1->y + 0.5 * std::cos(a)).c_str());
    tap_sub(1052);
    ASSERT_EQ(sub(), pages().stake_turn.m_hWnd);
    EXPECT_EQ(testkit::text_of(sub_item(1051)), u"") << "no target height without heights";
    turn_page_turn();
    ASSERT_TRUE(run_until([&] { return pages().stake_turn.arrow() == 0; }));

    // The prism stands on target 1: the guidance sends it 0.5 m across.
    ASSERT_TRUE(aim(1));
    sound_log_clear();
    ASSERT_TRUE(measure_until([&] { return sub() == pages().stake_guide.m_hWnd; }));
    run_until([] { return false; }, 50);
    const auto& g = pages().stake_guide.guide();
    const bool link1 = TSLINKGetStatus(0) == 1;
    const std::u16string across = g.view[1][0].text;
    EXPECT_EQ(across.substr(0, 3), link1 ? u" 右へ" : u" 左へ") << narrow(across);
    EXPECT_TRUE(contains(across, u"0.500m"));
    EXPECT_EQ(g.view[1][2].text, u"") << "no up/down line without heights";
    EXPECT_EQ(ReadStakeGuidance().values[3], 0.0);
    EXPECT_NEAR(ReadStakeGuidance().values[1], 0.5, 0.001);
    EXPECT_FALSE(beeped(6)) << "half a metre off is outside 5 cm";
    testkit::save_screenshot("stakeout_guidance_beside");

    // Target 1 itself: the measurement lands inside the tolerance.
    tap_sub(1049);
    ASSERT_EQ(sub(), pages().stake_input.m_hWnd);
    set_text(1093, number(p1->x).c_str());
    set_text(1094, number(p1->y).c_str());
    tap_sub(1052);
    ASSERT_EQ(sub(), pages().stake_turn.m_hWnd);
    turn_page_turn();
    ASSERT_TRUE(run_until([&] { return pages().stake_turn.arrow() == 0; }));
    sound_log_clear();
    ASSERT_TRUE(measure_until([&] { return sub() == pages().stake_guide.m_hWnd; }));
    EXPECT_TRUE(beeped(6));
}

// "目標高" on the turning and guidance pages: the short dialog of the target height alone; the
// height entered moves the target's height difference at once, without a new measurement.
TEST_F(StakeoutTest, TargetHeightFromTheTurningAndGuidancePagesMovesTheTarget) {
    ASSERT_TRUE(start_on_tab());
    testkit::tap(item(1050));
    tap_sub(1084);
    const tssim::Target* p1 = m_world.target(1);
    set_text(1090, dms_text(azimuth_to(p1->x, p1->y)).c_str());
    set_text(1091, number(distance_to(p1->x, p1->y)).c_str());
    set_text(1092, number(p1->z - m_world.station_z).c_str());
    tap_sub(1052);
    ASSERT_EQ(sub(), pages().stake_turn.m_hWnd);
    const tstab::stake::Aim before = pages().stake_turn.aim().aim;

    // Entered on the turning page: an empty field is refused first.
    const auto enter = [&](const char16_t* height, Box* empty, const char* shot) {
        testkit::on_next_modal([=](HWND dialog) {
            EXPECT_EQ(testkit::text_of(dialog), u"目標高設定");
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_TS_POINT_NO)));
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_TS_HEIGHT_LIST)));
            if (empty != nullptr) {
                SetWindowText(GetDlgItem(dialog, IDC_TS_HEIGHT_LIST), u"");
                answer_box(IDC_TMB_OK, empty);
                testkit::tap(GetDlgItem(dialog, IDOK));
            }
            SetWindowText(GetDlgItem(dialog, IDC_TS_HEIGHT_LIST), u"");
            testkit::tap(GetDlgItem(dialog, IDC_TS_HEIGHT_LIST));
            testkit::type(height);
            testkit::save_screenshot(shot);
            testkit::tap(GetDlgItem(dialog, IDOK));
            formkit::screen_test::end_if_open(dialog);
        });
        tap_sub(1051);
        testkit::forget_pending_answers();
    };
    Box empty;
    enter(u"0.200", &empty, "stakeout_target_height");
    EXPECT_EQ(empty.text, u"目標高を入力してください。");
    EXPECT_DOUBLE_EQ(tstab::GetTargetHeight(), 0.2);
    const tstab::stake::Aim& after = pages().stake_turn.aim().aim;
    EXPECT_NEAR(after.vd - before.vd, 0.2, 1e-9);
    EXPECT_GT(before.zenith, after.zenith) << "the prism now higher up";

    // Measured on target 1 with the prism still at its foot: 0.200 up.
    ASSERT_TRUE(measure_until([&] { return sub() == pages().stake_guide.m_hWnd; }));
    run_until([] { return false; }, 50);
    const auto& up_down = pages().stake_guide.guide().view[1][2];
    EXPECT_EQ(up_down.text.substr(0, 3), u" 上へ") << narrow(up_down.text);
    EXPECT_TRUE(contains(up_down.text, u"0.200m")) << narrow(up_down.text);

    // Taken back on the guidance page: the same reading now meets the target.
    enter(u"0.000", nullptr, "stakeout_guidance_target_height");
    EXPECT_TRUE(contains(up_down.text, u"0.000m")) << narrow(up_down.text);
    EXPECT_EQ(up_down.arrow, 0);
    EXPECT_EQ(sub(), pages().stake_guide.m_hWnd);
}

// The stakeout conditions at both their values: the guide light at the choice (0), tracking
// distances on the turning page (1), and the stop of a repeated measurement once the guidance
// has its reading (3), which leaves tracking distances running.
TEST_F(StakeoutTest, ConditionsSwitchTheGuideLightTheDistanceModeAndTheStop) {
    tstab::SetAveCount(0); // repeated measuring: only the condition stops it
    ASSERT_TRUE(start_on_tab());
    const tssim::Target* p1 = m_world.target(1);
    ASSERT_NE(p1, nullptr);
    const struct {
        DWORD light, tracking, stop;
        bool still_measuring;
    } cases[] = {{0, 0, 0, true}, {1, 0, 1, false}, {0, 1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "conditions " << c.light << c.tracking << c.stop);
        set_condition(0, c.light);
        set_condition(1, c.tracking);
        set_condition(3, c.stop);
        TSLINKGuideBeacon(0);
        TSLINKSetMsrMode(1, 0);
        ASSERT_TRUE(run_until([] { return TSLINKGetMsrMode(1) == 0 && TSLINKGuideBeacon(2) == 0; }));
        testkit::tap(item(1050)); // "測設"
        tap_sub(1085);
        ASSERT_EQ(sub(), pages().stake_input.m_hWnd);
        EXPECT_EQ(TSLINKGuideBeacon(2), static_cast<int>(c.light));
        set_text(1093, number(p1->x).c_str());
        set_text(1094, number(p1->y).c_str());
        set_text(1095, number(p1->z).c_str());
        tap_sub(1052);
        ASSERT_EQ(sub(), pages().stake_turn.m_hWnd);
        EXPECT_EQ(TSLINKGetMsrMode(1), c.tracking != 0 ? 2 : 0);
        ASSERT_TRUE(aim(1));
        ASSERT_TRUE(measure_until([&] { return sub() == pages().stake_guide.m_hWnd; }));
        run_until([] { return false; }, 300);
        EXPECT_EQ(m_instrument->state().measuring, c.still_measuring);
        TSLINKStopDist();
        tap_sub(1049); // back to the input page
        tap_sub(1049); // and out
        ASSERT_EQ(sub(), nullptr);
    }
}

TEST_F(StakeoutTest, ATargetOnTheStationIsRefusedAndThePageStays) {
    ASSERT_TRUE(start_on_tab());
    testkit::tap(item(1050));
    tap_sub(1085);
    ASSERT_EQ(sub(), pages().stake_input.m_hWnd);
    set_text(1093, number(m_world.station_x).c_str());
    set_text(1094, number(m_world.station_y).c_str());
    set_text(1095, u"");
    EXPECT_EQ(tap_for_box(1052).text, u"Z座標を入力してください。");
    set_text(1095, u"50.000");
    const Box box = tap_for_box(1052);
    EXPECT_EQ(box.text, u"計算エラーが発生しました。");
    EXPECT_EQ(box.caption, u"エラー");
    EXPECT_EQ(sub(), pages().stake_input.m_hWnd) << "the input page stays for a new target";
    EXPECT_FALSE(ReadStakeGuidance().valid);
}

TEST_F(StakeoutTest, CoordinateReferenceFillsTheTargetFromTheList) {
    ASSERT_TRUE(start_on_tab());
    int record = JZaAppendNoName(11, u"A");
    JZaPutXY(record, 1100.0, 2050.0);
    JZaPutZ(record, 51.2);
    record = JZaAppendNoName(12, u"B");
    JZaPutXY(record, 1200.0, 2100.0);
    testkit::tap(item(1050));
    tap_sub(1085);
    ASSERT_EQ(sub(), pages().stake_input.m_hWnd);

    // No point yet: the message, the dialog stays; point 12 has no height: two lines, no Z.
    std::u16string message, shown;
    testkit::on_next_modal([&](HWND ref) {
        Box box;
        answer_box(IDC_TMB_OK, &box);
        testkit::tap(GetDlgItem(ref, IDOK));
        message = box.text;
        testkit::tap(GetDlgItem(ref, 1105));
        testkit::type(u"12\t");
        shown = testkit::text_of(GetDlgItem(ref, 1108));
        testkit::save_screenshot("stakeout_coordinate_reference");
        testkit::tap(GetDlgItem(ref, IDOK));
        formkit::screen_test::end_if_open(ref);
    });
    tap_sub(1050);
    EXPECT_EQ(message, u"参照点を入力してください。");
    EXPECT_EQ(shown, u"X:    1200.000\nY:    2100.000\n");
    EXPECT_EQ(testkit::text_of(sub_item(1093)).substr(0, 8), u"1200.000");
    EXPECT_EQ(testkit::text_of(sub_item(1095)), u"");

    // Without Z asked for, a point with a height shows X and Y only.
    CoordRefDialog plain;
    plain.SetWithZ(0);
    testkit::on_next_modal([&](HWND ref) {
        testkit::tap(GetDlgItem(ref, 1105));
        testkit::type(u"11\t");
        shown = testkit::text_of(GetDlgItem(ref, 1108));
        testkit::tap(GetDlgItem(ref, IDOK));
        formkit::screen_test::end_if_open(ref);
    });
    EXPECT_EQ(plain.DoModal(), IDOK);
    EXPECT_EQ(shown, u"X:    1100.000\nY:    2050.000\n");
    EXPECT_EQ(plain.z(), 999999999.0);
    EXPECT_EQ(plain.x(), 1100.0);
}

} // namespace
} // namespace olza::shell::test
