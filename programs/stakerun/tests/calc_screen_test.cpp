// The intersection calculator (137): the three computations, the pages' checks, registration
// into the coordinate list and the stake list (new, already listed, overwrite declined, the
// stake list full), and the page it reopens on.

#include "programs/stakerun/tests/screen_fixture.h"

#include "programs/stake-common/stake_calc.h"
#include "programs/stake-common/stake_calc_dialog.h"
#include "programs/stake-common/stake_screens_resource.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/full_screen_layout.h"
#include "platform/kernel/module.h"
#include "platform/user/commctrl/tab.h"

namespace olza::stakerun {
namespace {

TEST(StakeCalc, CrossShiftAndMidByHand) {
    StakePlanPoint p;
    // The first line runs along Y = 0 and the second along X = 5, so they meet at (5, 0). A return
    // other than 0 means there is no crossing.
    ASSERT_EQ(StakeCalcCross({0, 0}, {10, 0}, {5, -5}, {5, 5}, &p), 0);
    EXPECT_DOUBLE_EQ(p.x, 5);
    EXPECT_NEAR(p.y, 0, 1e-12);
    EXPECT_NE(StakeCalcCross({0, 0}, {10, 0}, {0, 1}, {10, 1}, &p), 0) << "parallel";
    EXPECT_NE(StakeCalcCross({0, 0}, {0, 0}, {0, 1}, {10, 1}, &p), 0) << "no length";
    struct Case {
        double along, across, x, y;
    };
    // A (0, 0) to B (10, 0): along runs north, across to the right (east).
    for (const Case& c : {Case{-1, 0, -1, 0}, Case{0, 0, 0, 0}, Case{2.5, 1, 2.5, 1}, Case{0, -3, 0, -3}}) {
        ASSERT_EQ(StakeCalcShift({0, 0}, {10, 0}, c.along, c.across, &p), 0);
        EXPECT_NEAR(p.x, c.x, 1e-12) << c.along << " " << c.across;
        EXPECT_NEAR(p.y, c.y, 1e-12) << c.along << " " << c.across;
    }
    // With A = B there is no direction to shift along, so the call is refused.
    EXPECT_NE(StakeCalcShift({3, 4}, {3, 4}, 1, 0, &p), 0);
    // The middle needs no direction, so equal points are valid input here and give the point
    // itself.
    p = StakeCalcMid({3, 4}, {3, 4});
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    p = StakeCalcMid({0, 0}, {10, -4});
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, -2);
}

// Widening char by char is enough, as std::to_string gives only ASCII characters.
std::u16string Digits(int n) {
    const std::string d = std::to_string(n);
    return std::u16string(d.begin(), d.end());
}

class CalcScreenTest : public StakeScreenTest {
protected:
    // Runs the calculator; script gets the calculator and its current page.
    int Run(std::function<void(StakeCalcDialog&, HWND page)> script) {
        StakeCalcDialog calc;
        // The script has to be in place before DoModal, which does not return until the calculator
        // closes. The page handed over is the one current when the script starts; a script that
        // changes tabs must fetch the new page itself.
        next_screen([&](HWND) { script(calc, calc.Page(calc.CurrentPage())->GetSafeHwnd()); });
        return static_cast<int>(calc.DoModal());
    }
    static void Points(HWND page, const std::vector<int>& numbers) {
        // The ids of the number fields lie two apart, so the fourth number goes to IDC_CALC_A_NO +
        // 6. The name fields are stepped through in the same way further down.
        for (size_t i = 0; i < numbers.size(); ++i)
            enter_text(item(page, IDC_CALC_A_NO + 2 * static_cast<int>(i)), Digits(numbers[i]));
    }
    static double StoredX(int number) {
        double x = 0, y = 0;
        JZaGetXY(JZaSearchNo(number), &x, &y);
        return x;
    }
};

TEST_F(CalcScreenTest, CrossingRegisteredAsANewStakeAndMadeCurrent) {
    WriteSetup(1.5, {3});
    const int rc = Run([&](StakeCalcDialog& calc, HWND page) {
        EXPECT_EQ(calc.CurrentPage(), 0);
        // 計算 before the points: the first missing point is named.
        Box box;
        // The answer is set up before the tap, because the message box comes up and is closed
        // inside it.
        answer_box(IDC_TMB_OK, &box);
        tap(item(page, IDC_CALC_RUN));
        EXPECT_EQ(box.text, u"Ａ点を入力してください。");
        EXPECT_EQ(box.caption, u"エラー");
        // Line 1–2 (Y = 0) crosses line 3–4 at X = 150.
        Points(page, {1, 2, 3, 4});
        tap(item(page, IDC_CALC_RUN));
        EXPECT_NE(text_of(item(page, IDC_CALC_RESULT)).find(u"X="), std::u16string::npos);
        save_screenshot("stakerun_calc_cross");
        enter_text(item(page, IDC_CALC_REG_NO), u"20");
        tap(item(calc.GetSafeHwnd(), IDOK));
    });
    EXPECT_EQ(rc, IDOK);
    // Point 3 is at (0, 50) and point 4 at X = 30, so X = 150 lies well beyond point 4: the lines
    // are extended and need not cross between their points.
    EXPECT_EQ(StoredX(20), 150.0);
    ASSERT_EQ(StakeListCount(), 2);
    // The index counts from 0: stake 3 is at 0, the new stake 20 at 1.
    EXPECT_EQ(StakeGetCurrent(), 1);
    StakeRecord r;
    StakeGetRecord(1, &r);
    EXPECT_EQ(r.pointNo, 20);
}

TEST_F(CalcScreenTest, ParallelLinesAndAListedNumberAndADeclinedOverwrite) {
    WriteSetup(1.5, {3, 4});
    PutPoint(11, 0, 10);
    PutPoint(12, 100, 10);
    Run([&](StakeCalcDialog&, HWND page) {
        Points(page, {1, 2, 11, 12});
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(item(page, IDC_CALC_RUN));
        EXPECT_EQ(box.text, u"交点が計算できません。");
    });
    // 4 is listed and has coordinates: declining the overwrite keeps the point and the screen.
    Run([&](StakeCalcDialog& calc, HWND page) {
        Points(page, {1, 2, 3, 4});
        tap(item(page, IDC_CALC_RUN));
        enter_text(item(page, IDC_CALC_REG_NO), u"4");
        Box box;
        // Cancelling is checked first, while point 4 still holds its old X of 30; the second tap
        // on the same open screen then accepts.
        answer_box(IDC_TMB_OC_CANCEL, &box);
        tap(item(calc.GetSafeHwnd(), IDOK));
        EXPECT_EQ(box.text, u"登録点には既に座標が存在します。上書きしてもよろしいですか？");
        EXPECT_TRUE(IsWindowVisible(calc.GetSafeHwnd())) << "the calculator stays";
        EXPECT_EQ(StoredX(4), 30.0) << "and the point as it was";
        // Accepted: written, made current, no second stake record.
        answer_box(IDC_TMB_OC_OK);
        tap(item(calc.GetSafeHwnd(), IDOK));
    });
    EXPECT_EQ(StoredX(4), 150.0);
    // Stake 4 was listed from the start at index 1, so the count stays at 2 and only the current
    // stake moves.
    EXPECT_EQ(StakeListCount(), 2);
    EXPECT_EQ(StakeGetCurrent(), 1);
}

// With the store's overwrite check on too, its own question comes after the calculator's: いいえ
// there keeps the point, and the calculator says it was not stored (not that the memory is full).
TEST_F(CalcScreenTest, TheStoresOverwriteQuestionDeclinedSaysThePointWasNotStored) {
    // Only 3 is listed, so a stake record wrongly added for point 4 would show as a count of 2.
    WriteSetup(1.5, {3});
    SetIntJkn(u"ZhyChk", 1);
    Run([&](StakeCalcDialog& calc, HWND page) {
        Points(page, {1, 2, 3, 4});
        tap(item(page, IDC_CALC_RUN));
        enter_text(item(page, IDC_CALC_REG_NO), u"4");
        // One tap on 登録 brings up all three in turn: the calculator's question, the store's
        // question and the closing message. Each answer is therefore set up beforehand, in that
        // order.
        answer_box(IDC_TMB_OC_OK);
        std::u16string question;
        answer_screen(IDCANCEL, &question);
        Box told;
        answer_box(IDC_TMB_OK, &told);
        tap(item(calc.GetSafeHwnd(), IDOK));
        // Only the first five characters are compared; the caption goes on with the point's number
        // and name.
        EXPECT_EQ(question.substr(0, 5), u"上書き確認");
        EXPECT_EQ(told.text, u"点番号 4 は登録しませんでした。登録済みの座標はそのままです。");
        EXPECT_TRUE(IsWindowVisible(calc.GetSafeHwnd())) << "the calculator stays";
    });
    SetIntJkn(u"ZhyChk", 0);
    EXPECT_EQ(StoredX(4), 30.0) << "the point as it was";
    EXPECT_EQ(StakeListCount(), 1) << "no stake record for it";
}

TEST_F(CalcScreenTest, AFullStakeListRefusesBeforeWritingAnything) {
    std::vector<int> stakes;
    // Fills the stake list exactly to its limit with numbers from 100 up, clear of the points used
    // for the lines and of 30.
    for (int n = 100; n < 100 + records::kStakeMaxPoints; ++n)
        stakes.push_back(n);
    WriteSetup(1.5, stakes);
    PutPoint(30, 0, 0, kNoZ, false); // a name without coordinates
    Run([&](StakeCalcDialog& calc, HWND page) {
        Points(page, {1, 2, 3, 4});
        tap(item(page, IDC_CALC_RUN));
        enter_text(item(page, IDC_CALC_REG_NO), u"30");
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(item(calc.GetSafeHwnd(), IDOK));
        EXPECT_EQ(box.text, u"最大測設点数登録されています。これ以上登録できません。");
        EXPECT_EQ(box.caption, u"制限エラー");
    });
    // JZaHasXY gives 0 when the point has coordinates, so a value other than 0 is the wanted
    // result here.
    EXPECT_NE(JZaHasXY(JZaSearchNo(30)), 0) << "no coordinates written";
    EXPECT_EQ(StakeListCount(), records::kStakeMaxPoints);
}

TEST_F(CalcScreenTest, ShiftAndMidPagesAndTheReopenedPage) {
    WriteSetup(1.5, {3});
    Run([&](StakeCalcDialog& calc, HWND) {
        // 移動点: along −1.000 from 1 away from 2.
        SendMessage(item(calc.GetSafeHwnd(), IDC_CALC_TAB), TCM_SETCURSEL, 1, 0);
        // TCM_SETCURSEL moves the tab without sending TCN_SELCHANGE, so the notification that
        // makes the calculator change its page is sent by hand. The same structure serves for the
        // next tab.
        NMHDR n{item(calc.GetSafeHwnd(), IDC_CALC_TAB), IDC_CALC_TAB, TCN_SELCHANGE};
        SendMessage(calc.GetSafeHwnd(), WM_NOTIFY, IDC_CALC_TAB, reinterpret_cast<LPARAM>(&n));
        EXPECT_EQ(calc.CurrentPage(), 1);
        HWND page = calc.Page(1)->GetSafeHwnd();
        Points(page, {1, 2});
        enter_text(item(page, IDC_CALC_ALONG), u"-1");
        tap(item(page, IDC_CALC_RUN));
        save_screenshot("stakerun_calc_shift");
        double x = 0, y = 0;
        // A failing ASSERT leaves only this script, not the whole test; the second run below still
        // takes place.
        ASSERT_EQ(calc.Page(1)->Result(&x, &y), 0);
        EXPECT_EQ(x, -1.0);
        EXPECT_EQ(y, 0.0);
        // 中間点 of A = B is A.
        SendMessage(item(calc.GetSafeHwnd(), IDC_CALC_TAB), TCM_SETCURSEL, 2, 0);
        SendMessage(calc.GetSafeHwnd(), WM_NOTIFY, IDC_CALC_TAB, reinterpret_cast<LPARAM>(&n));
        page = calc.Page(2)->GetSafeHwnd();
        // Point 3 is used for both ends, so the middle must be its own position, (0, 50).
        Points(page, {3, 3});
        tap(item(page, IDC_CALC_RUN));
        save_screenshot("stakerun_calc_mid");
        ASSERT_EQ(calc.Page(2)->Result(&x, &y), 0);
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 50.0);
        // 登録 without a number.
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(item(calc.GetSafeHwnd(), IDOK));
        EXPECT_EQ(box.text, u"登録座標を入力してください。");
    });
    // This is a new dialog object, so the last page has to be remembered outside the one that
    // closed.
    Run([&](StakeCalcDialog& calc, HWND) { EXPECT_EQ(calc.CurrentPage(), 2) << "reopens on its last page"; });
}

TEST_F(CalcScreenTest, PointButtonsOpenTheCoordinateEntry) {
    WriteSetup(1.5, {3});
    Run([&](StakeCalcDialog&, HWND page) {
        Box box;
        answer_box(IDC_TMB_OK, &box);
        tap(item(page, IDC_CALC_B_XY));
        // Point A is empty too, yet B is named: the button checks only its own point.
        EXPECT_EQ(box.text, u"Ｂ点を入力してください。");
        EXPECT_EQ(box.caption, u"確認");
        Points(page, {1, 2});
        HWND entry = nullptr;
        // The handle is only compared with null afterwards, because the entry screen may be gone
        // once the tap returns.
        next_screen([&](HWND screen) { entry = screen; });
        tap(item(page, IDC_CALC_B_XY));
        EXPECT_NE(entry, nullptr) << "the coordinate entry of point 2";
    });
}

TEST_F(CalcScreenTest, NameInputRegistersANewPointByName) {
    WriteSetup(1.5, {3});
    SetIntJkn(u"InpHoho", 1);
    // Taken before the run, so that a rise of exactly one also shows that P1 to P4 were found as
    // stored points and not added again.
    const int before = JZaGetCnt();
    const int rc = Run([&](StakeCalcDialog& calc, HWND page) {
        // Points are named here: P1 to P4.
        for (int i = 0; i < 4; ++i)
            enter_text(item(page, IDC_CALC_A_NAME + 2 * i), u"P" + Digits(i + 1));
        tap(item(page, IDC_CALC_RUN));
        enter_text(item(page, IDC_CALC_REG_NAME), u"KOTEN");
        tap(item(calc.GetSafeHwnd(), IDOK));
    });
    EXPECT_EQ(rc, IDOK);
    EXPECT_EQ(JZaGetCnt(), before + 1) << "a new point, numbered by the list";
    ASSERT_EQ(StakeListCount(), 2);
    StakeRecord r;
    // The list chose the new number, so it is read back from the stake record and not assumed.
    StakeGetRecord(1, &r);
    EXPECT_EQ(StakeGetCurrent(), 1);
    // rfind from position 0 is a starts-with test, so anything after the name, such as padding,
    // does not matter.
    EXPECT_EQ(StakePointNameText(r.pointNo).rfind(u"KOTEN", 0), 0u);
    EXPECT_EQ(StoredX(r.pointNo), 150.0);
}

// The calculator is shown maximised: it and its three pages are spread over the screen above the
// instrument status bar.
TEST(StakeCalcLayout, TheCalculatorAndItsPagesUseTheScreen) {
    using namespace formkit::screen_test;
    // A null name gives the running test program itself, so the dialog templates are read from its
    // own resources.
    HMODULE module = GetModuleHandle(nullptr);
    expect_spread_over_the_screen(module, IDD_STAKE_CALC);
    for (UINT page : {IDD_STAKE_CALC_CROSS, IDD_STAKE_CALC_SHIFT, IDD_STAKE_CALC_MID})
        expect_page_spread_over_its_area(module, IDD_STAKE_CALC, IDC_CALC_AREA, page);
}

} // namespace
} // namespace olza::stakerun
