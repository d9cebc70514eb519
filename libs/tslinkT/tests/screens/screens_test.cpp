// The library's screens headless: the electronic level and the wait screen, with screenshots.

#include "libs/tslinkT/core/input_state_windows.h"
#include "libs/tslinkT/screens/tilt_dialog.h"
#include "libs/tslinkT/screens/wait_dialog.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "libs/tslinkT/tslinkT_resource.h"

#include "platform/core/constants.h"
#include "platform/device/play_sound.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/controls/button.h"

#include <algorithm>

namespace tscore_test {
namespace {

using olza::testkit::find_control;
using olza::testkit::on_next_modal;
using olza::testkit::press;
using olza::testkit::save_screenshot;
using olza::testkit::tap;
using olza::testkit::text_of;

// Reads what is on the window at that moment, so a caller that has changed the picture must
// repaint and pump messages first, or it gets the old colour. The coordinates are relative to the
// window's client area.
COLORREF pixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

using Screens = CoreTest;

// The value is a count of seconds: 3725 is 1 x 3600 + 2 x 60 + 5, shown as 1, 02 and 05. Degrees
// are left out when they are zero, and the minutes are then not padded. The last row is the
// smallest int, whose magnitude 2147483648 does not fit an int: 596523 degrees leave 848 seconds,
// which is 14'08".
TEST_F(Screens, TiltTexts) {
    const struct {
        int value;
        std::u16string text;
    } cases[] = {{-307, u"-5'07\""},     {3725, u"1ﾟ02'05\""}, {0, u"0'00\""},
                 {-3600, u"-1ﾟ00'00\""}, {59, u"0'59\""},      {-2147483647 - 1, u"-596523ﾟ14'08\""}};
    for (const auto& c : cases)
        EXPECT_EQ(TiltText(c.value), c.text) << c.value;
}

// The script runs while DoModal is waiting, so it can change the dialog object's tilts under the
// open window. The tap on OK at the end lets DoModal return with the result checked last.
TEST_F(Screens, LevelShowsTheTiltsAndTheBubbleAtFullTravelBeyondTheRange) {
    TiltDialog level;
    level.tilt_x = -307;
    level.tilt_y = 3725;
    level.in_range = 1;
    level.compensator_on = 1;
    on_next_modal([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog), u"気泡管");
        EXPECT_EQ(level.InputMode(), 0u); // "12" before any input-mode message
        EXPECT_EQ(text_of(find_control(dialog, IDC_RANGE_TEXT)), u"コンペンセータ：範囲内");
        EXPECT_FALSE(IsWindowVisible(find_control(dialog, IDCANCEL)));
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_COMPENSATOR_OFF), static_cast<UINT>(BST_UNCHECKED));
        // The open level is in the list of input-state windows; further down it takes a
        // WM_INPSTATE and its input mode follows.
        const auto shown = InputStateWindows();
        EXPECT_NE(std::find(shown.begin(), shown.end(), dialog), shown.end());
        save_screenshot("tslinkT_level_in_range");
        // The picture at (20, 8), above the range text.
        const POINT at{20, 8};
        // GetWindowRect gives screen coordinates. Mapping from the null window turns both corners
        // of the rectangle into the dialog's client coordinates, the ones the picture's position
        // is given in.
        RECT text{};
        GetWindowRect(find_control(dialog, IDC_RANGE_TEXT), &text);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&text), 2);
        EXPECT_GE(text.top, 165);
        // Beyond 1200" the bubble rests at its full travel: (-47, 47) from the centre.
        level.tilt_x = 2000;
        level.tilt_y = -2000;
        level.Repaint();
        olza::testkit::pump();
        // The point is (20 + 56 - 47, 8 + 56 - 47) = (29, 17), up and to the left of the picture's
        // centre at (76, 64).
        const COLORREF beyond = pixel(dialog, at.x + 56 - 47, at.y + 56 - 47);
        // Exactly 1200 is the end of the range, so the bubble must lie where 2000 put it.
        // Comparing the two colours alone would also pass on two background pixels, which is why
        // the colour itself is checked after it.
        level.tilt_x = 1200;
        level.tilt_y = -1200;
        level.Repaint();
        olza::testkit::pump();
        EXPECT_EQ(pixel(dialog, at.x + 56 - 47, at.y + 56 - 47), beyond);
        EXPECT_EQ(beyond, RGB(120, 220, 120)); // the bubble's middle
        save_screenshot("tslinkT_level_full_travel");
        SendMessage(dialog, WM_INPSTATE, 1, 0);
        EXPECT_EQ(level.InputMode(), 1u);
        tap(find_control(dialog, IDOK));
    });
    EXPECT_EQ(level.DoModal(), 2); // in range with the compensator already on
}

// The result depends on the check box as it stands when OK is tapped. In range, a compensator
// switched on here gives 1 and one that was already on gives 2; a compensator left or switched off
// gives 6, and OK then closes the level even with in_range at 0.
TEST_F(Screens, LevelResults) {
    struct Case {
        const char* what;
        int8_t in_range, compensator_on;
        bool tick;
        int result;
    } cases[] = {{"in range, compensator switched on", 1, 0, true, 1},
                 {"in range, compensator on", 1, 1, false, 2},
                 {"compensator switched off", 0, 1, true, 6},
                 {"compensator left off", 0, 0, false, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiltDialog level;
        level.in_range = c.in_range;
        level.compensator_on = c.compensator_on;
        on_next_modal([&](HWND dialog) {
            // The box means "off", so the tap reverses the starting state: with compensator_on at
            // 0 it switches the compensator on, with 1 it switches it off.
            if (c.tick)
                tap(find_control(dialog, IDC_COMPENSATOR_OFF));
            tap(find_control(dialog, IDOK));
        });
        EXPECT_EQ(level.DoModal(), c.result);
    }
}

// With the compensator on and the tilt out of range, OK must not close the level. Escape is tried
// twice, before and after cancelling is allowed, and only the second may end the dialog.
TEST_F(Screens, LevelOutOfRangeOnlyBeepsAndEscapeNeedsTheCancelButton) {
    TiltDialog level;
    level.in_range = 0;
    level.compensator_on = 1;
    // The sound log outlives a single dialog, so it is emptied here for the count of one below to
    // mean this test's beep.
    olza::wave_log_clear();
    on_next_modal([&](HWND dialog) {
        EXPECT_EQ(text_of(find_control(dialog, IDC_RANGE_TEXT)), u"コンペンセータ：範囲外");
        save_screenshot("tslinkT_level_out_of_range");
        tap(find_control(dialog, IDOK));
        press(VK_ESCAPE);
        EXPECT_TRUE(IsWindow(dialog)); // still open
        const auto sounds = olza::wave_log();
        // One sound for two refused actions: OK beeps and the refused escape is silent. The size
        // is asserted because the next line indexes the first element.
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].name, u"#893");
        level.cancel_allowed = 1;
        ShowWindow(find_control(dialog, IDCANCEL), SW_SHOW);
        press(VK_ESCAPE);
    });
    // This 2 is IDCANCEL, from the escape. LevelResults expects the same number for OK in range
    // with the compensator on, so the number alone does not tell the two endings apart.
    EXPECT_EQ(level.DoModal(), 2);
}

// A target of 0 means none is named: mode 2 with target 5 puts the 5 into the text, and mode 6
// with 0 drops the bracketed ID line and reads like mode 7.
TEST_F(Screens, WaitTextsAndButtonsByMode) {
    const struct {
        int mode, target;
        std::u16string text;
        bool cancel;
    } cases[] = {
        {0, 0, u"機器のキャリブレーション中...", false},
        {1, 0, u"機器を旋回中...", false},
        {2, 0, u"検索中...", true},
        {2, 5, u"ターゲット5を検索中...", true},
        {3, 0, u"鉛直角補正中...", false},
        {4, 0, u"センタリング移動中...", false},
        {5, 0, u"角度設定中...", false},
        {6, 7, u"自動運転中...\n(ターゲットID=7)", true},
        {6, 0, u"自動運転中...", true},
        {7, 0, u"自動運転中...", true},
        {8, 0, u"", true},
        {9, 0, u"取り込み中です...", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " target " << c.target);
        WaitDialog wait;
        wait.mode = c.mode;
        wait.target = c.target;
        on_next_modal([&](HWND dialog) {
            EXPECT_EQ(text_of(find_control(dialog, IDC_WAIT_TEXT)), c.text);
            EXPECT_EQ(IsWindowVisible(find_control(dialog, IDCANCEL)) != 0, c.cancel);
            EXPECT_EQ(IsWindowVisible(find_control(dialog, IDC_WAIT_PROGRESS)) != 0, c.mode == 9);
            EXPECT_EQ(text_of(dialog), c.mode == 9 ? u"スナップショット" : u"お待ちください");
            if (c.mode == 2 && c.target == 5)
                save_screenshot("tslinkT_wait_search");
            press(VK_ESCAPE); // ends only a run that can be cancelled
            if (!c.cancel)
                wait.EndDialog(1); // as the status bar ends it when the operation is done
        });
        // Escape comes first in each run and gives 3 where cancelling is allowed. Elsewhere it
        // must be ignored, so that the 1 passed to EndDialog is what comes back.
        EXPECT_EQ(wait.DoModal(), c.cancel ? 3 : 1);
    }
}

// Aborting does not close the wait screen by itself: it changes the text, greys the button and
// tells the status bar. The screen ends when progress reaches 100, and the result then says
// whether an abort was asked for, 3 or 1.
TEST_F(Screens, SnapshotEndsWithTheTransferAbortedOrNot) {
    TestStatusBar& status_bar = bar();
    open_library(status_bar.hwnd());
    for (bool abort : {false, true}) {
        SCOPED_TRACE(abort ? "aborted" : "complete");
        WaitDialog wait;
        wait.mode = 9;
        // Both passes share one status bar, so messages from opening the library or from the pass
        // before must go before the exact comparison below.
        status_bar.messages.clear();
        on_next_modal([&](HWND dialog) {
            wait.OnProgress(40);
            olza::testkit::pump();
            EXPECT_EQ(SendMessage(find_control(dialog, IDC_WAIT_PROGRESS), PBM_GETPOS, 0, 0), 40);
            if (abort) {
                tap(find_control(dialog, IDC_WAIT_ABORT));
                EXPECT_EQ(text_of(find_control(dialog, IDC_WAIT_TEXT)), u"中止しています");
                EXPECT_FALSE(IsWindowEnabled(find_control(dialog, IDC_WAIT_ABORT)));
                save_screenshot("tslinkT_wait_snapshot_aborting");
                EXPECT_EQ(status_bar.messages, (std::vector<BarMessage>{{WM_INSTSCREEN, 14, 24}}));
            }
            wait.OnProgress(100);
        });
        EXPECT_EQ(wait.DoModal(), abort ? 3 : 1);
    }
}

} // namespace
} // namespace tscore_test
