// The display settings and rotation dialogs headless, opened by the window's commands.
#include "libs/geopane/tests/window/map_window_fixture.h"

#include "platform/user/commctrl/trackbar.h"
#include "platform/user/commdlg/choose_color.h"

namespace geopane {
namespace {

// Drives the window's two modal dialogs by sending commands and tapping controls, then checks the
// stored settings, the rotation and the painted pixels. Each test queues a handler with
// on_next_modal before it sends the command, because the handler must act and close the dialog
// while the command is still running. Once the command returns, the test reads the results from
// the window or through MapWin_GetAng. SetUp creates the window after the base fixture is ready.
class DialogsTest : public MapWindowTest {
protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        create();
    }
    static int selected(HWND dlg, int id) {
        return int(::SendMessage(::GetDlgItem(dlg, id), CB_GETCURSEL, 0, 0));
    }
    // Pixels of a box that differ from the background, in the image.
    int marked(POINT p, int half) {
        // The background is read afresh on each call, so counts stay valid after the colour
        // changes. A half of 12 scans 25 by 25 pixels.
        const COLORREF bg = wnd().settings().background;
        int n = 0;
        for (int y = p.y - half; y <= p.y + half; ++y)
            for (int x = p.x - half; x <= p.x + half; ++x)
                n += image_at(x, y) != bg;
        return n;
    }
};

TEST_F(DialogsTest, SettingsOpenAsStoredAndAcceptUnchanged) {
    bool seen = false;
    on_next_modal([&](HWND dlg) {
        seen = true;
        EXPECT_EQ(text_of(dlg), u"表示設定");
        EXPECT_EQ(selected(dlg, 1005), 2);
        EXPECT_FALSE(IsWindowEnabled(::GetDlgItem(dlg, 1006))) << "no labels: the text size is greyed";
        EXPECT_EQ(selected(dlg, 1001), 4) << "size 10 is the fifth entry";
        EXPECT_EQ(selected(dlg, 1006), 4);
        save_screenshot("map_display_settings_dialog");
        // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand; otherwise the
        // dialog would not update the text size box.
        HWND kinds = ::GetDlgItem(dlg, 1005);
        ::SendMessage(kinds, CB_SETCURSEL, 0, 0);
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(1005, CBN_SELCHANGE), LPARAM(kinds));
        EXPECT_TRUE(IsWindowEnabled(::GetDlgItem(dlg, 1006))) << "番号 enables it";
        ::SendMessage(kinds, CB_SETCURSEL, 2, 0);
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(1005, CBN_SELCHANGE), LPARAM(kinds));
        tap(::GetDlgItem(dlg, IDOK));
    });
    command(401);
    ASSERT_TRUE(seen);
    EXPECT_EQ(wnd().settings().mark_size, 10);
    EXPECT_EQ(wnd().settings().text_size, 10);
    EXPECT_EQ(wnd().settings().label_kind, 2);
    EXPECT_EQ(::GetFocus(), wnd().m_hWnd) << "the map takes the focus back";

    // Sizes above 20 show as 20 and become 20.
    MapDisplaySettings s = wnd().settings();
    s.mark_size = 30;
    wnd().set_settings(s);
    on_next_modal([&](HWND dlg) {
        // Index 4 stood for size 10; index 9 stands for 20, so merely accepting turns the stored
        // 30 into 20.
        EXPECT_EQ(selected(dlg, 1001), 9);
        tap(::GetDlgItem(dlg, IDOK));
    });
    command(401);
    EXPECT_EQ(wnd().settings().mark_size, 20);
}

TEST_F(DialogsTest, NewColourAndFixedSizesRepaintAndMarksKeepTheirPixels) {
    put_point(1, 0, 0, 2);
    pump();
    const COLORREF chosen = olza::colour_chooser::basic_colour(3);
    // The colour chooser opens from inside this handler, so both handlers are queued, outer dialog
    // first, before the command is sent.
    on_next_modal([&](HWND dlg) {
        tap(::GetDlgItem(dlg, 1010));
        tap(::GetDlgItem(dlg, 1009));
        save_screenshot("map_display_settings_new_colour");
        tap(::GetDlgItem(dlg, IDOK));
    });
    on_next_modal([&](HWND chooser) {
        tap(::GetDlgItem(chooser, olza::colour_chooser::kBasicFirst + 3));
        tap(::GetDlgItem(chooser, IDOK));
    });
    command(401);
    EXPECT_EQ(wnd().settings().background, chosen);
    EXPECT_EQ(wnd().settings().fixed, 1);
    // The image is checked before messages are pumped, the screen only after.
    EXPECT_EQ(image_at(300, 500), chosen) << "repainted in the new colour";
    pump();
    EXPECT_EQ(screen_at(300, 500), chosen);

    const POINT at = pixel_of(0, 0);
    const int before = marked(at, 12);
    ASSERT_GT(before, 0);
    command(421);
    // The point's pixel is worked out again because the command changes the view.
    const POINT zoomed = pixel_of(0, 0);
    EXPECT_EQ(marked(zoomed, 12), before) << "fixed sizes are pixels at any scale";

    // Cancel changes nothing.
    on_next_modal([&](HWND dlg) { tap(::GetDlgItem(dlg, IDCANCEL)); });
    command(401);
    EXPECT_EQ(wnd().settings().background, chosen);
}

TEST_F(DialogsTest, AngleDialogShowsDegreesAndSetsTheRotation) {
    ASSERT_EQ(MapWin_SetAng(45), 0);
    on_next_modal([&](HWND dlg) {
        EXPECT_EQ(text_of(dlg), u"角度設定");
        EXPECT_EQ(text_of(::GetDlgItem(dlg, 1008)), u"45°");
        HWND bar = ::GetDlgItem(dlg, 1007);
        EXPECT_EQ(::SendMessage(bar, TBM_GETRANGEMAX, 0, 0), 359);
        ::SetFocus(bar);
        press(VK_END);
        EXPECT_EQ(text_of(::GetDlgItem(dlg, 1008)), u"359°");
        save_screenshot("map_angle_dialog");
        tap(::GetDlgItem(dlg, IDOK));
    });
    command(429);
    int32_t deg = 0;
    MapWin_GetAng(&deg);
    EXPECT_EQ(deg, 359);
    on_next_modal([&](HWND dlg) { tap(::GetDlgItem(dlg, IDCANCEL)); });
    command(429);
    MapWin_GetAng(&deg);
    EXPECT_EQ(deg, 359);
}

} // namespace
} // namespace geopane
