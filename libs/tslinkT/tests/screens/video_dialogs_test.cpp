// The picture adjustment and display settings dialogs headless: limits and enabling, the
// camera requests, the range's order and limits, with screenshots.

#include "libs/tslinkT/screens/jpeg_dialog.h"
#include "libs/tslinkT/screens/overlay_settings.h"
#include "libs/tslinkT/screens/video_adjust_dialog.h"
#include "libs/tslinkT/screens/video_range_dialog.h"
#include "libs/tslinkT/screens/video_resource.h"
#include "libs/tslinkT/screens/video_settings.h"
#include "libs/tslinkT/tests/core/core_fixture.h"

#include "platform/core/constants.h"
#include "platform/user/commdlg/choose_color.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/edit.h"
#include "platform/user/metrics.h"

namespace tscore_test {
namespace {

using olza::testkit::find_control;
using olza::testkit::on_next_modal;
using olza::testkit::save_screenshot;
using olza::testkit::tap;

// Drives the picture adjustment, colour, range and image settings dialogs as a user would, without
// a visible screen. DoModal blocks until its dialog closes, so each test first queues a handler
// with on_next_modal; the handler works the controls, checks them and closes the dialog, and the
// checks on stored results follow DoModal. The adjustment and range dialogs write to settings
// shared by the whole process, which are therefore reset before and after each test. The image
// dialog keeps its codes in its own members instead.
class VideoDialogs : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        SetVideoSettings({});
        ResetOverlaySettings();
        // The library reports to the bar's window, which is how the camera requests end up in
        // bar().messages.
        open_library(bar().hwnd());
    }
    void TearDown() override {
        SetVideoSettings({});
        ResetOverlaySettings();
        CoreTest::TearDown();
    }
    static bool enabled(HWND dialog, int id) { return IsWindowEnabled(find_control(dialog, id)) != FALSE; }
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would cause is
    // sent by hand; without it the dialog would not react to the new selection.
    static void pick(HWND dialog, int id, int index) {
        SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(find_control(dialog, id)));
    }
};

TEST_F(VideoDialogs, AdjustmentLimitsEnablingAndCameraRequests) {
    VideoSettings start;
    // Both values start one step from their limits, 9 and 1, so a single tap reaches the limit and
    // must disable the button.
    start.brightness = 8;
    start.contrast = 2;
    SetVideoSettings(start);
    VsetDialog adjust;
    on_next_modal([&](HWND dialog) {
        EXPECT_EQ(olza::testkit::text_of(dialog), u"調整");
        RECT r{}, work{};
        GetWindowRect(dialog, &r);
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_EQ(r.right, work.right);
        EXPECT_EQ(r.top, 0);
        // Inverted reticle (the default): the colour button off, the shape list on.
        EXPECT_FALSE(enabled(dialog, IDC_ADJ_COLOUR));
        EXPECT_TRUE(enabled(dialog, IDC_ADJ_SHAPE));
        tap(find_control(dialog, IDC_ADJ_BRIGHT_UP));
        EXPECT_EQ(olza::testkit::text_of(find_control(dialog, IDC_ADJ_BRIGHT)), u"9");
        EXPECT_FALSE(enabled(dialog, IDC_ADJ_BRIGHT_UP)); // no tenth step
        tap(find_control(dialog, IDC_ADJ_CONTRAST_DOWN));
        EXPECT_EQ(CurrentVideoSettings().contrast, 1);
        EXPECT_FALSE(enabled(dialog, IDC_ADJ_CONTRAST_DOWN));
        pick(dialog, IDC_ADJ_BALANCE, 2);
        // White balance is stored counting from 1, so item 2 gives 3; the reticle shape below is
        // stored as the item's own index.
        EXPECT_EQ(CurrentVideoSettings().white_balance, 3);
        pick(dialog, IDC_ADJ_RETICLE, 0); // none: colour and shape off
        EXPECT_FALSE(enabled(dialog, IDC_ADJ_COLOUR));
        EXPECT_FALSE(enabled(dialog, IDC_ADJ_SHAPE));
        pick(dialog, IDC_ADJ_RETICLE, 1); // chosen colour: both on
        EXPECT_TRUE(enabled(dialog, IDC_ADJ_COLOUR));
        EXPECT_TRUE(enabled(dialog, IDC_ADJ_SHAPE));
        pick(dialog, IDC_ADJ_SHAPE, 2);
        EXPECT_EQ(CurrentVideoSettings().reticle_shape, 2);
        save_screenshot("tslinkT_video_adjust");
        tap(find_control(dialog, IDOK));
    });
    adjust.DoModal();
    EXPECT_TRUE(adjust.Changed());
    EXPECT_EQ(CurrentVideoSettings().brightness, 9);
    // Brightness, contrast and white balance each send one request, in the order they were
    // changed. The reticle picks send none, so an extra message here means a display-only setting
    // reached the camera.
    EXPECT_EQ(
        bar().messages,
        (std::vector<BarMessage>{{WM_INSTSCREEN, 14, 11}, {WM_INSTSCREEN, 14, 12}, {WM_INSTSCREEN, 14, 13}}));
}

TEST_F(VideoDialogs, ColourButtonOpensTheChooserOnTheReticleColour) {
    namespace cc = olza::colour_chooser;
    // Pure blue makes each component recognisable: the chooser must open with blue 255 and red 0,
    // and typing only green 128 must give RGB(0, 128, 255).
    const COLORREF kStart = RGB(0, 0, 255);
    const struct {
        const char* what;
        std::function<void(HWND)> in_chooser;
        COLORREF expected;
        bool changed;
    } cases[] = {
        {"swatch and OK",
         [&](HWND chooser) {
             save_screenshot("tslinkT_video_adjust_colour");
             tap(find_control(chooser, cc::kBasicFirst + 16));
             tap(find_control(chooser, IDOK));
         },
         cc::basic_colour(16), true},
        {"typed and OK",
         [&](HWND chooser) {
             // WM_NEXTDLGCTL with TRUE moves the focus to the given control and selects an edit
             // field's text, so the typed 128 replaces the old value instead of being added to it.
             SendMessage(chooser, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(find_control(chooser, cc::kGreen)),
                         TRUE);
             olza::testkit::type(u"128");
             tap(find_control(chooser, IDOK));
         },
         RGB(0, 128, 255), true},
        {"swatch and Cancel",
         [&](HWND chooser) {
             tap(find_control(chooser, cc::kBasicFirst + 16));
             tap(find_control(chooser, IDCANCEL));
         },
         kStart, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VideoSettings start;
        // Mode 1 is the chosen colour; in the default inverted mode the colour button is disabled
        // and the tap could not open the chooser.
        start.reticle_mode = 1;
        start.reticle_colour = kStart;
        SetVideoSettings(start);
        VsetDialog adjust;
        on_next_modal([&](HWND dialog) {
            HWND button = find_control(dialog, IDC_ADJ_COLOUR);
            // The chooser is a second modal inside the first. Its handler must be queued before
            // the tap, which returns only once the chooser has closed.
            on_next_modal([&](HWND chooser) {
                EXPECT_EQ(olza::testkit::text_of(chooser), u"色の設定");
                EXPECT_EQ(olza::testkit::text_of(find_control(chooser, cc::kBlue)), u"255"); // the reticle's
                EXPECT_EQ(olza::testkit::text_of(find_control(chooser, cc::kRed)), u"0");
                c.in_chooser(chooser);
            });
            tap(button);
            // The new colour is already stored while the adjustment dialog is still open, before
            // its own OK.
            EXPECT_EQ(CurrentVideoSettings().reticle_colour, c.expected);
            RECT r{};
            GetClientRect(button, &r);
            HDC dc = GetDC(button);
            EXPECT_EQ(GetPixel(dc, r.right / 2, r.bottom / 2), c.expected); // the sample repainted
            ReleaseDC(button, dc);
            tap(find_control(dialog, IDOK));
        });
        adjust.DoModal();
        EXPECT_EQ(adjust.Changed(), c.changed);
        EXPECT_TRUE(bar().messages.empty()); // the colour is no camera setting
    }
}

TEST_F(VideoDialogs, RangeKeepsItsOrderAndLimits) {
    VdatDialog range;
    on_next_modal([&](HWND dialog) {
        EXPECT_EQ(olza::testkit::text_of(find_control(dialog, IDC_RANGE_MAX)), u"999");
        EXPECT_FALSE(enabled(dialog, IDC_RANGE_MIN));
        tap(find_control(dialog, IDC_RANGE_ON));
        EXPECT_TRUE(OverlaySettings().range_on);
        EXPECT_TRUE(enabled(dialog, IDC_RANGE_MIN));
        // Setting the text from code moves no focus, so EN_KILLFOCUS is sent by hand to make the
        // dialog take the entry. The text read back is the value after correction.
        const auto enter = [&](int id, const char16_t* text) {
            SetDlgItemText(dialog, id, text);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                        reinterpret_cast<LPARAM>(find_control(dialog, id)));
            return olza::testkit::text_of(find_control(dialog, id));
        };
        // The entries build on each other: lowering the maximum to 300 first is what makes the
        // following 500 too large for the minimum.
        EXPECT_EQ(enter(IDC_RANGE_MAX, u"300"), u"300");
        EXPECT_EQ(enter(IDC_RANGE_MIN, u"500"), u"300"); // not above the maximum
        EXPECT_EQ(enter(IDC_RANGE_MIN, u"-20"), u"0");
        EXPECT_EQ(enter(IDC_RANGE_MAX, u"12000"), u"9999");
        EXPECT_EQ(enter(IDC_RANGE_MIN, u"abc"), u"0");
        tap(find_control(dialog, IDC_RANGE_HIDE_STAKED));
        EXPECT_TRUE(OverlaySettings().hide_staked);
        save_screenshot("tslinkT_video_range");
        tap(find_control(dialog, IDOK));
    });
    range.DoModal();
    EXPECT_EQ(OverlaySettings().minimum, 0);
    EXPECT_EQ(OverlaySettings().maximum, 9999);
}

TEST_F(VideoDialogs, ImageSettingsShowTheCodesAndTakeTheChoiceOnOk) {
    // Codes count from 1 and list items from 0, so size 2 selects item 1. Size 0 and quality 9
    // match no item and fall to the last ones, 3 and 2.
    const struct {
        int size, quality;                                  // before the run
        int shown_size, shown_q;                            // the selected items
    } cases[] = {{2, 2, 1, 1}, {1, 3, 0, 2}, {0, 9, 3, 2}}; // unknown codes: the last items
    for (const auto& c : cases) {
        JpegDialog settings;
        settings.size_code = c.size;
        settings.quality_code = c.quality;
        on_next_modal([&](HWND dialog) {
            EXPECT_EQ(olza::testkit::text_of(dialog), u"画像設定");
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_JPEG_SIZE, CB_GETCURSEL, 0, 0), c.shown_size);
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_JPEG_QUALITY, CB_GETCURSEL, 0, 0), c.shown_q);
            save_screenshot("tslinkT_image_settings");
            // No CBN_SELCHANGE is sent here, so the dialog has to read both lists when OK arrives:
            // item 3 becomes size code 4, item 0 quality code 1.
            SendDlgItemMessage(dialog, IDC_JPEG_SIZE, CB_SETCURSEL, 3, 0);
            SendDlgItemMessage(dialog, IDC_JPEG_QUALITY, CB_SETCURSEL, 0, 0);
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(settings.DoModal(), IDOK);
        EXPECT_EQ(settings.size_code, 4);
        EXPECT_EQ(settings.quality_code, 1);
    }
    // Cancelled: the codes stay.
    JpegDialog cancelled;
    on_next_modal([&](HWND dialog) {
        // Item 0 would give size code 1, so finding the initial 2 afterwards shows that Cancel
        // discarded the choice.
        SendDlgItemMessage(dialog, IDC_JPEG_SIZE, CB_SETCURSEL, 0, 0);
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    cancelled.DoModal();
    EXPECT_EQ(cancelled.size_code, 2);
}

} // namespace
} // namespace tscore_test
