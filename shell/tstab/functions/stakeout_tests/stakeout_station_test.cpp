// The station set-up pages on the simulated instrument: a known point with its height and a back
// sight by coordinates (refused when empty or on the station), two- and three-point resections
// on the world's targets oriented afterwards, the benchmark height, and the station
// information's limits.

#include "shell/tstab/functions/stakeout_tests/stakeout_fixture.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"

namespace olza::shell::test {
namespace {

constexpr int kStepFieldX = 1090;
constexpr int kStepFieldY = 1091;

class StationTest : public StakeoutTest {
protected:
    // A station record far from the world's, so that each set-up has to find it.
    void SetUp() override {
        StakeoutTest::SetUp();
        tstab::SetStation({0.0, 0.0, 0.0, 1.5});
    }
    bool open_from_menu(int choice) {
        testkit::tap(item(1049)); // "器設"
        if (sub() != pages().station_menu.m_hWnd)
            return false;
        tap_sub(choice);
        return true;
    }
    void type_point(int n) {
        const tssim::Target* t = m_world.target(n);
        set_text(kStepFieldX, number(t->x).c_str());
        set_text(kStepFieldY, number(t->y).c_str());
    }
    bool circle_reads(double seconds) {
        return run_until([&] { return std::abs(TSLINKGetAngleData(1) - seconds) < 1.5; }, 5000);
    }
    double azimuth_of(int n) const {
        const tssim::Target* t = m_world.target(n);
        return azimuth_to(t->x, t->y);
    }
    // The next station information page: what it showed, then the button tapped.
    void on_info(int button, std::u16string* shown, const char* shot) {
        testkit::on_next_modal([button, shown, shot](HWND info) {
            if (shown != nullptr)
                *shown = testkit::text_of(GetDlgItem(info, 1091)) + u"," +
                         testkit::text_of(GetDlgItem(info, 1094));
            testkit::save_screenshot(shot);
            testkit::tap(GetDlgItem(info, button));
            formkit::screen_test::end_if_open(info);
        });
    }
    // The circle set to read `reading` on target 1, then the two-point resection page: target 1
    // sighted and measured, then target 4, leaving the telescope on target 4 and the page on the
    // station height. Targets 1 and 4 carry no prism constant, so their distances come back true.
    void resect_on_1_and_4(int reading) {
        ASSERT_TRUE(aim(1));
        TSLINKInputHAngle(reading);
        ASSERT_TRUE(circle_reads(reading));
        ASSERT_TRUE(open_from_menu(1086));
        auto& page = pages().resection;
        ASSERT_EQ(sub(), page.m_hWnd);
        if (reading == kTurnedAway) {
            EXPECT_EQ(tap_for_box(1052).text, u"X座標を入力してください。");
            testkit::save_screenshot("station_resection_point");
        }
        type_point(1);
        tap_sub(1052);
        ASSERT_EQ(page.step(), 1);
        ASSERT_TRUE(measure_until([&] { return page.step() == 2; }));
        type_point(4);
        tap_sub(1052);
        ASSERT_EQ(page.step(), 3);
        ASSERT_TRUE(aim(4));
        ASSERT_TRUE(measure_until([&] { return page.step() == 6; }));
    }
    static constexpr int kTurnedAway = 100000;
};

TEST_F(StationTest, KnownPointThenBackSightByCoordinatesSetsTheCircle) {
    ASSERT_TRUE(start_on_tab());
    ASSERT_TRUE(open_from_menu(1085));
    testkit::save_screenshot("station_known_point");
    ASSERT_EQ(sub(), pages().station_height.m_hWnd);
    set_text(1090, u"");
    EXPECT_EQ(tap_for_box(1052).text, u"器械高を入力してください。");
    set_text(1090, u"1.600");
    set_text(1091, number(m_world.station_x).c_str());
    set_text(1092, number(m_world.station_y).c_str());
    set_text(1093, u"");
    EXPECT_EQ(tap_for_box(1052).text, u"Z座標を入力してください。");
    set_text(1093, number(m_world.station_z).c_str());
    tap_sub(1052);
    EXPECT_EQ(stored_text(u"InstH"), u"       1.600");
    EXPECT_EQ(stored_text(u"InstX"), u"    1000.000");
    EXPECT_EQ(tab()->station().height, 1.6) << "the tab was told before the back sight opened";
    ASSERT_EQ(sub(), pages().back_sight.m_hWnd);
    testkit::save_screenshot("station_back_sight_choice");

    // The telescope on the back-sight point, the circle somewhere else.
    ASSERT_TRUE(aim(2));
    const int before = TSLINKGetAngleData(1);
    tap_sub(1053);
    EXPECT_EQ(pages().back_sight.step(), 1);
    EXPECT_FALSE(IsWindowVisible(sub_item(1053)));
    // Empty, then on the station: refused, the circle left alone.
    set_text(1090, u"");
    EXPECT_EQ(tap_for_box(1052).text, u"X座標を入力してください。");
    set_text(1090, number(m_world.station_x).c_str());
    set_text(1091, number(m_world.station_y).c_str());
    EXPECT_EQ(tap_for_box(1052).text, u"計算エラーが発生しました。");
    run_until([] { return false; }, 800);
    EXPECT_EQ(TSLINKGetAngleData(1), before);
    EXPECT_EQ(sub(), pages().back_sight.m_hWnd);

    type_point(2);
    tap_sub(1052);
    EXPECT_EQ(pages().back_sight.m_hWnd, nullptr) << "設定 closes the page";
    EXPECT_TRUE(circle_reads(azimuth_of(2))) << TSLINKGetAngleData(1) << " for " << azimuth_of(2);

    // Target 1 staked out from this set-up with heights: the 1.600 typed against the 1.500 the
    // instrument really stands sends the prism 0.100 down.
    const tssim::Target* p1 = m_world.target(1);
    testkit::tap(item(1050));
    tap_sub(1085);
    ASSERT_EQ(sub(), pages().stake_input.m_hWnd);
    set_text(1093, number(p1->x).c_str());
    set_text(1094, number(p1->y).c_str());
    set_text(1095, number(p1->z).c_str());
    tap_sub(1052);
    ASSERT_EQ(sub(), pages().stake_turn.m_hWnd);
    // "旋回" right after the back sight aims with the circle the back sight set.
    turn_page_turn();
    ASSERT_TRUE(run_until([&] { return pages().stake_turn.arrow() == 0; }))
        << narrow(pages().stake_turn.angle_line());
    const double turned = std::remainder(m_instrument->state().ha * kSecPerRad - azimuth_of(1), 1296000.0);
    EXPECT_LT(std::abs(turned), 2.0) << "the telescope faces target 1";
    // The turn aimed at the height typed, 0.100 above the prism: the prism sighted.
    ASSERT_TRUE(aim(1));
    ASSERT_TRUE(measure_until([&] { return sub() == pages().stake_guide.m_hWnd; }));
    run_until([] { return false; }, 50);
    const std::u16string down = pages().stake_guide.guide().view[1][2].text;
    EXPECT_EQ(down.substr(0, 3), u" 下へ") << narrow(down);
    EXPECT_NE(down.find(u"0.100m"), std::u16string::npos) << narrow(down);
}

TEST_F(StationTest, TwoPointResectionFindsTheStationAndOrients) {
    ASSERT_TRUE(start_on_tab());
    // The circle turned away from the world's azimuths.
    ASSERT_NO_FATAL_FAILURE(resect_on_1_and_4(kTurnedAway));
    auto& page = pages().resection;
    EXPECT_NEAR(page.station_x(), m_world.station_x, 0.005);
    EXPECT_NEAR(page.station_y(), m_world.station_y, 0.005);
    testkit::save_screenshot("station_resection_height");

    // "不要": the station without a new height, confirmed.
    std::u16string shown;
    on_info(1052, &shown, "station_info_resection");
    tap_sub(1050);
    EXPECT_EQ(shown.substr(0, 6), u"1000.0");
    ASSERT_EQ(page.step(), 8);
    EXPECT_FALSE(IsWindowVisible(sub_item(1086))) << "two points offer two back sights";
    // The prompt stands at the foot of the display area's first row (of five), whole above the
    // first back sight's button.
    RECT area{}, first{};
    GetWindowRect(sub_item(1044), &area);
    GetWindowRect(sub_item(1084), &first);
    EXPECT_GE(first.top, area.top + (area.bottom - area.top) / 5) << "the button covers the prompt's foot";
    tstab::StationRecord stored{};
    tstab::GetStation(&stored);
    EXPECT_NEAR(stored.x, m_world.station_x, 0.005);
    EXPECT_NEAR(stored.y, m_world.station_y, 0.005);
    EXPECT_EQ(stored.z, 0.0) << "the old height stays";
    testkit::save_screenshot("station_resection_orient");

    // Oriented on point 1 with the telescope still on point 2 (target 4): the circle reads azimuths.
    tap_sub(1084);
    EXPECT_EQ(page.m_hWnd, nullptr);
    EXPECT_TRUE(circle_reads(azimuth_of(4))) << TSLINKGetAngleData(1) << " for " << azimuth_of(4);
}

// The circle's zero 30° east of north: target 1 (26.6°) reads 356.6° and target 4 (39.8°) 9.8°, so
// with the telescope on target 4 the reading less the sighting of 1 plus its azimuth falls below
// zero; the orientation on point 1 still sets the circle to the azimuths.
TEST_F(StationTest, OrientationAfterAResectionAcrossTheCircleZero) {
    ASSERT_TRUE(start_on_tab());
    const int zeroEast = 30 * 3600;
    ASSERT_NO_FATAL_FAILURE(
        resect_on_1_and_4(static_cast<int>(std::lround(azimuth_of(1))) - zeroEast + 1296000));
    auto& page = pages().resection;
    ASSERT_GT(TSLINKGetAngleData(1), 0);
    ASSERT_LT(TSLINKGetAngleData(1), zeroEast) << "the telescope on target 4 reads past the zero";
    on_info(1052, nullptr, "station_info_resection_zero_east");
    tap_sub(1050);
    ASSERT_EQ(page.step(), 8);
    Box box;
    answer_box(IDC_TMB_OK, &box);
    tap_sub(1084);
    testkit::forget_pending_answers();
    EXPECT_EQ(box.text, u"") << "no calculation error";
    EXPECT_EQ(page.m_hWnd, nullptr);
    EXPECT_TRUE(circle_reads(azimuth_of(4))) << TSLINKGetAngleData(1) << " for " << azimuth_of(4);
}

TEST_F(StationTest, AResectionThatCannotBeComputedStaysOnItsSighting) {
    ASSERT_TRUE(start_on_tab());
    ASSERT_TRUE(aim(1));
    ASSERT_TRUE(open_from_menu(1086));
    auto& page = pages().resection;
    // The same point twice gives no figure.
    for (int step : {0, 2}) {
        type_point(1);
        tap_sub(1052);
        ASSERT_EQ(page.step(), step + 1);
        if (step == 0) {
            ASSERT_TRUE(measure_until([&] { return page.step() == 2; }));
        }
    }
    Box box;
    answer_box(IDC_TMB_OK, &box);
    ASSERT_TRUE(measure_until([&] { return !box.text.empty(); }));
    EXPECT_EQ(box.text, u"計算エラーが発生しました。座標を算出できません。");
    EXPECT_EQ(page.step(), 3) << "a new sighting or <前へ can follow";
    tap_sub(1051);
    EXPECT_EQ(page.step(), 2);
}

TEST_F(StationTest, ThreePointResectionWithTheBenchmarkGivesTheStation) {
    ASSERT_TRUE(start_on_tab());
    ASSERT_TRUE(aim(1));
    TSLINKInputHAngle(500000);
    ASSERT_TRUE(circle_reads(500000));
    ASSERT_TRUE(open_from_menu(1087));
    auto& page = pages().resection;
    const int points[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        type_point(points[i]);
        tap_sub(1052);
        ASSERT_EQ(page.step(), 2 * i + 1);
        ASSERT_TRUE(aim(points[i]));
        // [REC] takes the angle alone.
        testkit::tap(strip_control(kRecordKey));
        ASSERT_TRUE(run_until([&] { return page.step() == 2 * i + 2 || page.step() == 6; }, 5000));
    }
    ASSERT_EQ(page.step(), 6);
    EXPECT_NEAR(page.station_x(), m_world.station_x, 0.005);
    EXPECT_NEAR(page.station_y(), m_world.station_y, 0.005);

    // The benchmark on target 1: its height, the instrument height, the prism at its centre.
    set_text(1092, u"");
    EXPECT_EQ(tap_for_box(1052).text, u"標高を入力してください。");
    set_text(1092, number(m_world.target(1)->z).c_str());
    set_text(1093, number(m_world.instrument_height).c_str());
    set_text(1094, u"0.000");
    tap_sub(1052);
    ASSERT_EQ(page.step(), 7);
    ASSERT_TRUE(aim(1));
    std::u16string shown;
    on_info(1052, &shown, "station_info_resection_height");
    ASSERT_TRUE(measure_until([&] { return page.step() == 8; }));
    tstab::StationRecord stored{};
    tstab::GetStation(&stored);
    EXPECT_NEAR(stored.z, m_world.station_z, 0.002);
    EXPECT_NEAR(stored.x, m_world.station_x, 0.005);
    EXPECT_TRUE(IsWindowVisible(sub_item(1086)));
    ASSERT_TRUE(aim(4));
    tap_sub(1086);
    EXPECT_TRUE(circle_reads(azimuth_of(4))) << TSLINKGetAngleData(1) << " for " << azimuth_of(4);
}

TEST_F(StationTest, BenchmarkGivesTheStationHeight) {
    ASSERT_TRUE(start_on_tab());
    ASSERT_TRUE(open_from_menu(1088));
    auto& page = pages().benchmark;
    ASSERT_EQ(sub(), page.m_hWnd);
    struct Check {
        const char16_t* bm;
        const char16_t* ih;
        const char16_t* th;
        const char16_t* message;
    } checks[] = {
        {u"", u"", u"", u"標高を入力してください。"},
        {u"51.200", u"", u"", u"器械高を入力してください。"},
        {u"51.200", u"1.500", u"", u"目標高を入力してください。"},
    };
    for (const Check& c : checks) {
        set_text(1090, c.bm);
        set_text(1091, c.ih);
        set_text(1092, c.th);
        EXPECT_EQ(tap_for_box(1052).text, c.message);
        EXPECT_EQ(page.step(), 0);
    }
    set_text(1092, u"0.000");
    tap_sub(1052);
    ASSERT_EQ(page.step(), 1);
    testkit::save_screenshot("station_benchmark_sight");
    ASSERT_TRUE(aim(1));
    std::u16string shown;
    on_info(1052, &shown, "station_info_benchmark");
    ASSERT_TRUE(measure_until([&] { return page.m_hWnd == nullptr; }));
    EXPECT_EQ(shown.substr(shown.find(u',') + 1), u"50.000");
    tstab::StationRecord stored{};
    tstab::GetStation(&stored);
    EXPECT_DOUBLE_EQ(stored.z, 50.0);
    EXPECT_DOUBLE_EQ(stored.x, 0.0) << "the plan position stays";
}

// From the menu the stored station can be registered as a point, as often as wanted; the page
// stays until "了解".
TEST_F(StationTest, StationInformationRegistersTheStationAsAPoint) {
    tstab::SetStation({1234.567, -89.012, 45.678, 1.5});
    ASSERT_TRUE(start_on_tab());
    const auto register_as = [](HWND info, const char16_t* number, const char16_t* name, bool keep) {
        testkit::on_next_modal([=](HWND dialog) {
            EXPECT_EQ(testkit::text_of(dialog), u"座標登録");
            testkit::tap(GetDlgItem(dialog, IDC_ZA_NUMBER));
            testkit::type(number);
            testkit::press(VK_TAB);
            testkit::tap(GetDlgItem(dialog, IDC_ZA_NAME));
            testkit::type(name);
            testkit::press(VK_TAB);
            if (keep)
                testkit::save_screenshot("station_info_register");
            testkit::tap(GetDlgItem(dialog, keep ? IDOK : IDCANCEL));
            formkit::screen_test::end_if_open(dialog);
        });
        testkit::tap(GetDlgItem(info, 1050));
        testkit::forget_pending_answers();
    };
    bool stayed = false;
    testkit::on_next_modal([&](HWND info) {
        EXPECT_EQ(testkit::text_of(GetDlgItem(info, 1050)), u"登録");
        register_as(info, u"30", u"ST-1", true);
        register_as(info, u"31", u"ST-2", false);
        stayed = IsWindow(info) != FALSE && IsWindowVisible(info) != FALSE;
        testkit::tap(GetDlgItem(info, 1052)); // "了解"
        formkit::screen_test::end_if_open(info);
    });
    ASSERT_TRUE(open_from_menu(1089));
    EXPECT_TRUE(stayed);
    const int record = JZaSearchNo(30);
    ASSERT_GE(record, 0);
    WCHAR name[32] = {};
    JZaGetName(record, name);
    EXPECT_EQ(std::u16string(name), u"ST-1            ") << "names are kept 16 wide";
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(JZaGetXY(record, &x, &y), 0);
    ASSERT_EQ(JZaGetZ(record, &z), 0);
    EXPECT_DOUBLE_EQ(x, 1234.567);
    EXPECT_DOUBLE_EQ(y, -89.012);
    EXPECT_DOUBLE_EQ(z, 45.678);
    EXPECT_EQ(JZaSearchNo(31), -1) << "cancelled";
    EXPECT_EQ(sub(), nullptr) << "the menu closed when the page opened";
}

TEST_F(StationTest, StationInformationKeepsItsLimits) {
    tstab::SetStation({100000000.0, 0.0, 0.0, 1.5});
    ASSERT_TRUE(start_on_tab());
    // From the menu (mode 0): "登録" refused with the limit message, left with "了解".
    Box limit;
    testkit::on_next_modal([&](HWND info) {
        answer_box(IDC_TMB_OK, &limit);
        testkit::tap(GetDlgItem(info, 1050));
        testkit::save_screenshot("station_info_menu");
        testkit::tap(GetDlgItem(info, 1052));
        formkit::screen_test::end_if_open(info);
    });
    ASSERT_TRUE(open_from_menu(1089));
    EXPECT_EQ(limit.text, u"座標の制限値を超えました。");
    EXPECT_EQ(limit.caption, u"制限エラー");

    // A resection's confirmation (mode 1): "設定" blocked, "終了" leaves.
    bool stayed = false;
    testkit::on_next_modal([&](HWND info) {
        answer_box(IDC_TMB_OK, &limit);
        testkit::tap(GetDlgItem(info, 1052));
        stayed = IsWindow(info) != FALSE;
        testkit::tap(GetDlgItem(info, 1049));
        formkit::screen_test::end_if_open(info);
    });
    EXPECT_EQ(pages().station_info.ShowStation({100000000.0, 0.0, 0.0, 1.5}, 1), 2);
    EXPECT_TRUE(stayed);
}

} // namespace
} // namespace olza::shell::test
