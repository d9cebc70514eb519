// The local coordinate system: the record in the shared settings per mode, the rotation and
// scale from two points, the rotation as shown, and the two screens with their checks.

#include "plugins/satplot/local_cs.h"
#include "plugins/satplot/tests/satplot_fixture.h"

#include "libs/geopane/geopane.h"
#include "platform/core/text.h"
#include "platform/user/commctrl/tab.h"

#include <cmath>
#include <map>

namespace olza::satplot::testing {
namespace {

// The buffer starts zeroed, so a key for which nothing is copied into it reads as an empty string;
// the tests compare with u"" to show that a value was not written.
std::u16string Setting(const char16_t* key) {
    WCHAR text[260]{};
    GetStrJkn(key, text);
    return text;
}

// The text goes to the settings exactly as given, so a test can plant values with more decimals
// than SaveLocalCs writes, or a marker that shows whether a later save touched the key.
void Put(const char16_t* key, const char16_t* text) {
    SetStrJkn(key, text);
}

// The keys of the second point. Tests plant 7.000 in them, a value no case saves there, so "left
// alone" can be told apart from "written" and from "empty".
constexpr const char16_t* kPoint2Keys[] = {u"CnvCoordX2", u"CnvCoordY2", u"CnvLocalX2", u"CnvLocalY2"};

class LocalCsStore : public SatplotTest {};

LocalCsRecord TwoPoints(int mode) {
    LocalCsRecord r;
    r.mode = r.method = mode;
    r.x1 = 1000.0;
    r.y1 = 2000.0;
    r.x2 = 1100.0;
    r.y2 = 2000.0;
    r.lx1 = 0.0;
    r.ly1 = 0.0;
    r.lx2 = 100.0;
    r.ly2 = 1.0;
    r.rotation = 0.3423;
    return r;
}

// Mode 0 writes no point and no rotation, mode 1 adds point 1 with the rotation, and modes 2 and 3
// add point 2. Coordinates are stored with three decimals and the rotation with four.
TEST_F(LocalCsStore, SaveWritesTheValuesOfItsModeThenTheMode) {
    struct Case {
        int mode;
        bool point1, point2;
    };
    for (const Case c :
         {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}, Case{3, true, true}}) {
        SCOPED_TRACE(c.mode);
        // The settings are reset for each case; otherwise values saved by one mode would still be
        // there when the next is checked.
        JKJknInit();
        for (const char16_t* k : kPoint2Keys)
            Put(k, u"7.000");
        SaveLocalCs(TwoPoints(c.mode));
        EXPECT_EQ(GetIntJkn(u"CnvLocalMode"), c.mode);
        EXPECT_EQ(Setting(u"CnvCoordX1"), c.point1 ? u"1000.000" : u"");
        EXPECT_EQ(Setting(u"CnvLocalY1"), c.point1 ? u"0.000" : u"");
        EXPECT_EQ(Setting(u"CnvRotate"), c.point1 ? u"0.3423" : u"");
        // Point 2 is left as it was in mode 1.
        EXPECT_EQ(Setting(u"CnvLocalY2"), c.point2 ? u"1.000" : u"7.000");
    }
}

TEST_F(LocalCsStore, LoadReadsByModeRoundsAndKeepsTheStoredRotation) {
    Put(u"CnvCoordX1", u"1000.00049");
    Put(u"CnvCoordY1", u"2000");
    Put(u"CnvLocalX1", u"0");
    Put(u"CnvLocalY1", u"0");
    Put(u"CnvCoordX2", u"1100");
    Put(u"CnvCoordY2", u"2000");
    Put(u"CnvLocalX2", u"0");
    Put(u"CnvLocalY2", u"200");
    Put(u"CnvRotate", u"12.345678");
    SetIntJkn(u"CnvLocalMode", 1);
    LocalCsRecord r = LoadLocalCs();
    EXPECT_EQ(r.method, 1);
    EXPECT_DOUBLE_EQ(r.x1, 1000.0);
    EXPECT_DOUBLE_EQ(r.rotation, 12.3457);
    // Point 2 is in the settings, yet mode 1 leaves it unset and keeps the scale at 1.
    EXPECT_EQ(r.x2, kNotSet);
    EXPECT_DOUBLE_EQ(r.scale, 1.0);

    SetIntJkn(u"CnvLocalMode", 3);
    r = LoadLocalCs();
    EXPECT_EQ(r.method, 3);
    EXPECT_DOUBLE_EQ(r.y2, 2000.0);
    EXPECT_DOUBLE_EQ(r.rotation, 12.3457); // the points would give 90°
    // Unlike the rotation, the scale is derived from the points on loading: the local distance 200
    // over the plane distance 100 gives 2.
    EXPECT_DOUBLE_EQ(r.scale, 2.0);

    // An unknown mode is kept as the method, but no point is read for it.
    SetIntJkn(u"CnvLocalMode", 7);
    r = LoadLocalCs();
    EXPECT_EQ(r.method, 7);
    EXPECT_EQ(r.x1, kNotSet);
}

// The rotation is the local direction minus the plane direction, brought into 0 to 360 degrees and
// given as degrees.minutes-seconds. For the local vector (100, -1) the angle is -0°34'23", which
// becomes 359°25'37", written 359.2537. The scale is local length over plane length.
TEST(LocalCsAlgorithms, RotationInWholeSecondsAndScaleFromTwoPoints) {
    struct Case {
        double lx2, ly2;
        double rotation, scale;
    };
    // Plane P1 (1000, 2000), P2 100 m north of it; the local P1 at the origin.
    const Case kCases[] = {
        {0.0, 200.0, 90.0, 2.0},                        // a quarter turn, twice as long
        {100.0, 1.0, 0.3423, std::sqrt(10001.0) / 100}, // 0°34'22.6" to whole seconds
        {100.0, -1.0, 359.2537, std::sqrt(10001.0) / 100},
        {-100.0, 0.0, 180.0, 1.0},
    };
    for (const Case& c : kCases) {
        LocalCsRecord r = TwoPoints(3);
        r.lx2 = c.lx2;
        r.ly2 = c.ly2;
        ComputeRotationScale(r, true);
        EXPECT_NEAR(r.rotation, c.rotation, 1e-9) << c.lx2 << " " << c.ly2;
        EXPECT_NEAR(r.scale, c.scale, 1e-12);
    }
    // Coinciding plane points have no direction or length to divide by, so the result falls back
    // to rotation 0 and scale 1. The record arrives with rotation 0.3423, so the zero shows that
    // the old value is replaced.
    LocalCsRecord same = TwoPoints(2);
    same.x2 = same.x1;
    same.y2 = same.y1;
    ComputeRotationScale(same, true);
    EXPECT_EQ(same.rotation, 0.0);
    EXPECT_EQ(same.scale, 1.0);
}

// Degrees are right-aligned in three columns, minutes and seconds take two digits each, and a
// minus sign is dropped: -12.3456 shows as " 12-34-56".
TEST(LocalCsAlgorithms, RotationShownWithoutItsSign) {
    const std::pair<double, const char16_t*> kCases[] = {{350.0, u"350-00-00"},
                                                         {0.0, u"  0-00-00"},
                                                         {-12.3456, u" 12-34-56"},
                                                         {90.0001, u" 90-00-01"},
                                                         {359.5959, u"359-59-59"}};
    for (const auto& [dms, text] : kCases)
        EXPECT_EQ(RotationText(dms), text) << dms;
}

// The two screens as the surveyor uses them (sub-command 0).
class LocalCsScreens : public SatplotTest {
protected:
    void Choose(int method) {
        // A tap toggles the tick, so it is made only when the box is not yet ticked; a second tap
        // would switch the local system off.
        if (IsDlgButtonChecked(Dialog(IDD_GS_LOCAL_CS), IDC_GS_LOCAL_ON) != BST_CHECKED)
            Tap(IDD_GS_LOCAL_CS, IDC_GS_LOCAL_ON);
        // The three method buttons must keep consecutive ids in method order, since the id is
        // computed from the method, 1 to 3.
        Tap(IDD_GS_LOCAL_CS, IDC_GS_METHOD1 + method - 1);
    }
    // Sets the text directly instead of typing it, so fields of point 2 can be filled while the
    // first tab is showing.
    static void Key(int id, const char16_t* text) { SetWindowText(Item(IDD_GS_LOCAL_POINTS, id), text); }
    // 652 confirmed with the points of TwoPoints (and a rotation for method 1).
    void Confirm(int method) {
        Choose(method);
        Tap(IDD_GS_LOCAL_CS, IDC_GS_TO_POINTS);
        // A failed ASSERT returns from this helper only, and the calling test carries on.
        ASSERT_TRUE(Shown(IDD_GS_LOCAL_POINTS));
        Key(IDC_GS_X1, u"1000");
        Key(IDC_GS_Y1, u"2000");
        Key(IDC_GS_LX1, u"0");
        Key(IDC_GS_LY1, u"0");
        Key(IDC_GS_X2, u"1100");
        Key(IDC_GS_Y2, u"2000");
        Key(IDC_GS_LX2, u"100");
        Key(IDC_GS_LY2, u"1");
        // Keyed for every method, but with method 3 the rotation comes from the points and this
        // value has no effect: the screen then shows 0-34-23, not 10-30-00.
        Key(IDC_GS_ROTATION, u"10.3000");
        Post(IDD_GS_LOCAL_POINTS, IDOK);
        ASSERT_TRUE(Shown(IDD_GS_LOCAL_CS));
    }
};

// What counts on saving is the method the points were confirmed with. A record confirmed for one
// point lacks the second, so switching to method 3 afterwards is refused and neither the settings
// nor the host's slot change.
TEST_F(LocalCsScreens, OnePointConfirmedCannotBeSavedAsTwo) {
    Start(0);
    Confirm(1);
    EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_CS, IDC_GS_ROTATION)), u" 10-30-00");
    Choose(3);
    Box seen;
    // The answer must be waiting before the tap, because the box opens while the tap is being
    // handled.
    answer_box(IDC_TMB_OK, &seen);
    Tap(IDD_GS_LOCAL_CS, IDC_GS_DONE);
    EXPECT_EQ(seen.text, u"設定作業が完了していません。");
    EXPECT_EQ(seen.caption, u"エラー");
    EXPECT_TRUE(Shown(IDD_GS_LOCAL_CS));
    EXPECT_EQ(Host().closes, 0);
    EXPECT_EQ(GetIntJkn(u"CnvLocalMode"), 0);
}

// The reverse switch is allowed, since two confirmed points include all that method 1 needs. The
// rotation found from the points is kept and saved, while the scale goes back to 1.
TEST_F(LocalCsScreens, TwoPointsConfirmedMaySaveAsOnePoint) {
    for (const char16_t* k : kPoint2Keys)
        Put(k, u"7.000");
    Start(0);
    Confirm(3);
    testkit::save_screenshot("satplot_local_cs_method3");
    // sqrt(10001)/100 is 1.00004999..., shown with six decimals.
    EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_CS, IDC_GS_SCALE)), u"1.000050");
    EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_CS, IDC_GS_ROTATION)), u"  0-34-23");
    Choose(1);
    EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_CS, IDC_GS_SCALE)), u"1.000000");
    Tap(IDD_GS_LOCAL_CS, IDC_GS_DONE);
    EXPECT_EQ(Host().closes, 1);
    EXPECT_EQ(GetIntJkn(u"CnvLocalMode"), 1);
    EXPECT_EQ(Setting(u"CnvRotate"), u"0.3423");
    EXPECT_EQ(Setting(u"CnvCoordX1"), u"1000.000");
    EXPECT_EQ(Setting(u"CnvCoordX2"), u"7.000"); // point 2 from before
}

TEST_F(LocalCsScreens, UntickedWritesOnlyTheModeOff) {
    // Saved before Start, so that the screen opens with the box ticked and method 3 chosen.
    SaveLocalCs(TwoPoints(3));
    Start(0);
    ASSERT_EQ(IsDlgButtonChecked(Dialog(IDD_GS_LOCAL_CS), IDC_GS_LOCAL_ON), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(IsDlgButtonChecked(Dialog(IDD_GS_LOCAL_CS), IDC_GS_METHOD3) == BST_CHECKED);
    Tap(IDD_GS_LOCAL_CS, IDC_GS_LOCAL_ON);
    EXPECT_FALSE(IsWindowEnabled(Item(IDD_GS_LOCAL_CS, IDC_GS_TO_POINTS)));
    // Unticking shows a zero rotation, though 0.3423 is still in the settings.
    EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_CS, IDC_GS_ROTATION)), u"  0-00-00");
    Put(u"CnvCoordX1", u"5.000"); // to see that nothing else is written
    Tap(IDD_GS_LOCAL_CS, IDC_GS_DONE);
    EXPECT_EQ(GetIntJkn(u"CnvLocalMode"), 0);
    EXPECT_EQ(Setting(u"CnvCoordX1"), u"5.000");
}

// Each round confirms while the step's field is still empty, checks the message and only then
// fills the field. Both fields of a pair share one message, so it comes twice. The table covers
// four messages; the fifth, for the rotation, belongs to method 1 and is checked at the end.
TEST_F(LocalCsScreens, TheFiveMessagesComeInOrder) {
    Start(0);
    Choose(2);
    Tap(IDD_GS_LOCAL_CS, IDC_GS_TO_POINTS);
    ASSERT_TRUE(Shown(IDD_GS_LOCAL_POINTS));
    testkit::save_screenshot("satplot_local_points_tab1");
    struct Step {
        int id;
        const char16_t* value;
        const char16_t* message; // before the value is keyed
    };
    const Step kSteps[] = {
        {IDC_GS_X1, u"1000", u"基準点１の平面直角座標を入力してください。"},
        {IDC_GS_Y1, u"2000", u"基準点１の平面直角座標を入力してください。"},
        {IDC_GS_LX1, u"0", u"基準点１の任意座標を入力してください。"},
        {IDC_GS_LY1, u"0", u"基準点１の任意座標を入力してください。"},
        {IDC_GS_X2, u"1000", u"基準点２の平面直角座標を入力してください。"},
        {IDC_GS_Y2, u"2000", u"基準点２の平面直角座標を入力してください。"},
        {IDC_GS_LX2, u"0", u"基準点２の任意座標を入力してください。"},
        {IDC_GS_LY2, u"0", u"基準点２の任意座標を入力してください。"},
    };
    for (const Step& s : kSteps) {
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        Post(IDD_GS_LOCAL_POINTS, IDOK);
        EXPECT_EQ(seen.text, s.message);
        EXPECT_EQ(seen.caption, u"エラー");
        EXPECT_TRUE(Shown(IDD_GS_LOCAL_POINTS));
        Key(s.id, s.value);
    }
    Post(IDD_GS_LOCAL_POINTS, IDOK); // P1 = P2: accepted, rotation 0 and scale 1
    EXPECT_TRUE(Shown(IDD_GS_LOCAL_CS));
    // Confirming the points already updates the plugin's record, before anything is saved to the
    // settings.
    EXPECT_EQ(plugin().local.mode, 2);
    EXPECT_EQ(plugin().local.rotation, 0.0);
    EXPECT_EQ(plugin().local.scale, 1.0);

    Choose(1);
    Tap(IDD_GS_LOCAL_CS, IDC_GS_TO_POINTS);
    // The points are still filled in from the earlier confirmation, so the emptied rotation is the
    // only thing left to refuse.
    Key(IDC_GS_ROTATION, u"");
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    Post(IDD_GS_LOCAL_POINTS, IDOK);
    EXPECT_EQ(seen.text, u"回転角を入力してください。");
}

// The fields of both points share one screen, and changing the tab shows one set and hides the
// other, rotation included. The label is shared and changes its text.
TEST_F(LocalCsScreens, SecondTabShowsPointTwo) {
    Start(0);
    Confirm(2);
    Tap(IDD_GS_LOCAL_CS, IDC_GS_TO_POINTS);
    HWND tabs = Item(IDD_GS_LOCAL_POINTS, IDC_GS_TABS);
    ASSERT_EQ(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    SendMessage(tabs, TCM_SETCURSEL, 1, 0);
    // TCM_SETCURSEL moves the selection without notifying the parent, so the test sends
    // TCN_SELCHANGE itself; without it the fields would not switch.
    NMHDR n{tabs, IDC_GS_TABS, TCN_SELCHANGE};
    SendMessage(Dialog(IDD_GS_LOCAL_POINTS), WM_NOTIFY, IDC_GS_TABS, reinterpret_cast<LPARAM>(&n));
    pump();
    EXPECT_TRUE(IsWindowVisible(Item(IDD_GS_LOCAL_POINTS, IDC_GS_X2)));
    EXPECT_FALSE(IsWindowVisible(Item(IDD_GS_LOCAL_POINTS, IDC_GS_X1)));
    EXPECT_FALSE(IsWindowVisible(Item(IDD_GS_LOCAL_POINTS, IDC_GS_ROTATION)));
    EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_POINTS, IDC_GS_LABEL_LX)), u"X2'");
    EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_POINTS, IDC_GS_LX2)), u"100.000");
    testkit::save_screenshot("satplot_local_points_tab2");
}

// The pick button hides the points screen and opens the prompt in its place. Cancelling brings the
// screen back with its values untouched.
TEST_F(LocalCsScreens, CancellingThePromptLeavesTheFieldsAndAPickFillsThePair) {
    Start(0);
    Confirm(1);
    Tap(IDD_GS_LOCAL_CS, IDC_GS_TO_POINTS);
    Tap(IDD_GS_LOCAL_POINTS, IDC_GS_PICK_L1);
    EXPECT_FALSE(Shown(IDD_GS_LOCAL_POINTS));
    ASSERT_TRUE(Shown(IDD_GS_POINT_PROMPT));
    EXPECT_EQ(text_of(Dialog(IDD_GS_POINT_PROMPT)), u"点を指示してください。");
    Post(IDD_GS_POINT_PROMPT, IDCANCEL);
    ASSERT_TRUE(Shown(IDD_GS_LOCAL_POINTS));
    EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_POINTS, IDC_GS_LX1)), u"0.000");

    // A picked point (as the prompt leaves it) goes into the pair of the button.
    Tap(IDD_GS_LOCAL_POINTS, IDC_GS_PICK_L1);
    // Stands in for a tap on the map: the coordinates are put where the prompt leaves them, the
    // prompt is hidden, and event 21 returns to the points screen, which fills the pair of the
    // button last pressed.
    plugin().pickedX = 12.5;
    plugin().pickedY = -3.25;
    ShowWindow(Dialog(IDD_GS_POINT_PROMPT), SW_HIDE);
    Event(21);
    EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_POINTS, IDC_GS_LX1)), u"12.500");
    EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_POINTS, IDC_GS_LY1)), u"-3.250");
    EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_POINTS, IDC_GS_X1)), u"1000.000");
}

// Each "観測図取込" button, on its tab, fills its own pair and no other: the plane point 1 and 2
// buttons the plane pairs, the local ones the local pairs.
TEST_F(LocalCsScreens, EachPickButtonFillsItsOwnPair) {
    struct Case {
        int button, tab, x, y;
    };
    const Case kCases[] = {{IDC_GS_PICK_P1, 0, IDC_GS_X1, IDC_GS_Y1},
                           {IDC_GS_PICK_L1, 0, IDC_GS_LX1, IDC_GS_LY1},
                           {IDC_GS_PICK_P2, 1, IDC_GS_X2, IDC_GS_Y2},
                           {IDC_GS_PICK_L2, 1, IDC_GS_LX2, IDC_GS_LY2}};
    // All eight coordinate fields, so that a pick landing in the wrong pair is noticed as well as
    // one that is lost.
    const int kPairs[] = {IDC_GS_X1,  IDC_GS_Y1,  IDC_GS_X2,  IDC_GS_Y2,
                          IDC_GS_LX1, IDC_GS_LY1, IDC_GS_LX2, IDC_GS_LY2};
    Start(0);
    Confirm(3);
    Tap(IDD_GS_LOCAL_CS, IDC_GS_TO_POINTS);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.button);
        HWND tabs = Item(IDD_GS_LOCAL_POINTS, IDC_GS_TABS);
        SendMessage(tabs, TCM_SETCURSEL, static_cast<WPARAM>(c.tab), 0);
        NMHDR n{tabs, IDC_GS_TABS, TCN_SELCHANGE};
        SendMessage(Dialog(IDD_GS_LOCAL_POINTS), WM_NOTIFY, IDC_GS_TABS, reinterpret_cast<LPARAM>(&n));
        pump();
        // Taken anew in each round, because the pairs filled by earlier rounds keep their picked
        // values.
        std::map<int, std::u16string> before;
        for (int id : kPairs)
            before[id] = text_of(Item(IDD_GS_LOCAL_POINTS, id));
        // The tap needs the button on screen, which depends on the tab change above.
        ASSERT_TRUE(IsWindowVisible(Item(IDD_GS_LOCAL_POINTS, c.button)));
        Tap(IDD_GS_LOCAL_POINTS, c.button);
        ASSERT_TRUE(Shown(IDD_GS_POINT_PROMPT));
        plugin().pickedX = 1234.5;
        plugin().pickedY = -678.25;
        ShowWindow(Dialog(IDD_GS_POINT_PROMPT), SW_HIDE);
        Event(21);
        ASSERT_TRUE(Shown(IDD_GS_LOCAL_POINTS));
        for (int id : kPairs) {
            // The picked 1234.5 and -678.25 appear with three decimals in the button's own pair;
            // the other six fields must read as before.
            const std::u16string expected = id == c.x ? u"1234.500" : id == c.y ? u"-678.250" : before[id];
            EXPECT_EQ(text_of(Item(IDD_GS_LOCAL_POINTS, id)), expected) << id;
        }
    }
}

// Confirmed points live only in memory until the first screen is finished with its done button.
// Cancelling there still closes the host's slot once, but leaves the mode at 0 and the coordinates
// unwritten.
TEST_F(LocalCsScreens, EscDiscardsWhatWasConfirmed) {
    Start(0);
    Confirm(3);
    Post(IDD_GS_LOCAL_CS, IDCANCEL);
    EXPECT_EQ(Host().closes, 1);
    EXPECT_EQ(GetIntJkn(u"CnvLocalMode"), 0);
    EXPECT_EQ(Setting(u"CnvCoordX1"), u"");
}

} // namespace
} // namespace olza::satplot::testing
