// The calculator (137) of the alignment stakeout on the fixture's straight-and-arc route
// (BP (0, 0), 100 m north, an arc of R 150 turning right for 80 m; stations every 20 m with
// stakes at 5 m): the centre point, the width stake, the perpendicular feet, their failures on
// an alignment the library does not know, registration into the coordinate list only, the
// route's alignment open while the calculator is, and the page it reopens on.

#include "programs/alignstake/calc_screen.h"
#include "programs/alignstake/number_screen.h"
#include "programs/alignstake/tests/screen_fixture.h"

#include "outside/alignkit/alignkit.h"
#include "outside/alignkit/fixture/route_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/full_screen_layout.h"
#include "platform/kernel/module.h"
#include "platform/user/commctrl/tab.h"

#include <cmath>
#include <cstring>

namespace olza::align {
namespace {

using formkit::screen_test::next_screen;

// Drives the calculator through its window messages, the way a user would. Generated stores and
// loads the route, Calc opens the calculator from the selection screen, and ToPage, Run and
// ExpectResult work inside the script given to Calc. Most tests put their points in place first
// and look at the stored results after Calc has returned.
class CalcScreenTest : public AlignScreenTest {
protected:
    // The fixture's route as part 8 (stations 0 to 180 m), loaded, its points from 101.
    static void Generated() {
        // The alignment is stored under the number that layout.alignment names below, so the
        // calculator can open it for this route.
        ASSERT_EQ(alignkit_fixture::WriteStraightArcAlignment(7, 501), 0);
        alignkit_fixture::StakeRouteLayout layout;
        layout.part = 8;
        layout.name = u"GEN";
        layout.alignment = 7;
        layout.widths = {5.0};
        layout.firstPoint = 101;
        // Stations every 20 m from 0 to 180 m make 10, the count the loader has to return as well.
        ASSERT_EQ(alignkit_fixture::WriteStakeRoute(layout), 10);
        ASSERT_EQ(AlignLoadRoute(8), 10);
        // Sets the instrument on point 1 with point 2 as backsight, the step the set-up screen
        // takes after loading a route.
        AlignSetStation(1, 2);
    }
    // 交点 on 131; script gets the calculator.
    static void Calc(std::function<void(AlignCalcScreen&)> script) {
        HWND s = Open(IDD_ALIGN_SELECT);
        // The script is registered before the tap because the calculator is modal: the tap doesn't
        // come back until it has closed. Whatever needs the open calculator belongs in the script.
        next_screen([&](HWND screen) {
            // FromHandlePermanent returns the object attached to the window and makes no temporary
            // wrapper, so the cast can find the real class.
            auto* calc = dynamic_cast<AlignCalcScreen*>(CWnd::FromHandlePermanent(screen));
            ASSERT_NE(calc, nullptr);
            script(*calc);
        });
        tap(item(s, IDC_ASEL_CALC));
    }
    static HWND ToPage(AlignCalcScreen& calc, int i) {
        HWND tab = item(calc.GetSafeHwnd(), IDC_CALC_TAB);
        // TCM_SETCURSEL moves the tab without sending TCN_SELCHANGE, so the notification that
        // changes the page is sent by hand below.
        SendMessage(tab, TCM_SETCURSEL, static_cast<WPARAM>(i), 0);
        NMHDR n{tab, IDC_CALC_TAB, TCN_SELCHANGE};
        SendMessage(calc.GetSafeHwnd(), WM_NOTIFY, IDC_CALC_TAB, reinterpret_cast<LPARAM>(&n));
        EXPECT_EQ(calc.CurrentPage(), i);
        pump();
        return calc.Page(i)->GetSafeHwnd();
    }
    static void ExpectResult(AlignCalcScreen& calc, double x, double y) {
        double rx = 0, ry = 0;
        ASSERT_EQ(calc.Page(calc.CurrentPage())->Result(&rx, &ry), 0);
        // The tolerance leaves room for a coordinate rounded to three decimals, which can be off
        // by 0.0005.
        EXPECT_NEAR(rx, x, 0.0006);
        EXPECT_NEAR(ry, y, 0.0006);
    }
    // For calculations that are expected to fail: the answer is set up before the tap, since the
    // box is modal and would block it. Calculations that should succeed tap the button directly.
    static Box Run(HWND page) {
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(item(page, IDC_CALC_RUN));
        return box;
    }
    static bool Focused(HWND control) { return GetFocus() == control; }
    static std::u16string ComboText(HWND combo, int i) {
        // CB_GETLBTEXT takes no buffer length, so the array has to be longer than the longest
        // entry.
        char16_t text[64] = {};
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        return text;
    }
};

// Six tabs are wider than the screen at its font: the row scrolls with its arrows, and the
// selected tab shows whole beside them ("逆幅杭点", not "逆幅…" run off the edge).
TEST_F(CalcScreenTest, EveryTabShowsWholeWhenSelected) {
    // A fatal failure in Generated returns from that helper alone; this wrapper stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(Generated());
    Calc([&](AlignCalcScreen& calc) {
        HWND tab = item(calc.GetSafeHwnd(), IDC_CALC_TAB);
        RECT client{};
        GetClientRect(tab, &client);
        auto rect = [&](int i) {
            RECT r{};
            SendMessage(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
            return r;
        };
        // On the first page the row starts at its first tab: a tab the arrows would cut is not
        // drawn half under them, the row ends at its last whole tab (one colour up to the arrows).
        UpdateWindow(tab);
        // The two arrows are taken as squares as high as a tab, at the right end of the row. With
        // a client width of 240 and tabs 20 high they would begin at 200.
        const int arrows = client.right - 2 * (rect(0).bottom - rect(0).top);
        int whole = 0;
        // Counts the tabs that end before the arrows. If they all fitted there would be nothing to
        // scroll, and the assertion below stops the test.
        while (whole < calc.PageCount() && rect(whole).right <= arrows)
            ++whole;
        ASSERT_LT(whole, calc.PageCount()) << "the row scrolls";
        HDC dc = GetDC(tab);
        const int y = (rect(0).top + rect(0).bottom) / 2;
        // The pixel just left of the arrows serves as the background colour of the empty stretch.
        const COLORREF blank = GetPixel(dc, arrows - 1, y);
        int drawn = 0;
        // Scans the gap between the last whole tab and the arrows in three rows, at mid-height and
        // 4 pixels above and below. A pixel of another colour means that part of a tab was drawn
        // there.
        for (int x = rect(whole - 1).right + 1; x < arrows; ++x)
            for (int dy = -4; dy <= 4; dy += 4)
                drawn += GetPixel(dc, x, y + dy) != blank ? 1 : 0;
        ReleaseDC(tab, dc);
        EXPECT_EQ(drawn, 0) << "tab " << whole << " drawn under the arrows";
        save_screenshot("alignstake_calc_first_tab");
        for (int i = 0; i < calc.PageCount(); ++i) {
            ToPage(calc, i);
            // Scrolling shifts both rectangles alike, so their difference is the full width of the
            // row wherever it stands.
            const bool scrolls = rect(calc.PageCount() - 1).right - rect(0).left > client.right;
            const int h = rect(i).bottom - rect(i).top;
            EXPECT_GE(rect(i).left, 0) << i;
            // The selected tab must end before the arrows, or at the client edge when the row
            // doesn't scroll.
            EXPECT_LE(rect(i).right, client.right - (scrolls ? 2 * h : 0)) << i;
        }
        save_screenshot("alignstake_calc_last_tab");
    });
}

TEST_F(CalcScreenTest, CentrePointByAddedDistanceAndByStation) {
    ASSERT_NO_FATAL_FAILURE(Generated());
    Calc([&](AlignCalcScreen& calc) {
        EXPECT_EQ(calc.PageCount(), 6);
        EXPECT_EQ(calc.CurrentPage(), 0) << "Screen missing: the first page";
        double x = 0, y = 0;
        // A return of 0 means that the alignment is open. The same call after Calc expects
        // kAlignNotOpen.
        EXPECT_EQ(Rsn_GetCyu(10, &x, &y, nullptr), 0) << "the route's alignment is open";
        HWND page = ToPage(calc, 3);
        EXPECT_TRUE(Focused(item(page, IDC_ACALC_ADD)));
        EXPECT_EQ(text_of(item(page, IDC_ACALC_PITCH)), u" 20");
        EXPECT_EQ(text_of(item(page, IDC_ACALC_SMALLEST)), u"0.0000");
        // The last of the 10 stations, 9 times 20 m.
        EXPECT_EQ(text_of(item(page, IDC_ACALC_LARGEST)), u"180.0000");
        // 計算 with the field empty does nothing.
        tap(item(page, IDC_CALC_RUN));
        // A nonzero return says that the page holds no result.
        EXPECT_NE(calc.Page(3)->Result(&x, &y), 0);
        enter_text(item(page, IDC_ACALC_ADD), u"50");
        // 50 m at a pitch of 20 is station 2 with 10 m left over.
        EXPECT_EQ(text_of(item(page, IDC_ACALC_STATION)), u"2");
        EXPECT_EQ(text_of(item(page, IDC_ACALC_PLUS)), u"10.0000");
        tap(item(page, IDC_CALC_RUN));
        // 50 m is still on the straight, which runs north along x, so y stays 0.
        ExpectResult(calc, 50, 0);
        EXPECT_EQ(text_of(item(page, IDC_CALC_RESULT)), u"X=       50.000 Y=        0.000");
        save_screenshot("alignstake_calc_centre");
        // Station mode: 7 + 0 is 140 m on the arc; the plus takes 0 to 19.9999 at pitch 20.
        tap(item(page, IDC_ACALC_MODE));
        EXPECT_EQ(text_of(item(page, IDC_ACALC_MODE)), u"ｽﾃｰｼｮﾝ");
        EXPECT_FALSE(IsWindowVisible(item(page, IDC_ACALC_ADD)));
        EXPECT_TRUE(IsWindowVisible(item(page, IDC_ACALC_PLUS)));
        enter_text(item(page, IDC_ACALC_PLUS), u"20");
        EXPECT_EQ(text_of(item(page, IDC_ACALC_PLUS)), u"10.0000") << "20 refused";
        enter_text(item(page, IDC_ACALC_PLUS), u"19.9999");
        EXPECT_EQ(text_of(item(page, IDC_ACALC_PLUS)), u"19.9999");
        enter_text(item(page, IDC_ACALC_STATION), u"7");
        enter_text(item(page, IDC_ACALC_PLUS), u"0");
        // Station 7 at a pitch of 20 is 140 m, and the plus adds nothing.
        EXPECT_EQ(text_of(item(page, IDC_ACALC_ADD)), u"140.0000");
        tap(item(page, IDC_CALC_RUN));
        // The arc begins at 100 m, so 140 m lies 40 m into it: an angle of 40/150, about 0.267
        // rad. It turns right about (100, 150), which puts the point near (139.528, 5.302).
        const double t = 40.0 / 150;
        ExpectResult(calc, 100 + 150 * std::sin(t), 150 - 150 * std::cos(t));
        save_screenshot("alignstake_calc_centre_station");
    });
    double x = 0, y = 0;
    EXPECT_EQ(Rsn_GetCyu(10, &x, &y, nullptr), kAlignNotOpen) << "closed with the calculator";
    EXPECT_EQ(AlignScreenPage(), 3) << "the page kept";
}

TEST_F(CalcScreenTest, WidthStakeRegisteredForStakingByNumber) {
    ASSERT_NO_FATAL_FAILURE(Generated());
    // A copy and not a reference, because the reload further down replaces the list.
    const auto before = AlignRouteOf().list;
    AlignSaveScreenPage(4);
    Calc([&](AlignCalcScreen& calc) {
        EXPECT_EQ(calc.CurrentPage(), 4) << "reopens on the stored page";
        HWND page = calc.Page(4)->GetSafeHwnd();
        EXPECT_TRUE(Focused(item(page, IDC_ACALC_ADD_LIST)));
        HWND adds = item(page, IDC_ACALC_ADD_LIST), stations = item(page, IDC_ACALC_STATION_LIST);
        // One entry for each of the 10 stations.
        ASSERT_EQ(SendMessage(adds, CB_GETCOUNT, 0, 0), 10);
        EXPECT_EQ(ComboText(adds, 2), u"    40.0000");
        EXPECT_EQ(ComboText(stations, 2), u"  2+ 0.0000");
        EXPECT_TRUE(formkit::screen_test::checked(page, IDC_ACALC_LEFT));
        // Station 2 (40 m), left, 5 m.
        SendMessage(stations, CB_SETCURSEL, 2, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the page has to be told by hand before the other
        // list can follow.
        SendMessage(page, WM_COMMAND, MAKEWPARAM(IDC_ACALC_STATION_LIST, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(stations));
        EXPECT_EQ(SendMessage(adds, CB_GETCURSEL, 0, 0), 2) << "the other list follows";
        tap(item(page, IDC_CALC_RUN));
        double x = 0, y = 0;
        EXPECT_NE(calc.Page(4)->Result(&x, &y), 0) << "no width: nothing";
        enter_text(item(page, IDC_ACALC_WIDTH), u"5");
        tap(item(page, IDC_CALC_RUN));
        // Going north, left is towards negative y: 40 m along and 5 m to the left gives (40, -5).
        ExpectResult(calc, 40, -5);
        save_screenshot("alignstake_calc_width");
        // 登録 without a number, then as 901.
        Box box;
        // The box is answered before the tap that raises it. The calculator has to stay open
        // afterwards, as the number is typed into it next.
        answer_box(IDC_TMB_OK, &box);
        tap(item(calc.GetSafeHwnd(), IDOK));
        EXPECT_EQ(box.text, u"登録座標を入力してください。");
        enter_text(item(page, IDC_CALC_REG_NO), u"901");
        tap(item(calc.GetSafeHwnd(), IDOK));
    });
    double x = 0, y = 0;
    ASSERT_EQ(stake::StakePointXY(901, &x, &y), 0);
    EXPECT_EQ(x, 40.0);
    EXPECT_EQ(y, -5.0);
    // The number screen opens with lastPoint, which is why the new point shows there at the end of
    // this test.
    EXPECT_EQ(AlignProgramOf().lastPoint, 901);
    // One sound in the whole run, although OK was tapped twice: once refused and once registering.
    EXPECT_EQ(instrument->Calls("PlaySound").size(), 1u);
    // The route untouched.
    ASSERT_EQ(AlignLoadRoute(8), 10);
    // The route was loaded again from the store, so this compares what is stored and not the list
    // in memory. The equal size has to hold before the loop indexes both.
    ASSERT_EQ(AlignRouteOf().list.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&AlignRouteOf().list[i].record, &before[i].record, sizeof(RouteStakeRecord)),
                  0);
    // 130 offers it.
    next_screen([](HWND number) { EXPECT_EQ(text_of(item(number, IDC_ANUM_NO)), u"901"); });
    tap(item(Screen(), IDC_ASEL_BY_NUMBER));
}

// Opened in station mode, the centre page puts the focus on the station and the width page on
// the station list; with points entered by name a name alone registers a new point, which 130
// then offers by its number.
TEST_F(CalcScreenTest, StationModeAtOpeningAndRegistrationByName) {
    ASSERT_NO_FATAL_FAILURE(Generated());
    AlignProgramOf().positionMode = kShowStation;
    SetIntJkn(u"InpHoho", 1);
    // Taken before the calculator opens, so the one new point can be counted afterwards.
    const int before = JZaGetCnt();
    AlignSaveScreenPage(3);
    Calc([&](AlignCalcScreen& calc) {
        HWND page = calc.Page(3)->GetSafeHwnd();
        EXPECT_EQ(text_of(item(page, IDC_ACALC_MODE)), u"ｽﾃｰｼｮﾝ");
        EXPECT_FALSE(IsWindowVisible(item(page, IDC_ACALC_ADD)));
        EXPECT_TRUE(Focused(item(page, IDC_ACALC_STATION)));
        HWND width = ToPage(calc, 4);
        EXPECT_FALSE(IsWindowVisible(item(width, IDC_ACALC_ADD_LIST)));
        EXPECT_TRUE(Focused(item(width, IDC_ACALC_STATION_LIST)));
        // Back to the centre page, where the calculation is made; the width page was opened for
        // its focus and its hidden list.
        page = ToPage(calc, 3);
        enter_text(item(page, IDC_ACALC_STATION), u"2");
        enter_text(item(page, IDC_ACALC_PLUS), u"10");
        // 2 times 20 plus 10, kept up to date in the field that station mode hides.
        EXPECT_EQ(text_of(item(page, IDC_ACALC_ADD)), u"50.0000");
        tap(item(page, IDC_CALC_RUN));
        ExpectResult(calc, 50, 0);
        // Just the name is filled in, with no number, so the list has to choose one.
        enter_text(item(page, IDC_CALC_REG_NAME), u"CP50");
        tap(item(calc.GetSafeHwnd(), IDOK));
    });
    EXPECT_EQ(JZaGetCnt(), before + 1) << "a new point, numbered by the list";
    // The test can't know the number in advance and takes it from where registration leaves it.
    const int number = AlignProgramOf().lastPoint;
    double x = 0, y = 0;
    ASSERT_EQ(stake::StakePointXY(number, &x, &y), 0);
    EXPECT_EQ(x, 50.0);
    // Compares the beginning of the text, so whatever follows the name doesn't matter.
    EXPECT_EQ(stake::StakePointNameText(number).rfind(u"CP50", 0), 0u);
    EXPECT_EQ(AlignProgramOf().positionMode, kShowStation) << "the pages keep their own mode";
}

TEST_F(CalcScreenTest, OverwritingAPointRegistersTheLastCalculation) {
    ASSERT_NO_FATAL_FAILURE(Generated());
    // Point 60 already has coordinates, which makes the registration ask before it overwrites
    // them.
    PutPoint(60, 1, 2);
    Calc([&](AlignCalcScreen& calc) {
        HWND page = ToPage(calc, 3);
        enter_text(item(page, IDC_ACALC_ADD), u"50");
        tap(item(page, IDC_CALC_RUN));
        // A new distance without 計算: the result stays the one computed at 50 m.
        enter_text(item(page, IDC_ACALC_ADD), u"60");
        enter_text(item(page, IDC_CALC_REG_NO), u"60");
        Box box;
        // Declined first and accepted further down, with no new calculation in between, so both
        // attempts offer the same result.
        answer_box(IDC_TMB_OC_CANCEL, &box);
        tap(item(calc.GetSafeHwnd(), IDOK));
        EXPECT_EQ(box.text, u"登録点には既に座標が存在します。上書きしてもよろしいですか？");
        EXPECT_EQ(box.caption, u"確認");
        EXPECT_TRUE(calc.ContinueModal()) << "declined: the calculator stays";
        double x = 0, y = 0;
        ASSERT_EQ(stake::StakePointXY(60, &x, &y), 0);
        EXPECT_EQ(x, 1.0) << "and the point as it was";
        answer_box(IDC_TMB_OC_OK);
        tap(item(calc.GetSafeHwnd(), IDOK));
    });
    double x = 0, y = 0;
    ASSERT_EQ(stake::StakePointXY(60, &x, &y), 0);
    // 50 and not 60: the distance typed last was never calculated.
    EXPECT_EQ(x, 50.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(AlignProgramOf().lastPoint, 60);
}

TEST_F(CalcScreenTest, PerpendicularFeet) {
    ASSERT_NO_FATAL_FAILURE(Generated());
    PutPoint(70, 50, 5);  // beside the straight: one foot
    PutPoint(71, -10, 0); // behind BP: none
    // Point 72 gets a name but no coordinates, for the second of the three refusals below.
    ASSERT_GE(JZaAppendNoName(72, u"NOXY"), 0);
    Calc([&](AlignCalcScreen& calc) {
        HWND page = ToPage(calc, 5);
        EXPECT_TRUE(Focused(item(page, IDC_ACALC_PASS_NO)));
        EXPECT_EQ(Run(page).text, u"通過点を指示してください。");
        enter_text(item(page, IDC_ACALC_PASS_NO), u"72");
        EXPECT_EQ(Run(page).text, u"通過点の座標が未登録です。");
        enter_text(item(page, IDC_ACALC_PASS_NO), u"71");
        const Box none = Run(page);
        EXPECT_EQ(none.text, u"垂点が計算できません。");
        EXPECT_EQ(none.caption, u"エラー");
        tap(item(page, IDC_ACALC_MODE));
        EXPECT_EQ(text_of(item(page, IDC_ACALC_MODE)), u"追加距離") << "no foot: the mode stays";
        enter_text(item(page, IDC_ACALC_PASS_NO), u"70");
        HWND entry = nullptr;
        // entry stays null unless a screen opens, so the check after the tap proves that the
        // button opened one.
        next_screen([&](HWND screen) { entry = screen; });
        tap(item(page, IDC_ACALC_PASS_XY));
        EXPECT_NE(entry, nullptr) << "通過点: the coordinate entry of point 70";
        tap(item(page, IDC_CALC_RUN));
        EXPECT_EQ(text_of(item(page, IDC_ACALC_FEET_COUNT)), u"垂点は、1点算出されました。");
        EXPECT_EQ(text_of(item(page, IDC_ACALC_FOOT_INDEX)), u"[1/1]");
        // Point 70 lies 5 m beside the straight at x = 50, so its foot is 50 m along the route.
        EXPECT_EQ(text_of(item(page, IDC_ACALC_FOOT_AT)), u"    50.0000 m");
        ExpectResult(calc, 50, 0);
        tap(item(page, IDC_ACALC_NEXT_FOOT));
        EXPECT_EQ(text_of(item(page, IDC_ACALC_FOOT_INDEX)), u"[1/1]") << "the one foot again";
        tap(item(page, IDC_ACALC_MODE));
        // The same foot in station form: 50 is 2 times 20 plus 10. The earlier tap on this button,
        // without a foot, had changed nothing, so this one switches to stations.
        EXPECT_EQ(text_of(item(page, IDC_ACALC_FOOT_AT)), u"  2+10.0000");
        save_screenshot("alignstake_calc_feet");
        // A failed 計算 leaves the foot shown.
        enter_text(item(page, IDC_ACALC_PASS_NO), u"71");
        EXPECT_EQ(Run(page).text, u"垂点が計算できません。");
        EXPECT_EQ(text_of(item(page, IDC_ACALC_FOOT_INDEX)), u"[1/1]");
        ExpectResult(calc, 50, 0);
    });
}

TEST_F(CalcScreenTest, AtMostOneHundredFeetShown) {
    // A route that circles point 80 in 120 chords: a foot on each.
    ASSERT_EQ(alignkit_fixture::WriteChordRingAlignment(7, 601, 1000, 1000, 50, 120), 0);
    // The layout has no widths, and its last member is the station count that the next two lines
    // expect.
    alignkit_fixture::StakeRouteLayout layout{8, u"RING", 7, 20, {}, 101, 3};
    ASSERT_EQ(alignkit_fixture::WriteStakeRoute(layout), 3);
    ASSERT_EQ(AlignLoadRoute(8), 3);
    AlignSetStation(1, 2);
    // The point is the centre of the ring, so its perpendicular meets each chord at the middle.
    // That gives 120 feet, more than the 100 the page keeps.
    PutPoint(80, 1000, 1000);
    Calc([&](AlignCalcScreen& calc) {
        HWND page = ToPage(calc, 5);
        enter_text(item(page, IDC_ACALC_PASS_NO), u"80");
        tap(item(page, IDC_CALC_RUN));
        EXPECT_EQ(text_of(item(page, IDC_ACALC_FEET_COUNT)), u"垂点は、100点算出されました。");
        auto* feet = dynamic_cast<FeetPage*>(calc.Page(5));
        ASSERT_NE(feet, nullptr);
        // The first foot is already shown, so 99 steps lead to the hundredth.
        for (int i = 0; i < 99; ++i)
            tap(item(page, IDC_ACALC_NEXT_FOOT));
        EXPECT_EQ(text_of(item(page, IDC_ACALC_FOOT_INDEX)), u"[100/100]");
        tap(item(page, IDC_ACALC_NEXT_FOOT));
        // Shown counts from 0 and the label from 1: index 99 reads [100/100], and the next step
        // wraps to 0.
        EXPECT_EQ(feet->Shown(), 0) << "after the last the first again";
    });
}

TEST_F(CalcScreenTest, AnAlignmentTheLibraryDoesNotKnow) {
    ASSERT_NO_FATAL_FAILURE(Loaded()); // route 5 names alignment 3, which is not stored
    Calc([&](AlignCalcScreen& calc) {
        HWND page = ToPage(calc, 3);
        enter_text(item(page, IDC_ACALC_ADD), u"20");
        // The page accepts the distance, so the failure comes from the calculation itself and is
        // reported in a box.
        const Box centre = Run(page);
        EXPECT_EQ(centre.text, u"中心点が計算できません。");
        EXPECT_EQ(centre.caption, u"エラー");
        page = ToPage(calc, 4);
        enter_text(item(page, IDC_ACALC_WIDTH), u"5");
        EXPECT_EQ(Run(page).text, u"幅杭点が計算できません。");
        // OK with no result keeps the calculator open.
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(item(calc.GetSafeHwnd(), IDOK));
        // Neither page has a result after its failure, so there is nothing to register.
        EXPECT_EQ(box.text, u"[計算]を行った後で登録してください。");
        EXPECT_TRUE(calc.ContinueModal());
    });
}

TEST_F(CalcScreenTest, TheSixPages) {
    ASSERT_NO_FATAL_FAILURE(Generated());
    Calc([&](AlignCalcScreen& calc) {
        // In page order, since the index of the loop picks both the page and its screenshot name.
        const char* const names[6] = {"cross", "shift", "mid", "centre_page", "width_page", "feet_page"};
        for (int i = 0; i < 6; ++i) {
            ToPage(calc, i);
            // Looks at the six pages each time, so a page left visible under the new one is caught
            // too. The comparison with 0 turns the BOOL into a bool that can be matched with k ==
            // i.
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(IsWindowVisible(calc.Page(k)->GetSafeHwnd()) != 0, k == i);
            save_screenshot(std::string("alignstake_calc_") + names[i]);
        }
        // Cancel inside a page closes the calculator without registering.
        SendMessage(calc.Page(5)->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        pump();
        // The cancel went to the page's window and not to the calculator's, so this holds only if
        // the page passes it on.
        EXPECT_FALSE(calc.ContinueModal());
    });
    // The page last shown is kept even when the calculator is cancelled.
    EXPECT_EQ(AlignScreenPage(), 5);
}

// The stake list and the calculator are shown maximised: they and the calculator's own pages are
// spread over the screen above the instrument status bar.
TEST(AlignScreensLayout, MaximisedScreensAndPagesUseTheScreen) {
    using namespace formkit::screen_test;
    // A null name gives the module of the running program, so the dialog templates have to be
    // linked into the test itself.
    HMODULE module = GetModuleHandle(nullptr);
    expect_spread_over_the_screen(module, IDD_ALIGN_LIST);
    expect_spread_over_the_screen(module, IDD_STAKE_CALC);
    // These pages are measured against the area reserved for them in the calculator's template and
    // not against the whole screen.
    for (UINT page : {IDD_ALIGN_CALC_CENTRE, IDD_ALIGN_CALC_WIDTH, IDD_ALIGN_CALC_FEET})
        expect_page_spread_over_its_area(module, IDD_STAKE_CALC, IDC_CALC_AREA, page);
}

} // namespace
} // namespace olza::align
