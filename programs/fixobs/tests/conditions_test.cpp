// The observation conditions screen headless: each page as opened with nothing stored, Cancel
// writing nothing, and OK writing every page in its formats. Screenshots are saved.

#include "programs/fixobs/conditions_dialog.h"
#include "programs/fixobs/conditions_resource.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/button.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace olza::fixobs {
namespace {

using namespace formkit::screen_test;
using testkit::find_control;
using testkit::save_screenshot;
using testkit::tap;

// Reads one key of settings section 360. A nonzero return from GetAppJkn becomes "(missing)", so a
// key that was never written can be told apart from one stored as empty text.
std::u16string Stored(const char16_t* key) {
    WCHAR text[260] = {};
    return GetAppJkn(360, key, text) == 0 ? std::u16string(text) : u"(missing)";
}

// Asks the tab control for the item's rectangle and taps its centre, so the page changes through
// the same input a user gives. For a tab spanning 0 to 80 across, the tap lands at x = 40.
// Selecting with TCM_SETCURSEL would not do: that message sends the dialog no selection-change
// notice.
void TapTab(HWND dialog, int tab) {
    RECT r{};
    HWND tabs = GetDlgItem(dialog, IDC_FIX_COND_TAB);
    SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&r));
    tap_client(tabs, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// The tab drawn highlighted, -1 for none or more than one.
int Highlighted(HWND dialog) {
    const std::vector<int> lit = formkit::screen_test::highlighted_tabs(GetDlgItem(dialog, IDC_FIX_COND_TAB));
    // Two lit tabs must not count as a pass: if the old tab stayed lit after a switch, the result
    // is -1 and the comparison with the new index fails.
    return lit.size() == 1 ? lit[0] : -1;
}

// IsWindowVisible also needs every parent to be visible, so a control on a hidden page reads as
// not shown even when its own style says visible. A control that isn't found reads as not shown
// too.
bool Shown(HWND dialog, int id) {
    HWND w = find_control(dialog, id);
    return w != nullptr && IsWindowVisible(w);
}

// IsDlgButtonChecked looks for the id among direct children, so the question goes to the control's
// own parent, whether that is the dialog or a page inside it.
bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(GetParent(find_control(dialog, id)), id) == BST_CHECKED;
}

// The base setup comes first, then the settings are initialised. The cancel test relies on none of
// the eleven keys it lists being stored at this point.
class ConditionsScreen : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
    }
};

TEST_F(ConditionsScreen, EachPageAsOpenedAndCancelWritesNothing) {
    // The handler has to be registered before DoModal, which returns only once the dialog closes;
    // the handler itself must therefore finish by tapping OK or Cancel.
    testkit::on_next_modal([](HWND d) {
        EXPECT_EQ(testkit::text_of(d), u"観測条件");
        // One control stands for each page here: IDC_FIX_FACE2 for tab 0, IDC_FIX_TEJUN0 for tab 1
        // and IDC_FIX_HANGAWA_MSG for tab 2.
        EXPECT_TRUE(Shown(d, IDC_FIX_FACE2));
        EXPECT_FALSE(Shown(d, IDC_FIX_TEJUN0));
        EXPECT_EQ(Highlighted(d), 0);
        EXPECT_TRUE(Checked(d, IDC_FIX_FACE2));
        EXPECT_TRUE(Checked(d, IDC_FIX_DIST2));
        EXPECT_TRUE(Checked(d, IDC_FIX_DIR_SET));
        // No instrument bound: its corrections are off, so both fields are disabled.
        EXPECT_FALSE(Checked(d, IDC_FIX_SCALE_ON));
        EXPECT_FALSE(IsWindowEnabled(find_control(d, IDC_FIX_SCALE)));
        save_screenshot("fixobs_conditions_common");
        testkit::expect_reads_whole(d);
        // One choice is changed on each page before Cancel, so a page that saved on a tap or on a
        // tab switch would leave a key behind for the final loop to find.
        tap(find_control(d, IDC_FIX_FACE1));
        TapTab(d, 1);
        EXPECT_TRUE(Shown(d, IDC_FIX_TEJUN0));
        EXPECT_FALSE(Shown(d, IDC_FIX_FACE2));
        EXPECT_EQ(Highlighted(d), 1) << "the highlight moves with the tab";
        EXPECT_TRUE(Checked(d, IDC_FIX_JUNBAN0));
        save_screenshot("fixobs_conditions_auto");
        tap(find_control(d, IDC_FIX_TEJUN1));
        TapTab(d, 2);
        EXPECT_TRUE(Shown(d, IDC_FIX_HANGAWA_MSG));
        EXPECT_EQ(Highlighted(d), 2);
        EXPECT_TRUE(Checked(d, IDC_FIX_HANGAWA_MSG));
        EXPECT_TRUE(Checked(d, IDC_FIX_HANGAWA_FULL));
        save_screenshot("fixobs_conditions_face_right");
        tap(find_control(d, IDC_FIX_HANGAWA_SEMI));
        tap(GetDlgItem(d, IDCANCEL));
    });
    ConditionsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The failure message shows the first three characters of the key, as many as the shortest
    // one, Scl, has.
    for (const char16_t* key : {u"AngCnt", u"MsrCnt", u"BackSet", u"SclFlg", u"Scl", u"ToueiFlg", u"Hyoko",
                                u"AutoTejun", u"AutoJunban", u"HangawaAutoMode", u"HangawaMsgFlg"})
        EXPECT_EQ(Stored(key), u"(missing)") << std::string(key, key + 3);
}

TEST_F(ConditionsScreen, OkWritesEveryPage) {
    // Both corrections start switched on with values other than 1 and 0, so the neutral values
    // expected after OK can only come from a write, not from what was stored before.
    SetAppJkn(360, u"SclFlg", u"1");
    SetAppJkn(360, u"Scl", u"0.999900");
    SetAppJkn(360, u"ToueiFlg", u"1");
    SetAppJkn(360, u"Hyoko", u"12.500");
    testkit::on_next_modal([](HWND d) {
        EXPECT_TRUE(IsWindowEnabled(find_control(d, IDC_FIX_SCALE)));
        EXPECT_EQ(testkit::text_of(find_control(d, IDC_FIX_SCALE)), u"0.999900");
        tap(find_control(d, IDC_FIX_FACE1));
        tap(find_control(d, IDC_FIX_ZERO_SET));
        tap(find_control(d, IDC_FIX_SCALE_ON)); // off: the factor becomes 1
        EXPECT_FALSE(IsWindowEnabled(find_control(d, IDC_FIX_SCALE)));
        tap(find_control(d, IDC_FIX_PROJ_ON)); // off: the elevation becomes 0
        TapTab(d, 1);
        tap(find_control(d, IDC_FIX_TEJUN1));
        tap(find_control(d, IDC_FIX_JUNBAN2));
        TapTab(d, 2);
        tap(find_control(d, IDC_FIX_HANGAWA_SEMI));
        // A check box, not one of a group: with nothing stored it opens checked, so this single
        // tap clears it and OK stores 0.
        tap(find_control(d, IDC_FIX_HANGAWA_MSG));
        // OK is tapped while tab 2 is showing, so the choices made on the two hidden pages must be
        // written as well.
        tap(GetDlgItem(d, IDOK));
    });
    ConditionsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Stored(u"AngCnt"), u"0");
    // The distance choice was never touched or seeded; OK still writes the default it was showing.
    EXPECT_EQ(Stored(u"MsrCnt"), u"1");
    EXPECT_EQ(Stored(u"BackSet"), u"0");
    EXPECT_EQ(Stored(u"SclFlg"), u"0");
    EXPECT_EQ(Stored(u"Scl"), u"1.000000");
    EXPECT_EQ(Stored(u"ToueiFlg"), u"0");
    EXPECT_EQ(Stored(u"Hyoko"), u"0.000");
    EXPECT_EQ(Stored(u"AutoTejun"), u"1");
    EXPECT_EQ(Stored(u"AutoJunban"), u"2");
    EXPECT_EQ(Stored(u"HangawaAutoMode"), u"1");
    EXPECT_EQ(Stored(u"HangawaMsgFlg"), u"0");
}

// Each setting at its other values: the page opens on what is stored, the remaining choices write
// their own index, and the two corrections switched on take their fields at the range's ends.
TEST_F(ConditionsScreen, EveryChoiceAndTheFieldsAtTheirEnds) {
    // Apart from Hyoko, which stays missing, each key is seeded so the page can't pass by showing
    // its defaults. Naming std::pair turns literals of different lengths into plain pointers,
    // giving the braced list a single element type.
    for (const auto& [key, value] :
         {std::pair{u"AngCnt", u"0"}, std::pair{u"MsrCnt", u"0"}, std::pair{u"BackSet", u"0"},
          std::pair{u"AutoTejun", u"1"}, std::pair{u"AutoJunban", u"2"}, std::pair{u"HangawaAutoMode", u"1"},
          std::pair{u"HangawaMsgFlg", u"0"}, std::pair{u"SclFlg", u"0"}, std::pair{u"Scl", u"1.000000"},
          std::pair{u"ToueiFlg", u"0"}})
        SetAppJkn(360, key, value);
    testkit::on_next_modal([](HWND d) {
        EXPECT_TRUE(Checked(d, IDC_FIX_FACE1));
        EXPECT_TRUE(Checked(d, IDC_FIX_DIST1));
        EXPECT_TRUE(Checked(d, IDC_FIX_ZERO_SET));
        EXPECT_FALSE(IsWindowEnabled(find_control(d, IDC_FIX_SCALE)));
        EXPECT_FALSE(IsWindowEnabled(find_control(d, IDC_FIX_ELEVATION)));
        tap(find_control(d, IDC_FIX_FACE2));
        tap(find_control(d, IDC_FIX_DIST2));
        tap(find_control(d, IDC_FIX_DIR_SET));
        // The correction is switched on before its value is typed, because the field stays
        // disabled while the correction is off.
        tap(find_control(d, IDC_FIX_SCALE_ON));
        EXPECT_TRUE(IsWindowEnabled(find_control(d, IDC_FIX_SCALE)));
        enter_text(find_control(d, IDC_FIX_SCALE), u"1.2");
        tap(find_control(d, IDC_FIX_PROJ_ON));
        EXPECT_TRUE(IsWindowEnabled(find_control(d, IDC_FIX_ELEVATION)));
        enter_text(find_control(d, IDC_FIX_ELEVATION), u"-9999.999");
        TapTab(d, 1);
        EXPECT_TRUE(Checked(d, IDC_FIX_TEJUN1));
        EXPECT_TRUE(Checked(d, IDC_FIX_JUNBAN2));
        tap(find_control(d, IDC_FIX_TEJUN0));
        // The middle choice completes the three: index 0 is seen as the default in the first test,
        // and 2 is written in the second.
        tap(find_control(d, IDC_FIX_JUNBAN1));
        TapTab(d, 2);
        EXPECT_TRUE(Checked(d, IDC_FIX_HANGAWA_SEMI));
        EXPECT_FALSE(Checked(d, IDC_FIX_HANGAWA_MSG));
        tap(find_control(d, IDC_FIX_HANGAWA_FULL));
        tap(find_control(d, IDC_FIX_HANGAWA_MSG));
        tap(GetDlgItem(d, IDOK));
    });
    ConditionsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Stored(u"AngCnt"), u"1");
    EXPECT_EQ(Stored(u"MsrCnt"), u"1");
    EXPECT_EQ(Stored(u"BackSet"), u"1");
    EXPECT_EQ(Stored(u"SclFlg"), u"1");
    // Typed as 1.2 and stored with six decimals, so the text is reformatted on its way to the
    // settings; the elevation keeps its sign and three decimals.
    EXPECT_EQ(Stored(u"Scl"), u"1.200000");
    EXPECT_EQ(Stored(u"ToueiFlg"), u"1");
    EXPECT_EQ(Stored(u"Hyoko"), u"-9999.999");
    EXPECT_EQ(Stored(u"AutoTejun"), u"0");
    EXPECT_EQ(Stored(u"AutoJunban"), u"1");
    EXPECT_EQ(Stored(u"HangawaAutoMode"), u"0");
    EXPECT_EQ(Stored(u"HangawaMsgFlg"), u"1");
}

} // namespace
} // namespace olza::fixobs
