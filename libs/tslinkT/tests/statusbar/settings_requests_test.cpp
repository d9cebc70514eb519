// The library's settings, turning and robot screens as a program meets them through the status
// bar against the simulated instrument: event 50 with the screen's number and the follow-ups,
// the turning screen's turns, the robot mode's suspend, the automatic search run, and a
// surveyor's reflector constants measured against the world.

#include "libs/tslinkT/screens/settings_screens_resource.h"
#include "libs/tslinkT/statusbar/statusbar_resource.h"
#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"

#include "sim/instrument/geometry.h"
#include "sim/instrument/tests/station_sighting.h"

#include "platform/core/handles.h"
#include "platform/device/power.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/dialog/dialog.h"

#include <cmath>

namespace tsbar_test {
namespace {

constexpr UINT kSettingsInstScreen = 0x0400 + 112;

class LibrarySettings : public StatusBarTest {
protected:
    // Runs TSLINKDlgExecute(n) with script inside the screen it opens.
    static int execute(int n, const std::function<void(HWND)>& script) {
        olza::testkit::on_next_modal(script);
        const int result = TSLINKDlgExecute(n);
        olza::testkit::forget_pending_answers();
        return result;
    }
    static void ok(HWND screen) { SendMessage(screen, WM_COMMAND, IDOK, 0); }
    static void choose(HWND d, int id, int i) {
        SendDlgItemMessage(d, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(GetDlgItem(d, id)));
    }
    static void enter(HWND d, int id, const char16_t* text, int next) {
        SetFocus(GetDlgItem(d, id));
        SetDlgItemText(d, id, text);
        SetFocus(GetDlgItem(d, next));
        olza::testkit::pump();
    }
    int degrees(int item) const { return static_cast<int>(std::lround(TSLINKGetAngleData(item) / 3600.0)); }
};

TEST_F(LibrarySettings, EachScreenEndsWithEvent50AndItsFollowUp) {
    ASSERT_TRUE(ready());
    TSLINKGuideBeacon(1); // on, slow
    run_for(200);
    struct Case {
        int n;
        std::function<void(HWND)> script;
        std::vector<int> events; // besides the angle reports
    };
    const Case cases[] = {
        {2, [](HWND d) { enter(d, IDC_TG_PC1, u"-17", IDC_TG_PC2), ok(d); }, {50}},
        {3, ok, {50}},
        {4, [](HWND d) { choose(d, IDC_GL_BLINK, 1), ok(d); }, {36, 50}}, // the light on again, fast
        {5, ok, {50}},
        {6, ok, {50}},
        {7, ok, {50}},
        {8, ok, {50}},
        {9, ok, {50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const size_t from = view().events().size();
        EXPECT_EQ(execute(c.n, c.script), 0);
        run_for(300);
        EXPECT_EQ(view().since(from, {0, 10, 20, 21, 22}), c.events);
        EXPECT_EQ(view().data_of(50, from), std::vector<LPARAM>{c.n});
    }
    EXPECT_EQ(line(IDC_SB_PRISMCONST), u"-17mm");
    EXPECT_EQ(TSLINKGetCnfMode(20), 1);
    // A cancelled screen changes nothing and says nothing.
    const size_t from = view().events().size();
    EXPECT_EQ(execute(4, [](HWND d) { choose(d, IDC_GL_BLINK, 2), SendMessage(d, WM_COMMAND, IDCANCEL, 0); }),
              0);
    run_for(200);
    EXPECT_EQ(view().since(from, {0, 10, 20, 21, 22}), std::vector<int>{});
    EXPECT_EQ(TSLINKGetCnfMode(20), 1);
}

// What the instrument settings screen changes reaches the instrument at once: the illumination
// level on the instrument's own scale and the back-face light; the connect sends them too.
TEST_F(LibrarySettings, InstrumentScreenChangesReachTheInstrument) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(run_until([&] { return instrument().state().reticle == 0; }))
        << "the connect sends the level";
    EXPECT_EQ(execute(7,
                      [&](HWND d) {
                          for (int i = 0; i < 8; ++i)
                              olza::testkit::tap(olza::testkit::find_control(d, IDC_IS_RIGHT));
                          run_until([&] { return instrument().state().reticle == 10; });
                          olza::testkit::tap(olza::testkit::find_control(d, IDC_IS_FACE2_LIGHT));
                          run_until([&] { return instrument().state().back_face_light == 1; });
                          ok(d);
                      }),
              0);
    EXPECT_EQ(instrument().state().reticle, 10) << "level 8 is step 10 of the instrument";
    EXPECT_EQ(instrument().state().back_face_light, 1);
}

// The connect gives the instrument the non-prism settings of the record.
TEST_F(LibrarySettings, ConnectSendsTheNonPrismSettings) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(run_until([&] { return instrument().state().range_to >= 0; }));
    const tssim::Instrument::State s = instrument().state();
    EXPECT_NEAR(s.deviation_limit, 0.003, 1e-9);
    EXPECT_EQ(s.weak_signals, 0);
    EXPECT_EQ(s.range_from, 2);
    EXPECT_EQ(s.range_to, 300);
}

// A given distance focuses the telescope there; without one it measures and focuses to what it
// measured.
TEST_F(LibrarySettings, AutoFocusFocusesTheTelescope) {
    ASSERT_TRUE(ready());
    EXPECT_EQ(TSLINKAutoFocus2(12.5), 0);
    ASSERT_TRUE(run_until([&] { return std::abs(instrument().state().focus - 12.5) < 1e-6; }));
    ASSERT_TRUE(instrument().aim_at(1));
    EXPECT_EQ(TSLINKAutoFocus2(1e-37), 0);
    ASSERT_TRUE(run_until([&] { return std::abs(instrument().state().focus - 12.5) > 1e-3; }, 5, 30000));
    EXPECT_GT(instrument().state().focus, 0.0);
}

// Angles without noise, so that a turn reads back exactly.
class QuietLibrarySettings : public LibrarySettings {
protected:
    tssim::World world() const override { return QuietWorld(); }
};

TEST_F(QuietLibrarySettings, TurningScreenTurnsToItsAnglesAndKeepsThem) {
    ASSERT_TRUE(ready());
    bool turned = false;
    olza::testkit::on_next_modal([&](HWND d) {
        enter(d, IDC_TN_HA, u"30.0000", IDC_TN_VA);
        enter(d, IDC_TN_VA, u"80.0000", IDC_TN_HA);
        // The turn runs under its own wait screen, which its end closes.
        inside_next_screen([&](HWND wait) { run_until([&] { return !IsWindowVisible(wait); }, 20, 30000); });
        olza::testkit::tap(GetDlgItem(d, IDC_TN_START));
        turned = run_until([&] { return degrees(1) == 30 && degrees(3) == 80; }, 20, 30000);
        ok(d);
    });
    PostMessage(TSLINKHwnd(), kSettingsInstScreen, 7, 0);
    ASSERT_TRUE(run_until([&] { return turned; }, 20, 40000));
    olza::testkit::forget_pending_answers();
    // The next opening shows the stored angles.
    std::u16string ha;
    olza::testkit::on_next_modal([&](HWND d) {
        SetFocus(GetDlgItem(d, IDC_TN_START));
        ha = olza::testkit::text_of(GetDlgItem(d, IDC_TN_HA));
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    PostMessage(TSLINKHwnd(), kSettingsInstScreen, 7, 0);
    ASSERT_TRUE(run_until([&] { return !ha.empty(); }));
    EXPECT_EQ(ha, u" 30-00-00");
}

TEST_F(LibrarySettings, RobotModeConfirmedSuspendsTheCollector) {
    ASSERT_TRUE(ready());
    const size_t before = olza::power_state_requests().size();
    bool confirmed = false;
    olza::testkit::on_next_modal([&](HWND robot) {
        inside_next_screen([&](HWND notice) {
            confirmed = true;
            olza::testkit::tap(GetDlgItem(notice, IDOK));
        });
        // The status bar closes the screen itself once the confirmation's message is in.
        olza::testkit::tap(GetDlgItem(robot, IDC_RM_START));
    });
    PostMessage(TSLINKHwnd(), kSettingsInstScreen, 8, 0);
    ASSERT_TRUE(run_until([&] { return olza::power_state_requests().size() > before; }, 5, 10000));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(olza::power_state_requests().back().flags, POWER_STATE_SUSPEND);
}

TEST_F(LibrarySettings, AutomaticSearchRunGivesTheWindowBack) {
    ASSERT_TRUE(ready());
    const double h_width = TSLINKGetCnfFactor(110);
    bool shown = false;
    olza::testkit::on_next_modal([&](HWND) {
        inside_next_screen([&](HWND wait) {
            shown = olza::testkit::text_of(GetDlgItem(wait, IDC_WAIT_TEXT)).rfind(u"自動運転中...", 0) == 0;
            olza::testkit::save_screenshot("tslinkT_search_run_wait");
            run_for(500);
            SendMessage(wait, WM_COMMAND, IDCANCEL, 0);
        });
        for (BYTE key : {'1', '3', '7', '9'})
            olza::testkit::press(key);
    });
    PostMessage(TSLINKHwnd(), kSettingsInstScreen, 2, 0);
    ASSERT_TRUE(run_until([&] { return shown; }, 5, 10000));
    run_for(500);
    EXPECT_DOUBLE_EQ(TSLINKGetCnfFactor(110), h_width);
}

// The automatic search run goes round: after each search the window's horizontal range moves a
// quarter turn on, and the instrument changes face and turns to the middle of the new window,
// to search again there.
TEST_F(LibrarySettings, AutomaticSearchRunTurnsAQuarterOnAfterEachSearch) {
    ASSERT_TRUE(ready());
    const int ha = TSLINKGetAngleData(1);
    const auto off = [](int a, int b) {
        const int d = std::abs(a - b) % 1296000;
        return std::min(d, 1296000 - d);
    };
    bool shown = false, quarter = false, half = false;
    olza::testkit::on_next_modal([&](HWND) {
        inside_next_screen([&](HWND wait) {
            shown = true;
            quarter = run_until([&] { return off(TSLINKGetAngleData(1), ha + 324000) <= 60; }, 20, 30000);
            half = quarter &&
                   run_until([&] { return off(TSLINKGetAngleData(1), ha + 648000) <= 60; }, 20, 30000);
            SendMessage(wait, WM_COMMAND, IDCANCEL, 0);
        });
        for (BYTE key : {'1', '3', '7', '9'})
            olza::testkit::press(key);
    });
    PostMessage(TSLINKHwnd(), kSettingsInstScreen, 2, 0);
    ASSERT_TRUE(run_until([&] { return shown; }, 5, 70000));
    EXPECT_TRUE(quarter) << "no turn a quarter on after the first search";
    EXPECT_TRUE(half) << "no second round";
}

// A surveyor's targets: the prism P2 with its -30 mm constant chosen from the prism list, the
// wall W3 measured without a prism.
class SurveyorTargets : public QuietLibrarySettings {
protected:
    // The slope distance to target n as the world has it.
    double true_slope(int n) const { return tssim_test::station_sighting(world(), n).slope; }
    bool measure(int n) {
        const size_t from = view().events().size();
        if (!instrument().aim_at(n) || TSLINKStartDistWithAve(1) != 0)
            return false;
        return run_until([&] { return !view().data_of(20, from).empty(); }, 5, 20000);
    }
};

TEST_F(SurveyorTargets, PrismFromTheListAndTheNonPrismCell) {
    CreateDirectory(u"\\Disk", nullptr);
    CreateDirectory(u"\\Disk\\olzadata", nullptr);
    HANDLE f =
        CreateFile(u"\\Disk\\olzadata\\prism.prm", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    const char list[] = "Standard,-30,\r\nMini,17,\r\n";
    DWORD n = 0;
    WriteFile(f, list, sizeof list - 1, &n, nullptr);
    CloseHandle(f);
    ASSERT_TRUE(ready());
    const tssim::World w = world();
    TSLINKSetCnfFactor(0, w.temperature_c);
    TSLINKSetCnfFactor(1, w.pressure_hpa);

    EXPECT_EQ(execute(2,
                      [](HWND d) {
                          olza::testkit::tap(GetDlgItem(d, IDC_TG_LIST_BUTTON));
                          choose(d, IDC_TG_PRISMS, 0); // "Standard (-30mm)"
                          ok(d);
                      }),
              0);
    run_for(200);
    EXPECT_EQ(line(IDC_SB_PRISMCONST), u"-30mm");
    ASSERT_TRUE(measure(2));
    EXPECT_NEAR(TSLINKGetDistData(4), true_slope(2), 0.001);

    // The menu's reflector cell: non-prism, and the wall is measured.
    olza::testkit::on_next_modal([](HWND menu) {
        RECT c{};
        GetClientRect(menu, &c);
        const int cw = (c.right - c.left - 1) / 4, rh = (c.bottom - c.top) / 3;
        const int x = c.left + 1 + cw / 2, y = c.top + 2 * rh + rh / 2; // cell 1: column 0, bottom row
        SendMessage(menu, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessage(menu, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    });
    const size_t from = view().events().size();
    PostMessage(TSLINKHwnd(), kSettingsInstScreen, 2, 0);
    ASSERT_TRUE(run_until([&] { return !view().data_of(24, from).empty(); }));
    olza::testkit::forget_pending_answers();
    run_for(500);
    EXPECT_EQ(TSLINKGetMsrMode(2), 1) << "non-prism";
    ASSERT_TRUE(measure(3));
    EXPECT_NEAR(TSLINKGetDistData(4), true_slope(3), 0.001);
}

} // namespace
} // namespace tsbar_test
