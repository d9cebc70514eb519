// The control screen through the proxy against the simulated instrument: opened by the screen
// request, its angle line, the protractor's needle dragged to a new direction turns the
// instrument there, and "サーチ" closes the screen and starts the target search through the
// status bar's hot key.

#include "libs/tslinkT/screens/video_control_dialog.h"
#include "libs/tslinkT/screens/video_resource.h"
#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"

#include "platform/core/constants.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/user.h"

#include <sstream>

namespace tsbar_test {
namespace {

constexpr UINT kControlInstScreen = 0x0400 + 112;

double instrument_ha(tssim::Instrument& instrument) {
    std::istringstream in(instrument.control("where"));
    std::string word;
    double ha = 0;
    in >> word >> ha;
    return ha;
}

std::u16string angle_text(int arcsec) {
    WCHAR text[32] = {};
    TSLINKGenAngleString(arcsec, 9, text);
    return text;
}

void no_angle_noise(tssim::World& w) {
    w.angle_noise_sec = 0;
}
using QuietControl = ChangedWorld<no_angle_noise>;

TEST_F(QuietControl, ProtractorTurnsTheInstrumentAndSearchStarts) {
    ASSERT_TRUE(ready());
    bool opened = false, turned = false, searched = false;
    std::u16string line, expected;
    inside_next_screen([&](HWND control) {
        opened = true;
        HWND angles = olza::testkit::find_control(control, IDC_CTRL_ANGLES);
        // The line follows the reports (HA, then VA in the vertical-zero setting).
        run_until([&] {
            line = olza::testkit::text_of(angles);
            expected = u"HA:" + angle_text(TSLINKGetAngleData(1)) + u"\tVA:" +
                       angle_text(TSLINKXchgV0Dir(TSLINKGetAngleData(3)));
            return line == expected;
        });
        // The protractor: the horizontal needle dragged level to the right, 100 gon.
        SendDlgItemMessage(control, IDC_CTRL_TABS, TCM_SETCURSEL, 1, 0);
        NMHDR header{olza::testkit::find_control(control, IDC_CTRL_TABS), IDC_CTRL_TABS, TCN_SELCHANGE};
        SendMessage(control, WM_NOTIFY, IDC_CTRL_TABS, reinterpret_cast<LPARAM>(&header));
        HWND back = olza::testkit::find_window_by_text(u"後視", control);
        HWND page = back ? GetParent(back) : nullptr;
        if (!page) {
            SendMessage(control, WM_CLOSE, 0, 0);
            return;
        }
        SendMessage(page, WM_LBUTTONDOWN, 0, MAKELPARAM(101, 40));
        SendMessage(page, WM_MOUSEMOVE, 0, MAKELPARAM(140, 76));
        SendMessage(page, WM_LBUTTONUP, 0, MAKELPARAM(140, 76));
        turned = run_until([&] { return std::abs(instrument_ha(instrument()) - 90.0) < 0.01; }, 20, 30000);
        run_for(1500, 20); // the turn's end reaches the page
        olza::testkit::pump();
        olza::testkit::save_screenshot("tslinkT_control_after_turn");
        // "サーチ": the control screen closes and the search's wait screen opens.
        inside_next_screen([&](HWND wait) {
            searched = !IsWindowVisible(control);
            run_until([&] { return !IsWindowVisible(wait); }, 20, 30000);
        });
        olza::testkit::tap(olza::testkit::find_control(control, IDC_CTRL_SEARCH));
        run_until([&] { return searched; }, 20, 5000);
        SendMessage(control, WM_CLOSE, 0, 0);
    });
    PostMessage(TSLINKHwnd(), kControlInstScreen, 3, 0);
    ASSERT_TRUE(run_until([&] { return opened; }, 5, 5000));
    olza::testkit::forget_pending_answers();
    EXPECT_EQ(line, expected);
    EXPECT_TRUE(turned) << instrument_ha(instrument());
    EXPECT_TRUE(searched);
}

} // namespace
} // namespace tsbar_test
