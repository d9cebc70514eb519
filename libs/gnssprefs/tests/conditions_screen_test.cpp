// The registration condition screens and the coordinate system question, driven headless.

#include "libs/gnssprefs/tests/screen_test_env.h"

#include <filesystem>

namespace olza::gnssprefs::test {
namespace {

using ConditionsScreen = GnssScreenTest;

// Drives the condition screens and the coordinate system question through their exported
// functions, with taps and key presses in place of a user. The tests first put values into the
// settings store, then open a screen with with_screen, whose callback works the controls while the
// screen is up and ends it with OK or Escape. The export's return value and the stored settings
// are checked afterwards. The condition screen returns 0 for OK and 1 for cancel, whereas the
// coordinate system question returns the system number, or 0 when cancelled.
bool shown(HWND dialog, int id) {
    return IsWindowVisible(item(dialog, id)) != FALSE;
}

bool enabled(HWND dialog, int id) {
    return IsWindowEnabled(item(dialog, id)) != FALSE;
}

// A tap on the upper (+1) or lower (-1) arrow of a spin.
void step(HWND spin, int direction) {
    RECT r{};
    GetClientRect(spin, &r);
    // The tap lands at a quarter or three quarters of the height, the middle of an arrow: with a
    // height of 40, y is 10 for up and 30 for down.
    tap_client(spin, POINT{r.right / 2, direction > 0 ? r.bottom / 4 : r.bottom * 3 / 4});
}

TEST_F(ConditionsScreen, DistanceIsShownAndStoredToTheCentimetre) {
    // The field is in metres and the store in centimetres. In binary floating point 0.29 * 100 is
    // slightly below 29, so cutting off the fraction would store 28. An empty field is stored as
    // 500, which is 5 m.
    struct Case {
        std::u16string typed;
        int stored;
    } cases[] = {{u"", 500}, {u"0.29", 29}, {u"0.57", 57}, {u"12.3", 1230}, {u"9999.99", 999999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.typed));
        SetIntJkn(u"SaveMode", 2);
        // Set again in each pass, because OK in the pass before replaced it; the screen must open
        // with 2.50 whatever was typed last.
        SetIntJkn(u"SaveIntpal", 250);
        int result = with_screen(GnssprefsSet, [&](HWND screen) {
            EXPECT_TRUE(shown(screen, IDC_DISTANCE));
            EXPECT_FALSE(shown(screen, IDC_DELAY) || shown(screen, IDC_DELAY_SPIN));
            EXPECT_FALSE(shown(screen, IDC_INTERVAL) || shown(screen, IDC_INTERVAL_SPIN));
            EXPECT_EQ(text_of(item(screen, IDC_DISTANCE)), u"2.50");
            EXPECT_EQ(text_of(item(screen, IDC_PARAMETER_LABEL)), u"ｍ移動毎に登録");
            enter_text(item(screen, IDC_DISTANCE), c.typed);
            tap_caption_ok(screen);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(GetIntJkn(u"SaveIntpal"), c.stored);
    }
}

TEST_F(ConditionsScreen, PublicValuesThenOk) {
    // These values differ from the public ones, so that the button has something to change: the
    // mode goes from 1 to 0, the epochs from 3 to 10, and the deviation and float flags from 1 to
    // 0.
    SetIntJkn(u"SaveMode", 1);
    SetIntJkn(u"SaveIntpal", 30);
    SetIntJkn(u"SaveEpoc", 3);
    SetIntJkn(u"SaveHensaFlg", 1);
    SetIntJkn(u"SaveHensaH", 20);
    SetIntJkn(u"SaveTimerH", 5);
    SetIntJkn(u"SaveFloat", 1);
    int result = with_screen(GnssprefsSet, [](HWND screen) {
        tap(item(screen, IDC_PUBLIC_VALUES));
        EXPECT_TRUE(shown(screen, IDC_DELAY));
        EXPECT_EQ(text_of(item(screen, IDC_DELAY)), u"0");
        EXPECT_EQ(text_of(item(screen, IDC_EPOCHS)), u"10");
        EXPECT_TRUE(enabled(screen, IDC_EPOCHS));
        EXPECT_FALSE(enabled(screen, IDC_DEVIATION_H));
        testkit::save_screenshot("gnssprefs_rtk_conditions");
        tap_caption_ok(screen);
    });
    EXPECT_EQ(result, 0);
    // The button switches the deviation and timer checks off but leaves their numbers alone:
    // SaveHensaH stays 20 and SaveTimerH stays 5, although both flags are 0.
    struct Stored {
        const char16_t* name;
        int value;
    } stored[] = {
        {u"SaveMode", 0},     {u"SaveIntpal", 0},  {u"SaveEpocFlg", 1}, {u"SaveEpoc", 10},
        {u"SaveHensaFlg", 0}, {u"SaveHensaH", 20}, {u"SaveHensaV", 15}, {u"SaveTimerFlg", 0},
        {u"SaveTimerH", 5},   {u"SaveFloat", 0},
    };
    for (const Stored& s : stored)
        EXPECT_EQ(GetIntJkn(s.name), s.value) << to_utf8(s.name);
}

TEST_F(ConditionsScreen, ModesOtherThanSingleClearTheEpochAndTimerChecks) {
    SetIntJkn(u"SaveEpocFlg", 1);
    SetIntJkn(u"SaveHensaFlg", 1);
    SetIntJkn(u"SaveTimerFlg", 1);
    int result = with_screen(GnssprefsSet, [](HWND screen) {
        for (int id : {IDC_EPOCH_CHECK, IDC_DEVIATION_CHECK, IDC_TIMER_CHECK})
            EXPECT_TRUE(checked(screen, id) && enabled(screen, id)) << id;
        focus(item(screen, IDC_MODE));
        // One step down goes from single registration to the interval mode, which clears and
        // disables the epoch and timer checks. The deviation check applies to both modes and keeps
        // its state.
        press(VK_DOWN);
        EXPECT_EQ(text_of(item(screen, IDC_PARAMETER_LABEL)), u"秒間隔で登録");
        EXPECT_TRUE(shown(screen, IDC_INTERVAL) && !shown(screen, IDC_DELAY));
        for (int id : {IDC_EPOCH_CHECK, IDC_TIMER_CHECK})
            EXPECT_FALSE(checked(screen, id) || enabled(screen, id)) << id;
        EXPECT_FALSE(enabled(screen, IDC_EPOCHS) || enabled(screen, IDC_TIMER_H));
        EXPECT_TRUE(checked(screen, IDC_DEVIATION_CHECK) && enabled(screen, IDC_DEVIATION_H));
        // Going back to single registration enables the two checks again but does not tick them;
        // their earlier state is lost until the screen is reopened.
        press(VK_UP);
        for (int id : {IDC_EPOCH_CHECK, IDC_TIMER_CHECK})
            EXPECT_TRUE(!checked(screen, id) && enabled(screen, id)) << id;
        press(VK_ESCAPE);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(GetIntJkn(u"SaveEpocFlg"), 1); // cancel stores nothing
    EXPECT_EQ(GetIntJkn(u"SaveTimerFlg"), 1);
}

TEST_F(ConditionsScreen, SpinsStepTheirFieldsWithinLimitsAndLeaveEmptyOnesEmpty) {
    // One below the upper limit of 999, so the first tap up reaches it, the second changes
    // nothing, and the tap down leads back to 998.
    SetIntJkn(u"SaveIntpal", 998);
    int result = with_screen(GnssprefsSet, [](HWND screen) {
        HWND delay = item(screen, IDC_DELAY);
        struct Step {
            int direction;
            const char16_t* text;
        } steps[] = {{+1, u"999"}, {+1, u"999"}, {-1, u"998"}};
        for (const Step& s : steps) {
            step(item(screen, IDC_DELAY_SPIN), s.direction);
            EXPECT_EQ(text_of(delay), s.text);
        }
        // A spin has no number to step from in an empty field and must not invent one; the
        // fallback is applied only when OK stores the value.
        enter_text(item(screen, IDC_EPOCHS), u"");
        step(item(screen, IDC_EPOCHS_SPIN), +1);
        EXPECT_EQ(text_of(item(screen, IDC_EPOCHS)), u"");
        tap_caption_ok(screen);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetIntJkn(u"SaveIntpal"), 998);
    EXPECT_EQ(GetIntJkn(u"SaveEpoc"), 1); // an empty epoch count is stored as 1
}

TEST_F(ConditionsScreen, DgpsConditionsWhateverTheArgument) {
    // The three arguments must give the same screen and the same stored result.
    for (int argument : {1, 0, 7}) {
        SCOPED_TRACE(argument);
        // The start values are opposite to the expected ones and are written again in each pass,
        // since the pass before stored its own result. Without this a later pass could succeed
        // with nothing stored.
        SetIntJkn(u"DgpsSaveMode", 0);
        SetIntJkn(u"DgpsFixMode", 1);
        SetIntJkn(u"DgpsTandoku", 0);
        int result = with_screen([argument] { return DgnssprefsSet(argument); },
                                 [](HWND screen) {
                                     EXPECT_TRUE(checked(screen, IDC_FIX_3D));
                                     focus(item(screen, IDC_MODE));
                                     // Two steps down lead from mode 0 to mode 2, the distance
                                     // mode, whose field is checked next.
                                     press(VK_DOWN);
                                     press(VK_DOWN);
                                     EXPECT_TRUE(shown(screen, IDC_DISTANCE));
                                     enter_text(item(screen, IDC_DISTANCE), u"0.29");
                                     tap(item(screen, IDC_FIX_2D));
                                     tap(item(screen, IDC_STANDALONE));
                                     testkit::save_screenshot("gnssprefs_dgps_conditions");
                                     tap_caption_ok(screen);
                                 });
        EXPECT_EQ(result, 0);
        // In order: mode 2, 29 centimetres, fix mode 0 for 2D, and 1 for standalone.
        EXPECT_EQ(load_dgps_conditions(), (DgpsConditions{2, 29, 0, 1}));
    }
}

using CoordinateSystemScreen = GnssScreenTest;

TEST_F(CoordinateSystemScreen, AskedOnlyWhenNoneIsSet) {
    // A system already stored is returned at once, with no question shown.
    store_coordinate_system(9);
    EXPECT_EQ(without_screen(GetGpsJknZahyoKei), 9);
}

TEST_F(CoordinateSystemScreen, ChoiceIsStoredAndCancelStoresNothing) {
    // The list counts from 0 and the systems from 1, so tapping index 11 stores 12. The cancelled
    // case taps index 4 first, to show that a selection alone does not store system 5.
    struct Case {
        const char* what;
        int pick; // list index to tap, -1 none
        bool ok;
        int result;
        int stored;
    } cases[] = {
        {"first system preselected", -1, true, 1, 1},
        {"twelfth", 11, true, 12, 12},
        {"cancelled", 4, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to none, or the system stored in the pass before would be returned without a
        // screen.
        store_coordinate_system(0);
        int result = with_screen(GetGpsJknZahyoKei, [&](HWND screen) {
            HWND list = item(screen, IDC_SYSTEMS);
            std::vector<std::u16string> items = list_items(list);
            ASSERT_EQ(items.size(), 19u);
            // One-digit numbers are padded with a full-width space, so that they line up with the
            // two-digit ones.
            EXPECT_EQ(items[0], u"　１系");
            EXPECT_EQ(items[9], u"１０系");
            EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
            if (c.pick >= 0)
                tap_list_item(list, c.pick);
            if (c.ok)
                tap_caption_ok(screen);
            else
                press(VK_ESCAPE);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(load_coordinate_system(), c.stored);
    }
}

// olza restores the settings from the site's backup as it starts: a pick kept only in the
// registry would be gone after a kill, and the next start would ask again.
TEST_F(CoordinateSystemScreen, APickOutlivesAKilledProgram) {
    store_coordinate_system(0);
    std::filesystem::create_directories(root() / "Disk/olzadata/00");
    // This backup still holds system 0. The restore further down brings back 9 only if the pick
    // itself renewed the backup; otherwise it would undo the pick.
    ASSERT_EQ(BackupJkn(-1), 0); // as olza starts
    int result = with_screen(GetGpsJknZahyoKei, [&](HWND screen) {
        tap_list_item(item(screen, IDC_SYSTEMS), 8);
        tap_caption_ok(screen);
    });
    ASSERT_EQ(result, 9);
    // Killed; olza started again.
    ASSERT_EQ(RestoreJkn(-1), 0);
    EXPECT_EQ(load_coordinate_system(), 9);
    EXPECT_EQ(without_screen(GetGpsJknZahyoKei), 9);
}

TEST_F(CoordinateSystemScreen, OkWithoutAChoiceIsRefused) {
    int result = with_screen(GetGpsJknZahyoKei, [](HWND screen) {
        // The screen opens with the first system selected, so the selection has to be removed by
        // message; -1 clears it in a single-selection list box.
        SendMessage(item(screen, IDC_SYSTEMS), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        Box box;
        // Set up before the tap, because the tap is what brings up the error box.
        answer_box(IDC_TMB_OK, &box);
        tap_caption_ok(screen);
        EXPECT_EQ(box.text, u"座標系が選択されていません。");
        EXPECT_EQ(box.caption, u"エラー");
        // The refused OK leaves the screen open, and only Escape ends it, with the result 0 of a
        // cancel.
        EXPECT_TRUE(IsWindowVisible(screen));
        press(VK_ESCAPE);
    });
    EXPECT_EQ(result, 0);
}

} // namespace
} // namespace olza::gnssprefs::test
