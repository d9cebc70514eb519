// The offset observation's pages on the simulated instrument: the start page's skip, the
// measuring steps (one and two references, the centre by its tangents), the result page's modes,
// the offset dialogs, the hand-over and the store, from the tab and from the functions menu.

#include "shell/tstab/functions/tests/fn_fixture.h"

#include "shell/tstab/extlink/ext_link.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <gtest/gtest.h>

namespace olza::tstab::test {
namespace {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;

// Shared routes through the offset pages, from the start page over the measuring page to the
// result page. The helpers that open a page return null when it did not come up, so each test has
// to assert the pointer before using it.
class OfsPagesTest : public FnTest {
protected:
    // The tab's 角出 or 芯出 button (function page P3/3).
    OfsRefDialog* open_from_tab(int kind) {
        // kind serves as the button's distance from the first function button, so the values of
        // kOfsCorner and kOfsCentre have to match the order of the buttons.
        testkit::tap(item(kFunctionButton1 + kind));
        return tab_page<OfsRefDialog>();
    }
    // One reference on WALL1 from the tab: the result page with the plane square to the sight.
    OfsObsDialog* corner_on_one_point() {
        OfsRefDialog* start = open_from_tab(kOfsCorner);
        if (start == nullptr)
            return nullptr;
        testkit::tap(control(start, IDC_FN_ONE));
        aim(1);
        // The outcome of the wait is not checked here: if the result page never opens, the lookup
        // that follows yields null and the caller's assertion reports it.
        measure([&] { return tab_page<OfsObsDialog>() != nullptr; });
        return tab_page<OfsObsDialog>();
    }
    // An offset dialog run by fn when the page's ｵﾌｾｯﾄ is tapped.
    void offset_dialog(OfsObsDialog* obs, std::function<void(HWND)> fn) {
        // The handler is set before the tap because the dialog runs inside it. It holds its own
        // copy of fn, and afterwards ends a dialog that fn left open, so the tap can return.
        testkit::on_next_modal([fn](HWND dialog) {
            fn(dialog);
            formkit::screen_test::end_if_open(dialog);
        });
        testkit::tap(control(obs, IDC_TS_FUNC4));
    }
};

// The plane taken in the first round outlives its pages, and that is what the later rounds rely
// on. Skip then appears on the start page and on the measuring page for two references, but not
// for the centre, and not from the menu, which has its own plane.
TEST_F(OfsPagesTest, SkipIsOfferedOnlyForCornersOnceAPlaneIsSet) {
    ASSERT_TRUE(start_ready(2));
    OfsRefDialog* start = open_from_tab(kOfsCorner);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(control_text(start, IDC_TS_FUNC4), u"") << "no plane yet";
    testkit::save_screenshot("tsfunc_ofs_tab_start_corner");
    testkit::tap(control(start, IDC_FN_ONE));
    auto* msr = tab_page<OfsMsrDialog>();
    ASSERT_NE(msr, nullptr);
    EXPECT_EQ(start->m_hWnd, nullptr) << "the start page closed";
    EXPECT_EQ(control_text(msr, IDC_TS_FUNC4), u"") << "no averaging from the tab";
    testkit::save_screenshot("tsfunc_ofs_tab_measure_one");
    aim(1);
    ASSERT_TRUE(measure([&] { return tab_page<OfsObsDialog>() != nullptr; }))
        << "one distance opens the result";
    // Closing the result page leaves the plane set, which the next start page needs in order to
    // offer the skip.
    testkit::tap(control(tab_page<OfsObsDialog>(), IDC_TS_FUNC1));

    start = open_from_tab(kOfsCorner);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(control_text(start, IDC_TS_FUNC4), u"ｽｷｯﾌﾟ");
    testkit::save_screenshot("tsfunc_ofs_tab_start_skip");
    testkit::tap(control(start, IDC_TS_FUNC1));
    start = open_from_tab(kOfsCentre);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(control_text(start, IDC_TS_FUNC4), u"") << "never for the centre";
    testkit::save_screenshot("tsfunc_ofs_tab_start_centre");
    testkit::tap(control(start, IDC_TS_FUNC1));
    start = open_from_tab(kOfsCorner);
    testkit::tap(control(start, IDC_FN_TWO));
    msr = tab_page<OfsMsrDialog>();
    ASSERT_NE(msr, nullptr);
    // The same button was blank on the measuring page of the first round, when there was no plane
    // to fall back on.
    EXPECT_EQ(control_text(msr, IDC_TS_FUNC4), u"ｽｷｯﾌﾟ");
    testkit::tap(control(msr, IDC_TS_FUNC4));
    auto* obs = tab_page<OfsObsDialog>();
    ASSERT_NE(obs, nullptr) << "skipped to the result";
    // Nothing was measured in this round, so a valid result can only come from the plane kept from
    // the first one.
    EXPECT_EQ(obs->result().status, 0);

    // The menu keeps its own plane (the tab's goes with it): none yet there.
    select_tab(0);
    menu(75, 0);
    auto* menu_start = menu_page<OfsRefDialog>();
    ASSERT_NE(menu_start, nullptr);
    EXPECT_EQ(control_text(menu_start, IDC_TS_FUNC4), u"");
}

// The steps build on each other: the corner result first, then the display modes, the hand-over,
// and last the offset dialog, which is cancelled, refused and accepted in turn. The observation
// kind tells which of these took effect: it becomes kOfsCornerOffset only on acceptance and
// returns to kOfsCorner with 戻る.
TEST_F(OfsPagesTest, ResultPageModesOffsetsAndHandOverFromTheTab) {
    ASSERT_TRUE(start_ready(2));
    OfsObsDialog* obs = corner_on_one_point();
    ASSERT_NE(obs, nullptr);
    EXPECT_EQ(obs->mode(), IDC_TS_MODE1);
    EXPECT_TRUE(IsWindowVisible(control(obs, IDC_TS_MODE4)));
    EXPECT_FALSE(IsWindowVisible(control(obs, IDC_TS_INST_AVD)));
    EXPECT_FALSE(IsWindowVisible(control(obs, IDC_TS_POINT_LABEL)));
    EXPECT_NEAR(obs->result().hd, std::hypot(10.0, 5.0), 0.002) << "WALL1 itself";
    testkit::save_screenshot("tsfunc_ofs_tab_result_avd");
    // 10 degrees to the right of WALL1 on the square face.
    double ha = 0, va = 0;
    // WALL1 is 10 m in X and -5 m in Y from the station, at about HA 333.4, so the telescope goes
    // to about 343.4.
    readings_of(110, 195, 51, &ha, &va);
    look(ha + 10.0, 90.0);
    const double square = std::hypot(10.0, 5.0);
    // The face is square to the sight at 11.180 m, so 10 degrees aside HD grows to 11.180 / cos 10
    // = 11.353. No new distance is taken; the result follows the angles.
    EXPECT_NEAR(obs->result().hd, Round3(square / std::cos(10.0 * std::numbers::pi / 180.0)), 0.002);
    for (int id : {IDC_TS_MODE2, IDC_TS_MODE3, IDC_TS_MODE4}) {
        testkit::tap(control(obs, id));
        EXPECT_EQ(obs->mode(), id);
        testkit::save_screenshot("tsfunc_ofs_tab_result_mode" + std::to_string(id - IDC_TS_MODE1 + 1));
        // The tapped mode's label blue on navy, the others black on sky blue.
        for (int b = IDC_TS_MODE1; b <= IDC_TS_MODE4; ++b) {
            SCOPED_TRACE(b);
            // Within this loop look is the button's colours and hides the look() that turns the
            // telescope.
            const auto look =
                formkit::screen_test::button_look(control(obs, b), b == id ? RGB(0, 0, 255) : RGB(0, 0, 0));
            EXPECT_EQ(look.face, b == id ? RGB(0, 0, 128) : RGB(0, 204, 255));
            EXPECT_TRUE(look.has_text_colour);
        }
    }
    EXPECT_TRUE(IsWindowVisible(control(obs, IDC_TS_POINT_LABEL)));
    EXPECT_EQ(obs->Lines()[0].substr(0, 2), u"X:");

    // Event 60 is not passed on in XYZ, it is in the other modes.
    extlink::ResetCalls();
    // The loop above ended on the XYZ mode, which this check needs. SendMessage returns only after
    // the event has been handled, so the count can be read at once.
    view()->SendMessage(WM_INSTEVENT, 60, 0);
    EXPECT_EQ(extlink::LinkCalls().receive, 0);
    testkit::tap(control(obs, IDC_TS_MODE1));
    view()->SendMessage(WM_INSTEVENT, 60, 0);
    EXPECT_EQ(extlink::LinkCalls().receive, 1);
    // REC hands the result to the tab, which reports it; the page stays.
    record([] { return extlink::LinkCalls().measurement == 1; });
    EXPECT_EQ(extlink::LinkCalls().measurement, 1);
    EXPECT_EQ(tab_page<OfsObsDialog>(), obs);

    // Cancelled offset dialog: still the corner.
    offset_dialog(obs, [](HWND d) { testkit::tap(GetDlgItem(d, IDCANCEL)); });
    EXPECT_EQ(GetOfsObsKind(), kOfsCorner);
    // Empty fields are refused, each by name.
    Box seen;
    offset_dialog(obs, [&](HWND d) {
        EXPECT_EQ(testkit::text_of(d), u"オフセット入力");
        SetWindowText(GetDlgItem(d, IDC_FN_OFFSET_HEIGHT), u"");
        answer_box(IDC_TMB_OK, &seen);
        testkit::tap(GetDlgItem(d, IDOK));
        EXPECT_EQ(seen.text, u"比高を入力してください。");
        EXPECT_EQ(seen.caption, u"入力エラー");
        // The height is still empty at this point, so both fields are. The box names the distance,
        // which shows that the distance is checked before the height.
        SetWindowText(GetDlgItem(d, IDC_FN_OFFSET_DIST), u"");
        answer_box(IDC_TMB_OK, &seen);
        testkit::tap(GetDlgItem(d, IDOK));
        EXPECT_EQ(seen.text, u"距離を入力してください。");
        testkit::save_screenshot("tsfunc_ofs_offset1_dialog");
        testkit::tap(GetDlgItem(d, IDCANCEL));
    });
    EXPECT_EQ(GetOfsObsKind(), kOfsCorner);
    // 2 m to the right of WALL1 along the face, 1.5 m up.
    offset_dialog(obs, [&](HWND d) {
        SetWindowText(GetDlgItem(d, IDC_FN_OFFSET_DIST), u"2");
        SetWindowText(GetDlgItem(d, IDC_FN_OFFSET_HEIGHT), u"1.5");
        testkit::tap(GetDlgItem(d, IDOK));
    });
    ASSERT_EQ(GetOfsObsKind(), kOfsCornerOffset);
    // With an offset applied the first button means back, not close: tapping it drops the offset
    // and leaves the page open on the corner.
    EXPECT_EQ(control_text(obs, IDC_TS_FUNC1), u"戻る");
    testkit::tap(control(obs, IDC_TS_MODE4));
    const OfsResult offset = obs->result();
    ASSERT_EQ(offset.status, 0);
    // The face through WALL1 square to the sight (direction (10, -5)/|..|, right is (5, 10)/|..|).
    const double right = 2.0 / std::hypot(5.0, 10.0);
    // The 2 m split along the unit vector (5, 10) / 11.180 into 0.894 in X and 1.789 in Y, giving
    // about (110.894, 196.789). The height is WALL1's 51 plus 1.5.
    EXPECT_NEAR(offset.x, 110.0 + 5.0 * right, 0.003);
    EXPECT_NEAR(offset.y, 195.0 + 10.0 * right, 0.003);
    EXPECT_NEAR(offset.z, 52.5, 0.003);
    testkit::save_screenshot("tsfunc_ofs_tab_result_offset");
    look(ha + 20.0, 80.0);
    // The offset point is fixed by the reference and the typed values, so the comparison is exact
    // although both angles have changed.
    EXPECT_DOUBLE_EQ(obs->result().x, offset.x) << "the turning telescope does not move it";
    testkit::tap(control(obs, IDC_TS_FUNC1));
    EXPECT_EQ(GetOfsObsKind(), kOfsCorner);
    EXPECT_EQ(control_text(obs, IDC_TS_FUNC1), u"終了");
    EXPECT_NE(obs->m_hWnd, nullptr);
}

// Point 7 is both the next number and an existing point with its own name and coordinates, so
// storing has to ask first. The test stores twice from the same page: declined, when point, sound
// and next number must all stay as they were, and then accepted.
TEST_F(OfsPagesTest, DeclinedOverwriteOnTheResultPageChangesNothing) {
    SetNextPoint(7, u"NEW");
    SetIntJkn(u"ZhyChk", 1);
    SetIntJkn(u"NoMov", 1);
    ASSERT_TRUE(start_ready(2));
    ASSERT_EQ(JZaAppendNoName(7, u"KEEP"), 0);
    ASSERT_EQ(JZaPutXY(0, 1.0, 2.0), 0);
    ASSERT_EQ(JZaPutZ(0, 3.0), 0);
    OfsObsDialog* obs = corner_on_one_point();
    ASSERT_NE(obs, nullptr);
    testkit::tap(control(obs, IDC_TS_MODE4));
    const int before = success_sounds();
    // A question that never came up would leave the handler unused, so the flag is checked after
    // the call.
    bool asked = false;
    testkit::on_next_modal([&](HWND question) {
        asked = testkit::text_of(question).substr(0, 5) == u"上書き確認";
        testkit::tap(GetDlgItem(question, IDCANCEL));
        formkit::screen_test::end_if_open(question);
    });
    formkit::screen_test::Box told;
    // Both answers are set up before StorePoint() because the question and the notice that follows
    // a refusal come up within that one call.
    formkit::screen_test::answer_box(IDC_TMB_OK, &told);
    EXPECT_EQ(obs->StorePoint(), -1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(told.text, u"点番号 7 は登録しませんでした。登録済みの座標はそのままです。");
    double x = 0, y = 0, z = 0;
    JZaGetXY(0, &x, &y);
    JZaGetZ(0, &z);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(z, 3.0);
    WCHAR name[17] = {};
    JZaGetName(0, name);
    // Only the first four characters are compared, so whatever follows KEEP in the name field
    // plays no part.
    EXPECT_EQ(std::u16string(name).substr(0, 4), u"KEEP") << "the name is not written first";
    EXPECT_EQ(success_sounds(), before) << "no success sound";
    int number = 0;
    std::u16string next;
    GetNextPoint(&number, &next);
    EXPECT_EQ(number, 7) << "the next number stays";

    // Accepted: written, sounded, the next number shown.
    testkit::on_next_modal([](HWND question) {
        testkit::tap(GetDlgItem(question, IDOK));
        formkit::screen_test::end_if_open(question);
    });
    EXPECT_EQ(obs->StorePoint(), 0);
    JZaGetXY(0, &x, &y);
    EXPECT_NEAR(x, 110.0, 0.003);
    EXPECT_EQ(success_sounds(), before + 1);
    // The label shows the number right-aligned in five places, hence four spaces before the 8.
    EXPECT_EQ(control_text(obs, IDC_TS_POINT_LABEL).substr(0, 7), u"(    8:");
    EXPECT_NE(obs->m_hWnd, nullptr) << "the page stays for the next point";
}

// Three rounds on the menu's pages: the corner on a plane of two measured references, an offset
// along their line, and the centre of a pillar from one distance and two directions. From the menu
// the XYZ mode is hidden and the instrument's display modes are offered instead.
TEST_F(OfsPagesTest, TwoReferencesAndTheTangentCentreFromTheMenu) {
    ASSERT_TRUE(start_ready());
    menu(75, 0);
    auto* start = menu_page<OfsRefDialog>();
    ASSERT_NE(start, nullptr);
    testkit::save_screenshot("tsfunc_ofs_menu_start_corner");
    testkit::tap(control(start, IDC_FN_TWO));
    // Waiting messages are run before the measuring page is looked up; the tests from the tab look
    // it up straight after the tap.
    mfc_pump_until_idle();
    auto* msr = menu_page<OfsMsrDialog>();
    ASSERT_NE(msr, nullptr);
    EXPECT_EQ(control_text(msr, IDC_TS_FUNC4), u"平均") << "averaging from the menu";
    EXPECT_EQ(control_text(msr, IDC_TS_FUNC3), u"");
    testkit::save_screenshot("tsfunc_ofs_menu_measure_first");
    aim(1);
    ASSERT_TRUE(measure([&] { return msr->step() == 1; }));
    EXPECT_EQ(control_text(msr, IDC_TS_FUNC4), u"");
    testkit::save_screenshot("tsfunc_ofs_menu_measure_second");
    aim(2);
    ASSERT_TRUE(measure([&] { return menu_page<OfsObsDialog>() != nullptr; })) << "two distances";
    auto* obs = menu_page<OfsObsDialog>();
    EXPECT_FALSE(IsWindowVisible(control(obs, IDC_TS_MODE4))) << "no XYZ from the menu";
    EXPECT_FALSE(IsWindowVisible(control(obs, IDC_TS_POINT_LABEL)));
    EXPECT_TRUE(IsWindowVisible(control(obs, IDC_TS_INST_LE)));
    aim(3);
    // The corner is only sighted. It lies on the plane through WALL1 and WALL2, 10 m in X and 10 m
    // in Y from the station, so HD is 14.142 without a third distance.
    EXPECT_NEAR(obs->result().hd, std::hypot(10.0, 10.0), 0.003) << "the corner on the wall";
    testkit::tap(control(obs, IDC_TS_INST_LE));
    EXPECT_EQ(GetTsDispMode(), IDC_TS_INST_LE) << "kept for the next page from the menu";
    testkit::save_screenshot("tsfunc_ofs_menu_result_le");
    // The two-point offset: from the first point, 4 m towards the second.
    testkit::on_next_modal([](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_FN_BASE2), BST_CHECKED) << "the second point at start";
        testkit::tap(GetDlgItem(d, IDC_FN_BASE1));
        SetWindowText(GetDlgItem(d, IDC_FN_OFFSET_DIST), u"4");
        testkit::save_screenshot("tsfunc_ofs_offset2_dialog");
        testkit::tap(GetDlgItem(d, IDOK));
        formkit::screen_test::end_if_open(d);
    });
    testkit::tap(control(obs, IDC_TS_FUNC4));
    ASSERT_EQ(GetOfsObsKind(), kOfsCornerOffset);
    double ha = 0, va = 0;
    // 4 m along the line from WALL1 to WALL2 (10 m across, 1 m up).
    readings_of(110, 195 + 40 / std::sqrt(101.0), 51 + 4 / std::sqrt(101.0), &ha, &va);
    // The 4 m count along the sloping line, 10.05 m long, so only 3.980 m of them fall in Y and
    // the direction is about 354.18 degrees. Taken level they would give 354.29, well outside the
    // tolerance. The result's angle is in seconds, hence the 3600.
    EXPECT_NEAR(obs->result().ha / 3600.0, ha, 0.01);
    // The first tap gives up the offset and returns to the corner; only the second closes the
    // page.
    testkit::tap(control(obs, IDC_TS_FUNC1));
    testkit::tap(control(obs, IDC_TS_FUNC1));
    mfc_pump_until_idle();
    EXPECT_EQ(view()->sub_page(), nullptr);

    // The centre by its face and two tangents: one distance, then two REC, each with a sound.
    menu(75, 1);
    start = menu_page<OfsRefDialog>();
    ASSERT_NE(start, nullptr);
    testkit::tap(control(start, IDC_FN_TWO));
    mfc_pump_until_idle();
    msr = menu_page<OfsMsrDialog>();
    ASSERT_NE(msr, nullptr);
    aim(4);
    ASSERT_TRUE(measure([&] { return msr->step() == 1; }));
    // Seen from 30 m, the edges of the pillar lie asin(radius / 30) to either side of its centre,
    // which is at HA 0. The left edge is therefore sighted just below 360 degrees.
    const double tangent = std::asin(kPillarRadius / 30.0) * 180.0 / std::numbers::pi;
    // The count is read after the distance to the face, so that only the sounds of the two REC
    // presses are compared.
    const int before = success_sounds();
    testkit::save_screenshot("tsfunc_ofs_menu_centre_left");
    look(360.0 - tangent, 90.0);
    // A tangent touches only the edge, so REC takes the direction alone and no distance is
    // measured; the left edge comes first, then the right.
    ASSERT_TRUE(record([&] { return msr->step() == 2; }));
    EXPECT_EQ(success_sounds(), before + 1);
    testkit::save_screenshot("tsfunc_ofs_menu_centre_right");
    look(tangent, 90.0);
    ASSERT_TRUE(record([&] { return menu_page<OfsObsDialog>() != nullptr; }));
    EXPECT_EQ(success_sounds(), before + 2);
    obs = menu_page<OfsObsDialog>();
    // The distance to the face and the half angle t between the tangents fix the circle: radius =
    // d sin t / (1 - sin t), and the centre lies that radius behind the face, at 30 m.
    EXPECT_NEAR(obs->result().radius, kPillarRadius, 0.003);
    EXPECT_NEAR(obs->result().hd, 30.0, 0.003);
    EXPECT_NEAR(obs->result().x, kPillarX, 0.003);
    EXPECT_NEAR(obs->result().y, kPillarY, 0.003);
    testkit::save_screenshot("tsfunc_ofs_menu_centre_result");
}

} // namespace
} // namespace olza::tstab::test
