// The selection (131) with its pages, the shown point's values, the start checks in their order,
// the figure (133) with its picks, the live-video overlay, and the stake point information (142).

#include "programs/stakerun/info_dialog.h"
#include "programs/stakerun/select_screen.h"
#include "programs/stakerun/stake_overlay.h"
#include "programs/stakerun/tests/screen_fixture.h"

#include "programs/stake-common/stake_settings.h"
#include "programs/stake-common/stake_turn_dialog.h"

#include "libs/pointstore/tests/records_per_number.h"
#include "outside/resultwin/resultwin.h"
#include "outside/resultwin/tests/figure_pixels.h"

#include "platform/kernel/time.h"

#include <cmath>
#include <map>
#include <set>

namespace olza::stakerun {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The red pixels a control shows (text is smoothed: red well above green and blue).
int RedPixels(HWND control) {
    // Any pending paint is carried out first, because GetPixel reads what already stands on the
    // surface and not what a queued WM_PAINT would still draw.
    UpdateWindow(control);
    RECT r{};
    GetClientRect(control, &r);
    HDC dc = GetDC(control);
    int n = 0;
    // The limits are strict: a pixel of (151, 99, 99) counts, one of (150, 0, 0) doesn't. The
    // callers ask only for more than zero, so the exact number may change with font smoothing.
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            if (const COLORREF c = GetPixel(dc, x, y); c != CLR_INVALID)
                n += GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100 ? 1 : 0;
    ReleaseDC(control, dc);
    return n;
}

// How many colours a control shows.
size_t ColoursShown(HWND control) {
    UpdateWindow(control);
    RECT r{};
    GetClientRect(control, &r);
    HDC dc = GetDC(control);
    // A set keeps one entry per value, so the result doesn't depend on the control's size. A
    // position outside the clipping region reads as CLR_INVALID and is then one value more.
    std::set<COLORREF> seen;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            seen.insert(GetPixel(dc, x, y));
    ReleaseDC(control, dc);
    return seen.size();
}

class SelectScreenTest : public StakeScreenTest {
protected:
    // Goes through the program's own screen switch, so the set-up and the instrument's status have
    // to be in place before the call. Program().screen keeps the ownership; the cast gives null if
    // another kind of screen is there.
    SelectScreen* Open() {
        StakeSwitchScreen(IDD_STAKE_SELECT);
        pump();
        return dynamic_cast<SelectScreen*>(Program().screen.get());
    }
    static std::vector<std::u16string> Sides(HWND s) {
        std::vector<std::u16string> out;
        // Relies on the six ids being consecutive in the resource header. A key without a function
        // on the current page gives an empty string, so the position in the result is always the
        // key's position.
        for (int id = IDC_SEL_SIDE1; id <= IDC_SEL_SIDE6; ++id)
            out.push_back(text_of(item(s, id)));
        return out;
    }
    // To be called before Open() or StakeBuildOverlay(), which work from the status they find. The
    // overlay test takes the camera away again by setting status3 to 0 while status0 stays 1.
    void Camera() {
        instrument->Set("status0", 1);
        instrument->Set("status3", 8);
    }
};

TEST_F(SelectScreenTest, PagesWithAndWithoutCamera) {
    WriteSetup(1.5, {3, 4});
    HWND s = Open()->GetSafeHwnd();
    EXPECT_EQ(Sides(s), (std::vector<std::u16string>{u"P2→", u"終了", u"リスト", u"確認図", u"", u""}));
    save_screenshot("stakerun_select_p1");
    tap(item(s, IDC_SEL_SIDE1));
    EXPECT_EQ(Sides(s), (std::vector<std::u16string>{u"P1→", u"<前へ", u"", u"交点", u"前点", u"次点"}));
    save_screenshot("stakerun_select_p2");
    // Closing first makes the next Open() start again on page one, now with the camera's status.
    // Only the last two keys of page one differ; page two is the same either way.
    StakeCloseScreen();
    Camera();
    s = Open()->GetSafeHwnd();
    EXPECT_EQ(Sides(s),
              (std::vector<std::u16string>{u"P2→", u"終了", u"リスト", u"確認図", u"VIDEO", u"旋回"}));
    save_screenshot("stakerun_select_p1_camera");
    tap(item(s, IDC_SEL_SIDE1));
    EXPECT_EQ(Sides(s), (std::vector<std::u16string>{u"P1→", u"<前へ", u"", u"交点", u"前点", u"次点"}));
    save_screenshot("stakerun_select_p2_camera");
}

TEST_F(SelectScreenTest, ShownPointValuesAndNeighbours) {
    WriteSetup(1.5, {3, 4, 5});
    StakeRecord staked;
    staked.pointNo = 4;
    staked.done = 1;
    // Index 1 replaces the second entry, point 4, by one marked done; an index of -1 would append.
    // It is done before Open(), so the screen meets the list in this state.
    StakeSetRecord(1, &staked);
    SelectScreen* screen = Open();
    HWND s = screen->GetSafeHwnd();
    // 3 is east of the station, 50 m, 2 m above it.
    EXPECT_EQ(text_of(item(s, IDC_SEL_NO)), u"3");
    // The angle runs clockwise from the backsight in degrees, with x north and y east: from (0, 0)
    // to (0, 50) it is 90. The height is 12 - 10 = 2, from ground to ground, so the instrument
    // height of 1.5 does not enter.
    EXPECT_EQ(text_of(item(s, IDC_SEL_ANGLE)), u"90.0000");
    EXPECT_EQ(text_of(item(s, IDC_SEL_DISTANCE)), u"  50.000");
    EXPECT_EQ(text_of(item(s, IDC_SEL_HEIGHT)), u"   2.000");
    EXPECT_EQ(text_of(item(s, IDC_SEL_DONE)), u"");
    // Page two has to be up first: without a camera, keys 5 and 6 are blank on page one and become
    // 前点 and 次点 only here.
    tap(item(s, IDC_SEL_SIDE1));
    tap(item(s, IDC_SEL_SIDE6)); // 次点 skips the staked 4
    EXPECT_EQ(text_of(item(s, IDC_SEL_NO)), u"5");
    tap(item(s, IDC_SEL_SIDE6)); // the last: nothing
    EXPECT_EQ(text_of(item(s, IDC_SEL_NO)), u"5");
    // The way back passes over the done point as well, from index 2 straight to index 0.
    tap(item(s, IDC_SEL_SIDE5));
    EXPECT_EQ(text_of(item(s, IDC_SEL_NO)), u"3");
    // Choosing by index does not skip done points, so this is how the test gets point 4 shown with
    // its mark.
    screen->StakeSelectIndex(1);
    EXPECT_EQ(text_of(item(s, IDC_SEL_DONE)), u"測設済");
    // The drop list holds the points not staked.
    CComboBox* drop = static_cast<CComboBox*>(screen->GetDlgItem(IDC_SEL_DROP_LIST));
    // Three stakes less the done 4 leaves two. In the item text the number is right-aligned in
    // five columns and the name is filled up with blanks, which belong to the comparison.
    ASSERT_EQ(drop->GetCount(), 2);
    CString first;
    drop->GetLBText(0, first);
    EXPECT_EQ(std::u16string(first.GetString()), u"    3:P3              ");
}

// ▼ drops the list of the points not staked with the shown one selected; a tap on another
// item shows that point with its values.
TEST_F(SelectScreenTest, DropListTappedShowsTheChosenPoint) {
    WriteSetup(1.5, {3, 4, 5});
    HWND s = Open()->GetSafeHwnd();
    HWND drop = item(s, IDC_SEL_DROP_LIST);
    tap(item(s, IDC_SEL_DROP));
    // An assertion that ends the test, since the tap further down is aimed by coordinates and
    // means nothing unless the list is open.
    ASSERT_TRUE(SendMessage(drop, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(drop, CB_GETCURSEL, 0, 0), 0) << "the shown point's item";
    save_screenshot("stakerun_select_drop_list");
    RECT r{};
    GetWindowRect(drop, &r);
    const int row = static_cast<int>(SendMessage(drop, CB_GETITEMHEIGHT, 0, 0));
    // Aims at the middle of the third row of the list below the closed box, with 1 pixel for its
    // border. With a row height of 20 that is 1 + 40 + 10 = 51 pixels below the box. Nothing is
    // staked yet, so the rows are 3, 4 and 5.
    testkit::tap_at(r.left + 20, r.bottom + 1 + 2 * row + row / 2);
    EXPECT_FALSE(SendMessage(drop, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(text_of(item(s, IDC_SEL_NO)), u"5");
    // Point 5 lies south of the station, at 180 degrees, so its angle can be neither blank nor the
    // 90 of point 3.
    EXPECT_NE(text_of(item(s, IDC_SEL_ANGLE)), u"");
    EXPECT_NE(text_of(item(s, IDC_SEL_ANGLE)), u"90.0000") << "point 3's values no longer";
    EXPECT_EQ(StakeStateOf().list[static_cast<size_t>(StakeGetCurrent())].pointNo, 3) << "shown, not started";
}

TEST_F(SelectScreenTest, StartChecksAskRangeBeforeBacksightDistance) {
    // The radius of 120 and the backsight at 100 m are both less than the 150 m to point 6, so one
    // start has to raise both questions.
    WriteSetup(1.5, {3}, 120.0);
    HWND s = Open()->GetSafeHwnd();
    enter_text(item(s, IDC_SEL_NO), u"6"); // 150 m: outside the range and beyond the backsight
    Box range, farther;
    // Both answers are queued before the tap because the boxes open while the start is running.
    // They are used in order, so whichever question comes first lands in range; that is what
    // proves the order of the checks.
    answer_box(IDC_TMB_OC_OK, &range);
    answer_box(IDC_TMB_OC_OK, &farther);
    tap(item(s, IDC_SEL_START));
    EXPECT_EQ(range.text, u"測設範囲外のデータです。測設を開始しますか？");
    EXPECT_EQ(farther.text, u"後視距離より長いデータです。測設を開始しますか？");
    EXPECT_EQ(farther.caption, u"警告");
    // Appended, current and stored; the target height stored as "Fs".
    EXPECT_EQ(StakeListCount(), 2);
    EXPECT_EQ(StakeGetCurrent(), 1);
    // No target height was entered, so the text stored for it is a zero with three decimals.
    WCHAR fs[32] = {};
    ASSERT_EQ(GetAppJkn(99999, u"Fs", fs), 0);
    EXPECT_EQ(std::u16string(fs), u"0.000");
    // Loading the record again replaces the state in memory, so the checks after it show that the
    // appended stake was written to the store and not just added to the list.
    StakeLoadWork(112, u"測設", StakeStateOf().entry.number);
    ASSERT_EQ(StakeListCount(), 2);
    EXPECT_EQ(StakeStateOf().list[1].pointNo, 6);
}

// A stored point typed as the stake and the stakeout started with the focus still in the number
// field (the start reads the number before the field is left): the point keeps its one record.
TEST_F(SelectScreenTest, AStoredPointTypedAndStartedAtOnceKeepsItsOneRecord) {
    WriteSetup(1.5, {3});
    HWND s = Open()->GetSafeHwnd();
    formkit::screen_test::type_into(item(s, IDC_SEL_NO), u"4");
    Box unexpected;
    // No box is expected. If one comes, this answer closes it and keeps its text, so the test
    // fails with the message instead of waiting on a modal box.
    answer_box(IDC_TMB_OK, &unexpected);
    // The click is sent as a command because a real tap would move the focus to the button, and
    // the number field would be left before the start runs.
    SendMessage(s, WM_COMMAND, MAKEWPARAM(IDC_SEL_START, BN_CLICKED),
                reinterpret_cast<LPARAM>(item(s, IDC_SEL_START)));
    pump();
    // An answer that no box has used stays queued and would otherwise be given to a later one.
    testkit::forget_pending_answers();
    EXPECT_EQ(unexpected.text, u"");
    ASSERT_NE(dynamic_cast<stake::StakeTurnDialog*>(Program().screen.get()), nullptr)
        << "the stakeout did not start";
    EXPECT_EQ(StakeStateOf().list[static_cast<size_t>(StakeGetCurrent())].pointNo, 4);
    EXPECT_EQ(JZaGetCnt(), 8);
    // The total alone could hide a duplicate of one number and a loss of another; the map shows
    // that each of the fixture's eight numbers has exactly one record.
    EXPECT_EQ(pointstore::test::records_per_number(),
              (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}));
}

TEST_F(SelectScreenTest, StartChecksRefuse) {
    WriteSetup(1.5, {3});
    HWND s = Open()->GetSafeHwnd();
    const struct {
        const char16_t* number;
        const char16_t* text;
        int answer;
    } cases[] = {
        {u"1", u"器械点と同一点です。", IDC_TMB_OK},
        {u"8", u"測設点座標が未登録です。", IDC_TMB_OK},
        {u"7", u"３次元座標ではありません。測設を開始しますか？", IDC_TMB_OC_CANCEL},
    };
    for (const auto& c : cases) {
        enter_text(item(s, IDC_SEL_NO), c.number);
        Box box;
        answer_box(c.answer, &box);
        tap(item(s, IDC_SEL_START));
        EXPECT_EQ(box.text, c.text);
    }
    // A start that is refused or cancelled must not append the typed point, unlike the confirmed
    // start of point 6 in the range test.
    EXPECT_EQ(StakeListCount(), 1);
}

TEST_F(SelectScreenTest, OverlayHasTheStakesAtTheirGroundValues) {
    Camera();
    WriteSetup(1.5, {3, 5});
    StakeBuildOverlay();
    const std::vector<OverlaySeen> o = instrument->Overlay();
    // The backsight comes first, then the stakes in list order. A stake's id is its index in the
    // list and not its point number: 3 has id 0 and 5 has id 1.
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[0].kind, 0);
    EXPECT_EQ(o[0].label, u"2");
    EXPECT_EQ(o[1].kind, 1);
    EXPECT_EQ(o[1].id, 0);
    // Angles are in radians from the backsight: π/2 for 3 in the east, π for 5 in the south.
    // Although 3 lies 2 m above the station, va stays level at π/2 and dist is the plan distance;
    // the slope would give about 50.04.
    EXPECT_NEAR(o[1].ha, kPi / 2, 1e-9);
    EXPECT_NEAR(o[1].dist, 50.0, 1e-9);
    EXPECT_NEAR(o[1].va, kPi / 2, 1e-12);
    EXPECT_EQ(o[2].id, 1);
    EXPECT_NEAR(o[2].ha, kPi, 1e-9);
    // The second argument chooses between number and name: with false point 2 appears as 2, with
    // true point 3 appears as P3. A first argument of 9 gives no label at all.
    EXPECT_EQ(StakeOverlayLabel(3, false, 2), u"後視点:2");
    EXPECT_EQ(StakeOverlayLabel(6, true, 3), u"測設点:P3");
    EXPECT_EQ(StakeOverlayLabel(9, true, 3), u"");
    // Without a camera the overlay stays empty.
    instrument->Set("status3", 0);
    // The rebuild also has to clear the three entries left from the first one.
    StakeBuildOverlay();
    EXPECT_TRUE(instrument->Overlay().empty());
}

// Points passed on by number or, with names the input mode, by name: the snapshot naming of a
// started stakeout and the labels of the live-video overlay.
TEST_F(SelectScreenTest, StakeNamedByNumberOrByNameAsTheInputModeSays) {
    const struct {
        int inpHoho;
        const char* naming;
        const char16_t* label;
    } cases[] = {{0, "SetAppNoNm 3 ", u"3"}, {1, "SetAppNoNm 0 P3", u"P3"}};
    for (const auto& c : cases) {
        // The mode is set before Open(), because opening the screen already builds the overlay
        // with its labels; this test never calls StakeBuildOverlay() itself.
        SetIntJkn(u"InpHoho", c.inpHoho);
        Camera();
        WriteSetup(1.5, {3});
        HWND s = Open()->GetSafeHwnd();
        const std::vector<OverlaySeen> o = instrument->Overlay();
        ASSERT_EQ(o.size(), 2u) << c.inpHoho;
        EXPECT_EQ(o[1].label, c.label) << c.inpHoho;
        enter_text(item(s, IDC_SEL_NO), u"3");
        tap(item(s, IDC_SEL_START));
        ASSERT_NE(dynamic_cast<stake::StakeTurnDialog*>(Program().screen.get()), nullptr) << c.inpHoho;
        const std::vector<std::string> naming = instrument->Calls("SetAppNoNm");
        ASSERT_FALSE(naming.empty()) << c.inpHoho;
        // The instrument lives through both passes and keeps its calls, so only the last one
        // belongs to this case. By number the name is left empty, hence the trailing blank; by
        // name the number is 0.
        EXPECT_EQ(naming.back(), c.naming) << c.inpHoho;
    }
}

TEST_F(SelectScreenTest, FigurePicksOnStationAndBacksightDoNothingAndAStakeAsksToStart) {
    WriteSetup(1.5, {3, 5});
    StakeRecord staked;
    staked.pointNo = 5;
    staked.done = 1;
    StakeSetRecord(1, &staked);
    SelectScreen* screen = Open();
    tap(item(screen->GetSafeHwnd(), IDC_SEL_SIDE4));
    pump();
    ASSERT_NE(screen->Figure(), nullptr);
    HWND figure = screen->Figure()->GetSafeHwnd();
    EXPECT_EQ(text_of(figure), u"確認図");
    save_screenshot("stakerun_figure");
    double x = 0, y = 0;
    // The figure knows its points by pick ids: 0 for the station, -1 for the backsight and the
    // point number for a stake. The overlay uses list indexes instead, so the two kinds of id must
    // not be mixed.
    EXPECT_EQ(KakWin_GetPntCrd(0, &x, &y), 0);
    EXPECT_EQ(KakWin_GetPntCrd(-1, &x, &y), 0);
    EXPECT_EQ(x, 100.0);
    EXPECT_EQ(KakWin_GetPntCrd(5, &x, &y), 0);
    EXPECT_EQ(x, -60.0);
    int opened = 0;
    // Set for both picks and, as neither opens anything, never used. It has to be dropped
    // afterwards, or it would take the dialog that the pick on 5 opens.
    testkit::on_next_modal([&](HWND) { ++opened; });
    for (LPARAM id : {0, -1}) {
        SendMessage(figure, WM_COMMAND, IDC_FIG_PICK, id);
        pump();
    }
    EXPECT_EQ(opened, 0);
    testkit::forget_pending_answers();
    // A pick on 5: the information in figure mode, then 測設開始 runs the start checks.
    std::u16string info;
    next_screen([&](HWND d) {
        info = text_of(item(d, IDC_INFO_TEXT));
        EXPECT_TRUE(IsWindowVisible(item(d, IDC_INFO_STAMP)));
        EXPECT_GT(RedPixels(item(d, IDC_INFO_STAMP)), 0) << "the 済 stamp is red";
        // The type of a static control is a number in the low bits of its style, not a flag of its
        // own, so it is masked out and compared as a whole.
        EXPECT_EQ(GetWindowLong(item(d, IDC_INFO_STAMP), GWL_STYLE) & SS_TYPEMASK, SS_ICON)
            << "the stamp's icon";
        // The information icon is drawn beside the text, clear of every other control.
        HWND icon = item(d, IDC_INFO_ICON);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(IsWindowVisible(icon));
        // Plain text without smoothing or an empty frame would show two colours, background and
        // ink; more than two means that a picture was drawn.
        EXPECT_GT(ColoursShown(icon), 2u);
        RECT at{}, other{};
        GetWindowRect(icon, &at);
        for (int id : {IDC_INFO_LIST, IDC_INFO_STAMP, IDC_INFO_TEXT, IDOK, IDC_INFO_TURN}) {
            GetWindowRect(item(d, id), &other);
            // Two rectangles are apart if one ends before the other begins in at least one
            // direction. The right and bottom edges are exclusive, so controls that just touch
            // pass.
            const bool apart = at.right <= other.left || other.right <= at.left || at.bottom <= other.top ||
                               other.bottom <= at.top;
            EXPECT_TRUE(apart) << id;
        }
        save_screenshot("stakerun_info_figure");
        tap(item(d, IDOK));
    });
    SendMessage(figure, WM_COMMAND, IDC_FIG_PICK, 5);
    pump();
    EXPECT_NE(info.find(u"Ｘ座標　　:　     -60.000"), std::u16string::npos);
    EXPECT_NE(info.find(u"比高"), std::u16string::npos);
    // Index 1 is point 5, already marked done: picking it in the figure can start it again, while
    // 次点 would pass over it.
    EXPECT_EQ(StakeGetCurrent(), 1);
    EXPECT_EQ(screen->Figure(), nullptr) << "closed by the start";
    EXPECT_NE(dynamic_cast<stake::StakeTurnDialog*>(Program().screen.get()), nullptr) << "on to the turning";
}

TEST_F(SelectScreenTest, FigureTurnsToTheLineOfSightOnlyWithAnInstrument) {
    WriteSetup(1.5, {3}); // 3 is east of the station, the backsight north
    constexpr COLORREF kStation = RGB(0, 0, 255), kStake = RGB(160, 0, 160);
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected, sighting east" : "no instrument");
        instrument->Set("status0", connected ? 1 : 0);
        // The value is in seconds of arc, 90 × 3600 = 324000. It is set in both passes, so the
        // first one also shows that the angle is ignored while status0 is 0.
        instrument->Set("angle1", 324000); // 90° from the backsight
        SelectScreen* screen = Open();
        tap(item(screen->GetSafeHwnd(), IDC_SEL_SIDE4));
        pump();
        save_screenshot(connected ? "stakerun_figure_turned" : "stakerun_figure_north");
        // The legend's symbols stand left of x = 16.
        const auto station = resultwin::testing::FigurePixelCentre(kStation, 16);
        const auto stake = resultwin::testing::FigurePixelCentre(kStake, 16);
        ASSERT_TRUE(station && stake);
        if (connected) {
            EXPECT_NEAR(stake->x, station->x, 2) << "east is up";
            // Screen y grows downwards, so a stake straight up from the station has the smaller y.
            // The 10 pixels make sure that the two symbols are really apart and not just unevenly
            // drawn.
            EXPECT_LT(stake->y, station->y - 10);
        } else {
            EXPECT_NEAR(stake->y, station->y, 3) << "north is up";
            EXPECT_GT(stake->x, station->x + 10);
        }
        StakeCloseScreen();
        pump();
    }
}

TEST_F(SelectScreenTest, IntersectionFromPageTwoShowsTheRegisteredStake) {
    WriteSetup(1.5, {3});
    SelectScreen* screen = Open();
    HWND s = screen->GetSafeHwnd();
    tap(item(s, IDC_SEL_SIDE1));
    next_screen([&](HWND calc) {
        HWND page = nullptr;
        // The calculation screen holds its pages as child windows. The one in use is the visible
        // child with a run key, and its fields are looked up there, while IDOK belongs to the
        // outer window.
        for (HWND c = GetWindow(calc, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
            if (IsWindowVisible(c) && GetDlgItem(c, IDC_CALC_RUN) != nullptr)
                page = c;
        ASSERT_NE(page, nullptr);
        // The midpoint of 1 at (0, 0) and 3 at (0, 50) is (0, 25); it is registered under the
        // unused number 21.
        enter_text(item(page, IDC_CALC_A_NO), u"1");
        enter_text(item(page, IDC_CALC_B_NO), u"3");
        tap(item(page, IDC_CALC_RUN));
        enter_text(item(page, IDC_CALC_REG_NO), u"21");
        tap(item(calc, IDOK));
    });
    // The page is remembered before the key is tapped, since the screen takes it up when it opens.
    StakeSaveScreenPage(2); // the midpoint page
    tap(item(s, IDC_SEL_SIDE4));
    pump();
    EXPECT_EQ(text_of(item(s, IDC_SEL_NO)), u"21");
    // The registered point is appended behind 3 and becomes the current stake at once, unlike a
    // point chosen from the drop list, which is only shown.
    EXPECT_EQ(StakeGetCurrent(), 1);
    // The instrument's keys are taken away once and given back once; a missing last call would
    // leave them dead after the calculation.
    EXPECT_EQ(instrument->Calls("KeybdEnable"), (std::vector<std::string>{"KeybdEnable 0", "KeybdEnable 1"}));
}

TEST_F(SelectScreenTest, VideoPicksListBacksightAndStakes) {
    Camera();
    WriteSetup(1.5, {3, 5});
    SelectScreen* screen = Open();
    // Overlay: backsight, 3, 5; picked: 5, the backsight, 3.
    instrument->Pick({2, 0, 1});
    std::vector<std::u16string> entries;
    bool startWithBacksight = true;
    std::u16string backsightText;
    next_screen([&](HWND d) {
        HWND list = item(d, IDC_INFO_LIST);
        const int n = static_cast<int>(SendMessage(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            WCHAR text[64] = {};
            SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        SendMessage(list, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL changes the selection without telling the parent, so the notification is
        // sent by hand; without it the dialog would go on showing point 5.
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_INFO_LIST, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        // The backsight can be looked at but not staked out, so the start key must be off while it
        // is selected.
        startWithBacksight = IsWindowEnabled(item(d, IDOK)) != FALSE;
        backsightText = text_of(item(d, IDC_INFO_TEXT));
        save_screenshot("stakerun_info_video");
        tap(item(d, IDCANCEL));
    });
    SendMessage(screen->GetSafeHwnd(), WM_USER + 100, 80, 0);
    pump();
    EXPECT_EQ(entries, (std::vector<std::u16string>{u"    5:P5              ", u"    2:P2              ",
                                                    u"    3:P3              "}));
    EXPECT_FALSE(startWithBacksight);
    // rfind with position 0 can match only at the very beginning, so this tests for a prefix.
    EXPECT_EQ(backsightText.rfind(u"[後視点情報]\n", 0), 0u);
    EXPECT_NE(backsightText.find(u"Ｚ座標"), std::u16string::npos);
}

// 旋回 of the information: to a picked stake point's target angles, to the backsight's direction
// (0, the vertical unchanged), with the instrument's keys given back for the turn only; from the
// figure without an instrument there is nothing to turn.
TEST_F(SelectScreenTest, InformationTurnsToThePickedPoint) {
    Camera();
    WriteSetup(1.5, {3, 5});
    SelectScreen* screen = Open();
    instrument->Pick({2, 0});
    std::vector<std::string> turns, keys;
    next_screen([&](HWND d) {
        // Opening the screens may already have switched the keys, so the calls up to here are
        // counted and cut off below.
        const size_t keysBefore = instrument->Calls("KeybdEnable").size();
        tap(item(d, IDC_INFO_TURN)); // 5, south of the station
        HWND list = item(d, IDC_INFO_LIST);
        SendMessage(list, CB_SETCURSEL, 1, 0);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_INFO_LIST, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        tap(item(d, IDC_INFO_TURN)); // the backsight
        // Both lists are read before the dialog is cancelled, so whatever closing does to the keys
        // stays out of them.
        turns = instrument->Calls("RotateAngle");
        const std::vector<std::string> all = instrument->Calls("KeybdEnable");
        keys.assign(all.begin() + static_cast<std::ptrdiff_t>(keysBefore), all.end());
        tap(item(d, IDCANCEL));
    });
    SendMessage(screen->GetSafeHwnd(), WM_USER + 100, 80, 0);
    pump();
    ASSERT_EQ(turns.size(), 2u);
    // South is 180 × 3600 = 648000 seconds of arc. The second value is the zenith angle, and -1 in
    // its place leaves the vertical as it is.
    EXPECT_EQ(turns[0].rfind("RotateAngle 648000 ", 0), 0u) << turns[0];
    EXPECT_NE(turns[0], "RotateAngle 648000 -1") << "3D: the zenith angle too";
    EXPECT_EQ(turns[1], "RotateAngle 0 -1");
    // One pair for each turn: the keys are given back before it and taken away again after it.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"KeybdEnable 1", "KeybdEnable 0", "KeybdEnable 1", "KeybdEnable 0"}));

    instrument->Set("status0", 0);
    tap(item(screen->GetSafeHwnd(), IDC_SEL_SIDE4)); // 確認図
    pump();
    ASSERT_NE(screen->Figure(), nullptr);
    bool turnable = true;
    next_screen([&](HWND d) { turnable = IsWindowEnabled(item(d, IDC_INFO_TURN)) != FALSE; });
    // Here the id is point number 3; in the live video the same stake is overlay entry 1.
    SendMessage(screen->Figure()->GetSafeHwnd(), WM_COMMAND, IDC_FIG_PICK, 3);
    pump();
    EXPECT_FALSE(turnable) << "no instrument: 旋回 is off";
}

TEST_F(SelectScreenTest, InformationIn2DHasNeitherZNorHeight) {
    // Points 1 and 3 both have a Z in the store. The missing instrument height alone makes the
    // set-up 2D and drops the two height lines, while angle and distance stay.
    WriteSetup(kNoZ, {3});
    const std::u16string text = StakerunObjDialog::InfoText(0);
    EXPECT_NE(text.find(u"水平角　　:　"), std::u16string::npos);
    EXPECT_NE(text.find(u"水平距離　:　  50.000m"), std::u16string::npos);
    EXPECT_EQ(text.find(u"Ｚ座標"), std::u16string::npos);
    EXPECT_EQ(text.find(u"比高"), std::u16string::npos);
    EXPECT_EQ(StakerunObjDialog::InfoText(1).find(u"Ｚ座標"), std::u16string::npos);
}

TEST_F(SelectScreenTest, EndStampsTheEndTimeOnce) {
    WriteSetup(1.5, {3});
    HWND s = Open()->GetSafeHwnd();
    tap(item(s, IDC_SEL_SIDE2));
    EXPECT_TRUE(Ended());
    // The record is read again from the store, so the end time checked below is the written one
    // and not just a value in memory.
    StakeLoadWork(112, u"測設", StakeStateOf().entry.number);
    const StakeSetupRecord& r = StakeStateOf().setup;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(r.ended[0], now.wHour);
    EXPECT_EQ(r.ended[1], now.wMinute);
}

} // namespace
} // namespace olza::stakerun
