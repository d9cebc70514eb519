// The control screen headless: the pads' and dials' hit tests as tables, the turn page's pad,
// step pad, speed and turn buttons, the arrow keys, the tabs, and the protractor's drags and
// back sight, with the turn requests the status bar gets; screenshots of both pages.

#include "libs/tslinkT/screens/video_control_dialog.h"
#include "libs/tslinkT/screens/video_control_geometry.h"
#include "libs/tslinkT/screens/video_resource.h"
#include "libs/tslinkT/tests/core/core_fixture.h"

#include "platform/core/constants.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/button.h"
#include "platform/user/position.h"

namespace tscore_test {
namespace {

using olza::testkit::find_control;
using olza::testkit::on_next_modal;
using olza::testkit::press;
using olza::testkit::pump;
using olza::testkit::save_screenshot;
using olza::testkit::tap;

TEST(ControlGeometry, StepPad) {
    const struct {
        int dx, dy;
        TurnDirection d;
    } cases[] = {{20, 0, kTurnRight}, {-16, 13, kTurnLeft},  {0, -14, kTurnUp}, {15, 30, kTurnDown},
                 {16, 14, kTurnNone}, {-20, -20, kTurnNone}, {0, 0, kTurnNone}, {15, 13, kTurnNone}};
    for (const auto& c : cases)
        EXPECT_EQ(StepPadDirection(c.dx, c.dy), c.d) << c.dx << "," << c.dy;
    // The direction pad keeps the video pad's rule; its codes are the turn requests'.
    EXPECT_EQ(TurnPadDirection(20, 2, 120), kTurnRight);
    EXPECT_EQ(TurnPadDirection(0, 0, 120), kTurnDown); // the exact centre counts as down
    EXPECT_EQ(TurnPadDirection(-2, -20, 120), kTurnUp);
    EXPECT_EQ(TurnPadDirection(-61, 0, 120), kTurnNone);
}

TEST(ControlGeometry, DialPresses) {
    const RECT h{45, 20, 158, 133}, v{190, 20, 251, 133};
    // The horizontal dial's centre is (101, 76), the vertical dial's (194, 76).
    const struct {
        int x, y, va;
        int drag;
        double gon;
    } cases[] = {
        {140, 76, 324000, 1, 100}, // level to the right: 90 degrees
        {101, 40, 324000, 1, 0},   // straight up
        {70, 76, 324000, 1, 300},  // to the left
        {104, 79, 324000, 0, 0},   // within 5 pixels of the centre
        {101, 134, 324000, 0, 0},  // outside the circle
        {230, 76, 324000, 2, 100}, // vertical dial, level: zenith 90 degrees
        {230, 40, 324000, 2, 50},  // up and right: zenith 45 degrees
        {230, 76, 972000, 2, 300}, // face 2: level reads 270 degrees
        {192, 60, 324000, 0, 0},   // the left half of the vertical dial's square
        {196, 78, 324000, 0, 0},   // its centre
    };
    for (const auto& c : cases) {
        const DialPress p = ProtractorPress(h, v, c.x, c.y, c.va);
        EXPECT_EQ(p.drag, c.drag) << c.x << "," << c.y;
        if (c.drag) {
            EXPECT_NEAR(p.target, c.gon, 1e-9) << c.x << "," << c.y;
        }
    }
    EXPECT_EQ(DialTargetText(100), u" 90-00-00");
    EXPECT_EQ(DialTargetText(400.0 + 1.0 / 3240), u"  0-00-01");
    EXPECT_EQ(DialTargetText(-1.0 / 3240), u"359-59-59");
    EXPECT_EQ(DialTargetText(100, [](int s) { return 648000 - s; }), u" 90-00-00");
}

class ControlScreen : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        open_library(bar().hwnd());
    }
    // The turn requests but the speed query (its pointer differs from run to run).
    std::vector<std::pair<WPARAM, LPARAM>> turns() const {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        for (const BarMessage& m : m_bar->messages)
            if (m.message == WM_INSTTURN && m.wparam != 5)
                out.emplace_back(m.wparam, m.lparam);
        return out;
    }
    void clear() { m_bar->messages.clear(); }
    static void mouse(HWND page, UINT message, POINT at) {
        SendMessage(page, message, 0, MAKELPARAM(at.x, at.y));
    }
    static POINT centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static bool enabled(HWND dialog, int id) { return IsWindowEnabled(find_control(dialog, id)) != FALSE; }
    static void select_tab(HWND dialog, int tab) {
        SendDlgItemMessage(dialog, IDC_CTRL_TABS, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        NMHDR header{find_control(dialog, IDC_CTRL_TABS), IDC_CTRL_TABS, TCN_SELCHANGE};
        SendMessage(dialog, WM_NOTIFY, IDC_CTRL_TABS, reinterpret_cast<LPARAM>(&header));
    }
    using Turns = std::vector<std::pair<WPARAM, LPARAM>>;
};

TEST_F(ControlScreen, TurnPagePadStepsSpeedAndButtons) {
    CtrlDialog control;
    on_next_modal([&](HWND dialog) {
        EXPECT_EQ(olza::testkit::text_of(dialog), u"コントロール");
        EXPECT_FALSE(enabled(dialog, IDC_CTRL_SEARCH)); // not a robotic instrument
        CtrlTurnDialog& page = control.TurnPage();
        EXPECT_EQ(page.Speed(), 3); // read from the status bar
        control.SetAngleText(u"HA: 90-00-00\tVA: 90-00-00");
        pump();
        save_screenshot("tslinkT_control_turn_page");
        // The tab control's background beside its tabs is the screen's pale green.
        HWND tabs = find_control(dialog, IDC_CTRL_TABS);
        RECT strip{};
        GetClientRect(tabs, &strip);
        HDC tab_dc = GetDC(tabs);
        EXPECT_EQ(GetPixel(tab_dc, strip.right - 3, 2), RGB(230, 255, 230));
        ReleaseDC(tabs, tab_dc);
        HWND p = page.m_hWnd;
        const POINT pad = centre(CtrlTurnDialog::PadRect());

        // Pressed right, dragged out of the circle and on, released: one stop.
        mouse(p, WM_LBUTTONDOWN, {pad.x + 30, pad.y});
        mouse(p, WM_MOUSEMOVE, {pad.x + 70, pad.y});
        mouse(p, WM_MOUSEMOVE, {pad.x + 80, pad.y + 5});
        mouse(p, WM_LBUTTONUP, {pad.x + 80, pad.y + 5});
        EXPECT_EQ(turns(), (Turns{{3, 0}, {0, 0}}));
        EXPECT_EQ(page.Direction(), kTurnRight);       // lit until the turn has ended
        mouse(p, WM_LBUTTONDOWN, {pad.x, pad.y - 30}); // busy: nothing
        mouse(p, WM_LBUTTONUP, {pad.x, pad.y - 30});
        EXPECT_EQ(turns().size(), 2u);
        control.TurnEnded();
        clear();

        // The step pad: one degree left; its corner presses nothing.
        const POINT step = centre(CtrlTurnDialog::StepRect());
        mouse(p, WM_LBUTTONDOWN, {step.x - 30, step.y});
        mouse(p, WM_LBUTTONUP, {step.x - 30, step.y});
        control.TurnEnded();
        mouse(p, WM_LBUTTONDOWN, {step.x + 30, step.y + 30});
        mouse(p, WM_LBUTTONUP, {step.x + 30, step.y + 30});
        EXPECT_EQ(turns(), (Turns{{14, 0}}));
        clear();

        // Speed: ">" at 4 stays 4 and still tells the status bar.
        tap(find_control(p, IDC_CTRL_FASTER));
        tap(find_control(p, IDC_CTRL_FASTER));
        tap(find_control(p, IDC_CTRL_SLOWER));
        EXPECT_EQ(turns(), (Turns{{6, 4}, {6, 4}, {6, 3}}));
        clear();

        // "鉛直正面へ旋回" blocks the pads, the other buttons and the keys until the reset.
        tap(find_control(p, IDC_CTRL_LEVEL));
        EXPECT_EQ(IsDlgButtonChecked(p, IDC_CTRL_LEVEL), BST_CHECKED);
        tap(find_control(p, IDC_CTRL_ZERO));
        mouse(p, WM_LBUTTONDOWN, {pad.x, pad.y - 30});
        mouse(p, WM_LBUTTONUP, {pad.x, pad.y - 30});
        tap(find_control(dialog, IDC_CTRL_CENTRE));
        press(VK_LEFT);
        EXPECT_EQ(turns(), (Turns{{21, 0}}));
        EXPECT_EQ(IsDlgButtonChecked(p, IDC_CTRL_ZERO), BST_UNCHECKED);
        control.TurnEnded();
        EXPECT_EQ(IsDlgButtonChecked(p, IDC_CTRL_LEVEL), BST_UNCHECKED);
        clear();

        // Arrow keys turn while held; another key's release does not stop.
        SendMessage(dialog, WM_KEYDOWN, VK_UP, 0);
        SendMessage(dialog, WM_KEYDOWN, VK_UP, 0); // auto-repeat
        SendMessage(dialog, WM_KEYUP, VK_LEFT, 0);
        EXPECT_EQ(turns(), (Turns{{1, 0}}));
        EXPECT_EQ(control.Protractor().State(), ProtDialog::kKeyTurning);
        SendMessage(dialog, WM_KEYUP, VK_UP, 0);
        EXPECT_EQ(turns(), (Turns{{1, 0}, {0, 0}}));
        control.TurnEnded();
        clear();

        // Switching tabs sends a stop; the page is kept for the next run.
        select_tab(dialog, 1);
        EXPECT_EQ(turns(), (Turns{{0, 0}}));
        EXPECT_TRUE(IsWindowVisible(control.Protractor().m_hWnd));
        EXPECT_FALSE(IsWindowVisible(page.m_hWnd));
        clear();
        press(VK_ESCAPE);
    });
    control.DoModal();
    EXPECT_EQ(turns(), (Turns{{0, 0}}));
    EXPECT_EQ(control.CurrentPage(), 1);
}

TEST_F(ControlScreen, ProtractorDragsAndBackSight) {
    m_core->Measure().capability1 = 0x100; // robotic: the search range, centring and search
    CtrlDialog control;
    control.Protractor().SetAngles(324000, 324000);
    control.Protractor().SetSearchRange(1292400, 7200, 320400, 331200);
    on_next_modal([&](HWND dialog) {
        EXPECT_TRUE(enabled(dialog, IDC_CTRL_SEARCH));
        select_tab(dialog, 1);
        clear();
        ProtDialog& prot = control.Protractor();
        HWND p = prot.m_hWnd;
        EXPECT_FALSE(enabled(p, IDC_CTRL_BACKSIGHT)); // no back sight set

        // Within 5 pixels of the centre, or on the vertical dial's left half: nothing.
        for (POINT at : {POINT{103, 78}, POINT{192, 60}}) {
            mouse(p, WM_LBUTTONDOWN, at);
            mouse(p, WM_LBUTTONUP, at);
        }
        EXPECT_TRUE(turns().empty());
        EXPECT_EQ(prot.State(), ProtDialog::kIdle);

        // The horizontal needle dragged level to the right: 100 gon, request 31 on release.
        mouse(p, WM_LBUTTONDOWN, {101, 40});
        mouse(p, WM_MOUSEMOVE, {140, 76});
        EXPECT_EQ(prot.Drag(), 1);
        pump();
        save_screenshot("tslinkT_control_protractor_drag");
        mouse(p, WM_LBUTTONUP, {140, 76});
        EXPECT_EQ(turns(), (Turns{{31, 0}}));
        EXPECT_DOUBLE_EQ(prot.Target(), 100);
        EXPECT_EQ(prot.State(), 1);
        // While it turns the dials ignore the pointer, and the keys do nothing.
        mouse(p, WM_LBUTTONDOWN, {230, 76});
        mouse(p, WM_LBUTTONUP, {230, 76});
        SendMessage(dialog, WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_EQ(turns().size(), 1u);
        control.TurnEnded();
        EXPECT_EQ(prot.State(), ProtDialog::kIdle);
        clear();
        press(VK_ESCAPE);
    });
    control.DoModal();

    // With a back sight of 0 the button turns to 0 gon.
    m_core->SetBackSight(0);
    on_next_modal([&](HWND dialog) {
        ProtDialog& prot = control.Protractor();
        clear();
        ASSERT_TRUE(enabled(prot.m_hWnd, IDC_CTRL_BACKSIGHT));
        pump();
        save_screenshot("tslinkT_control_protractor");
        tap(find_control(prot.m_hWnd, IDC_CTRL_BACKSIGHT));
        EXPECT_EQ(turns(), (Turns{{31, 0}}));
        EXPECT_EQ(prot.Target(), 0);
        control.TurnEnded();
        SendMessage(dialog, WM_CLOSE, 0, 0);
    });
    control.DoModal();
}

} // namespace
} // namespace tscore_test
