// The library's functions menu and settings screens as a program meets them: requested through
// the status bar, driven headless against the simulated instrument, their actions and the
// settings-screen protocol seen from the program's side (events, requests, the record).

#include "libs/tslinkT/screens/func_menu_cells.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"
#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"
#include "libs/tslinkT/tests/window_pixels.h"

#include "common/shell_messages.h"

#include "libs/formkit/input_mode_label.h"

#include "platform/core/constants.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"
#include "platform/screen/screen.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/user.h"

#include <cmath>
#include <utility>

namespace tsbar_test {
namespace {

constexpr UINT kInstScreen = 0x0400 + 112;
constexpr UINT kHotKeyMenu = 128;
constexpr UINT WM_INPSTATE = 0x0400 + 101;

// Records the main program's function requests that reach the view.
std::vector<std::pair<WPARAM, LPARAM>> g_functions;
WNDPROC g_view_proc = nullptr;
LRESULT CALLBACK view_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INSTFUNC) {
        g_functions.emplace_back(wparam, lparam);
        return 0;
    }
    return CallWindowProc(g_view_proc, hwnd, message, wparam, lparam);
}

class LibraryScreens : public StatusBarTest {
protected:
    void SetUp() override {
        StatusBarTest::SetUp();
        g_functions.clear();
        g_view_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(view().hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(view_proc)));
    }

    // Posts a screen request and runs fn inside the screen it opens.
    bool in_screen(WPARAM code, const std::function<void(HWND)>& fn) {
        bool ran = false;
        olza::testkit::on_next_modal([&](HWND screen) {
            ran = true;
            fn(screen);
        });
        PostMessage(TSLINKHwnd(), kInstScreen, code, 0);
        const bool opened = run_until([&] { return ran; }, 5, 5000);
        olza::testkit::forget_pending_answers();
        return opened;
    }
    static POINT cell_centre(HWND menu, int k) {
        RECT c{};
        GetClientRect(menu, &c);
        const FuncMenuRect r = FuncMenuCellRect(k, c.left, c.top, c.right, c.bottom);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static void tap_cell(HWND menu, int k) {
        const POINT p = cell_centre(menu, k);
        SendMessage(menu, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessage(menu, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    // Opens the menu, goes to the cell's page with the function-menu key and taps it.
    bool menu_tap(int k) {
        return in_screen(2, [&](HWND menu) {
            if (k >= 12) {
                SendMessage(TSLINKHwnd(), WM_HOTKEY, kHotKeyMenu, 0);
                olza::testkit::pump();
            }
            tap_cell(menu, k);
            if (k >= 12) // back to page one for the next opening
                SendMessage(TSLINKHwnd(), WM_HOTKEY, kHotKeyMenu, 0);
        });
    }
};

TEST_F(LibraryScreens, MenuPagesAndItsActionsReachTheMainProgram) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(in_screen(2, [&](HWND menu) {
        EXPECT_EQ(olza::testkit::text_of(menu), u"機能メニュー ( [Morvane]キーで頁切替 )");
        olza::testkit::save_screenshot("tslinkT_funcmenu_simulator_page1");
        SendMessage(TSLINKHwnd(), WM_HOTKEY, kHotKeyMenu, 0); // the key switches the page
        olza::testkit::pump();
        olza::testkit::save_screenshot("tslinkT_funcmenu_simulator_page2");
        SendMessage(TSLINKHwnd(), WM_HOTKEY, kHotKeyMenu, 0);
        SendMessage(menu, WM_COMMAND, IDCANCEL, 0);
    }));
    // The main program's functions: page two's cells 4, 5, 6, 8, 9 and 12.
    const struct {
        int k;
        WPARAM function;
        LPARAM variant;
    } cases[] = {{15, 75, 0}, {16, 75, 1}, {17, 71, 0}, {19, 74, 0}, {20, 73, 0}, {23, 72, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        g_functions.clear();
        ASSERT_TRUE(menu_tap(c.k));
        EXPECT_EQ(g_functions, (std::vector<std::pair<WPARAM, LPARAM>>{{c.function, c.variant}}));
    }
    // While a program holds the instrument commands those six cells are greyed.
    TSLINKCommandEnable(0);
    g_functions.clear();
    ASSERT_TRUE(in_screen(2, [&](HWND menu) {
        SendMessage(TSLINKHwnd(), WM_HOTKEY, kHotKeyMenu, 0);
        olza::testkit::pump();
        olza::testkit::save_screenshot("tslinkT_funcmenu_commands_held");
        tap_cell(menu, 17);
        EXPECT_TRUE(IsWindow(menu)) << "a greyed cell closed the menu";
        SendMessage(TSLINKHwnd(), WM_HOTKEY, kHotKeyMenu, 0);
        SendMessage(menu, WM_COMMAND, IDCANCEL, 0);
    }));
    EXPECT_TRUE(g_functions.empty());
    TSLINKCommandEnable(1);
}

// The strip's instrument model button opens the functions menu, as the function-menu key does,
// and the cell tapped there is carried out.
TEST_F(LibraryScreens, InstrumentButtonOpensTheFunctionsMenu) {
    ASSERT_TRUE(ready());
    std::u16string caption;
    olza::testkit::on_next_modal([&](HWND menu) {
        caption = olza::testkit::text_of(menu);
        tap_cell(menu, 4); // 旋回: the turning screen
    });
    bool turning = false;
    olza::testkit::on_next_modal([&](HWND screen) {
        turning = olza::testkit::find_control(screen, IDC_TN_START) != nullptr;
        SendMessage(screen, WM_COMMAND, IDCANCEL, 0);
    });
    olza::testkit::tap(control(1003));
    ASSERT_TRUE(run_until([&] { return turning; }, 5, 5000));
    olza::testkit::forget_pending_answers();
    EXPECT_EQ(caption, u"機能メニュー ( [Morvane]キーで頁切替 )");
}

TEST_F(LibraryScreens, MenuActionsDriveTheInstrument) {
    ASSERT_TRUE(ready());
    struct Case {
        const char* what;
        int k;
        std::vector<int> events;
    };
    const Case cases[] = {
        {"reflector to non-prism", 0, {24}},
        {"laser on (non-prism now)", 2, {37}},
        {"tracking distance measurement", 13, {23, 40}},
        {"standard distance measurement", 14, {23, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t from = view().events().size();
        ASSERT_TRUE(menu_tap(c.k));
        run_for(300);
        std::vector<int> got = view().since(from, {0, 10, 20, 21, 22, 26});
        EXPECT_EQ(got, c.events);
    }
}

TEST_F(LibraryScreens, DanceScriptTurnsTheInstrumentLineByLine) {
    const std::u16string path = u"\\dance.txt";
    const char script[] = "30,80\r\n\r\n 45 , \r\n,100\r\n";
    HANDLE f = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    WriteFile(f, script, sizeof script - 1, &n, nullptr);
    CloseHandle(f);
    ASSERT_TRUE(ready());
    // Each turn ends before the next line is taken; the angles after each are those of the line.
    const auto degrees = [](int item) {
        return static_cast<int>(std::lround(TSLINKGetAngleData(item) / 3600.0));
    };
    bool line1 = false, line2 = false, line3 = false, closed = false;
    ASSERT_TRUE(in_screen(2, [&](HWND) {
        olza::testkit::press('5');
        // The scripted run goes on under its wait screen, which its last line closes.
        tsbar_test::inside_next_screen([&](HWND wait) {
            line1 = run_until([&] { return degrees(1) == 30 && degrees(3) == 80; }, 20, 30000);
            line2 = line1 && run_until([&] { return degrees(1) == 45 && degrees(3) == 80; }, 20, 30000);
            line3 = line2 && run_until([&] { return degrees(1) == 45 && degrees(3) == 100; }, 20, 30000);
            closed = run_until([&] { return !IsWindowVisible(wait); }, 20, 10000);
            if (!closed)
                SendMessage(wait, WM_COMMAND, IDCANCEL, 0);
        });
    }));
    EXPECT_TRUE(line1);
    EXPECT_TRUE(line2);
    EXPECT_TRUE(line3);
    EXPECT_TRUE(closed) << "the end of the script did not close the wait screen";
    // A run cancelled on its wait screen turns no more.
    bool cancelled = false;
    ASSERT_TRUE(in_screen(2, [&](HWND) {
        olza::testkit::press('5');
        tsbar_test::inside_next_screen([&](HWND wait) {
            EXPECT_EQ(olza::testkit::text_of(olza::testkit::find_control(wait, IDC_WAIT_TEXT)),
                      u"自動運転中...");
            olza::testkit::save_screenshot("tslinkT_script_run_wait");
            SendMessage(wait, WM_COMMAND, IDCANCEL, 0);
            cancelled = true;
        });
    }));
    ASSERT_TRUE(cancelled);
    run_for(6000, 20);
    EXPECT_EQ(degrees(1), 45);
    EXPECT_EQ(degrees(3), 100);
    DeleteFile(path.c_str());
}

TEST_F(LibraryScreens, SettingsScreenStoresOnOkOnlyAndSendsEvent50) {
    ASSERT_TRUE(ready());
    // Cancel: nothing stored, no event.
    ASSERT_TRUE(in_screen(101, [&](HWND screen) {
        EXPECT_EQ(olza::testkit::text_of(screen), u"角度設定");
        SendDlgItemMessage(screen, IDC_AS_VERTICAL_ZERO, CB_SETCURSEL, 1, 0);
        SendMessage(screen, WM_COMMAND, MAKEWPARAM(IDC_AS_VERTICAL_ZERO, CBN_SELCHANGE), 0);
        SendMessage(screen, WM_COMMAND, IDCANCEL, 0);
    }));
    run_for(100);
    EXPECT_EQ(TSLINKGetCnfMode(10), 0);
    EXPECT_EQ(view().count(50), 0u);
    // OK: stored, event 50 with the screen's number.
    const size_t from = view().events().size();
    ASSERT_TRUE(in_screen(101, [&](HWND screen) {
        olza::testkit::save_screenshot("tslinkT_angle_settings");
        SendDlgItemMessage(screen, IDC_AS_VERTICAL_ZERO, CB_SETCURSEL, 1, 0);
        SendMessage(screen, WM_COMMAND, MAKEWPARAM(IDC_AS_VERTICAL_ZERO, CBN_SELCHANGE), 0);
        SendMessage(screen, WM_COMMAND, IDOK, 0);
    }));
    run_for(100);
    EXPECT_EQ(TSLINKGetCnfMode(10), 1);
    EXPECT_EQ(view().since(from), (std::vector<int>{50}));
    TSLINKSetCnfMode(10, 0);
}

TEST_F(LibraryScreens, DlgExecuteRefusesWithoutAnInstrumentOnlyWhereItMust) {
    instrument().control("mute"); // no answer: no instrument connects
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    olza::testkit::forget_pending_answers();
    std::u16string box;
    olza::testkit::answer_next_message_box(IDOK, &box);
    EXPECT_EQ(TSLINKDlgExecute(5), 1);
    EXPECT_EQ(box, u"機器に接続されていないときは\n設定できません。");
    EXPECT_EQ(TSLINKDlgExecute(12), 1);
    bool opened = false;
    olza::testkit::on_next_modal([&](HWND screen) {
        opened = true;
        EXPECT_EQ(olza::testkit::text_of(GetDlgItem(screen, IDC_DC_PPM)), u"---");
        olza::testkit::save_screenshot("tslinkT_distance_correction_no_instrument");
        SendMessage(screen, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(TSLINKDlgExecute(0), 0);
    EXPECT_TRUE(opened);
}

// The pixels of a screen's input-mode label at the right of its title bar, drawn once on a
// freshly drawn caption (a label drawn again over itself darkens the edges of its letters).
std::vector<COLORREF> label_face(HWND screen) {
    SendMessage(screen, WM_NCACTIVATE, TRUE, 0);
    olza::testkit::pump();
    const RECT square = olza::formkit::input_mode_label_square(screen);
    RECT window{};
    GetWindowRect(screen, &window);
    std::vector<COLORREF> pixels;
    for (int y = square.top; y < square.bottom; ++y)
        for (int x = square.left; x < square.right; ++x)
            pixels.push_back(olza::screen_pixel(window.left + x, window.top + y));
    return pixels;
}

// The library's own screens show what the keypad types as the suite's other screens do: one
// opened while the keypad types capitals says "AB" at once, and a change of the keypad while it
// is open reaches it, as it reaches the strip's indicator.
TEST_F(LibraryScreens, TheKeypadsInputModeReachesTheLibrarysScreens) {
    ASSERT_TRUE(ready());
    const auto indicator_reads = [&](const std::u16string& text) {
        return run_until([&] { return olza::testkit::text_of(control(1000)) == text; });
    };
    Padstate_SetMultitapMode(1);
    ASSERT_TRUE(indicator_reads(u"AB"));
    ASSERT_TRUE(in_screen(101, [&](HWND screen) {
        const std::vector<COLORREF> at_open = label_face(screen);
        Padstate_SetMultitapMode(2);
        ASSERT_TRUE(indicator_reads(u"ab"));
        const std::vector<COLORREF> after_change = label_face(screen);
        // The three faces, each asked of the screen itself.
        std::vector<COLORREF> face[3];
        for (int mode = 0; mode < 3; ++mode) {
            SendMessage(screen, WM_INPSTATE, static_cast<WPARAM>(mode), 0);
            face[mode] = label_face(screen);
        }
        EXPECT_NE(face[0], face[1]);
        EXPECT_NE(face[1], face[2]);
        EXPECT_TRUE(at_open == face[1]) << "\"AB\" when the screen opened";
        EXPECT_TRUE(after_change == face[2]) << "\"ab\" once the keypad changed";
        SendMessage(screen, WM_COMMAND, IDCANCEL, 0);
    }));
    Padstate_SetMultitapMode(0);
    EXPECT_TRUE(indicator_reads(u"12"));
}

// The measure button's cyan ground says that long distances may be measured with the prism. It
// follows the instrument settings screen's switch in prism mode only, and stands from the start
// of a later run when the switch was kept on.
TEST_F(LibraryScreens, LongRangeMarkFollowsTheSwitchAndStandsFromTheStart) {
    ASSERT_TRUE(ready());
    const auto cyan_ground = [&] {
        olza::testkit::pump();
        const std::vector<COLORREF> pixels = tslink_test::window_pixels(control(1008));
        return std::count(pixels.begin(), pixels.end(), RGB(0, 255, 255)) > 0;
    };
    ASSERT_FALSE(cyan_ground());
    // Switched on while the non-prism reflector is chosen: stored, not marked.
    ASSERT_EQ(TSLINKSetMsrMode(2, 1), 0);
    ASSERT_TRUE(in_screen(107, [&](HWND screen) {
        const HWND long_range = GetDlgItem(screen, IDC_IS_LONG_RANGE);
        ASSERT_TRUE(IsWindowEnabled(long_range));
        olza::testkit::tap(long_range);
        SendMessage(screen, WM_COMMAND, IDOK, 0);
    }));
    EXPECT_FALSE(cyan_ground());
    ASSERT_EQ(TSLINKSetMsrMode(2, 0), 0);
    EXPECT_TRUE(cyan_ground());
    // A later run of the library marks it from the start.
    {
        const olza::testkit::ClockMover moving; // the library's threads may be in a time-out
        ASSERT_EQ(TSLINKFini(), 0);
    }
    tsbar_test::unload_library();
    ASSERT_TRUE(ready());
    EXPECT_TRUE(cyan_ground());
}

// The strip's input-mode indicator shows what the keypad types from the library's start.
TEST_F(LibraryScreens, TheIndicatorShowsTheKeypadsModeFromTheStart) {
    Padstate_SetMultitapMode(2);
    ResetEvent(Padstate_GetMultitapEvent()); // the change was before the library: no word of it
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    EXPECT_EQ(olza::testkit::text_of(control(1000)), u"ab");
    Padstate_SetMultitapMode(0);
}

// Angles without the instrument's reading noise, so that a set angle reads back exactly.
class QuietLibraryScreens : public LibraryScreens {
    tssim::World world() const override {
        tssim::World w = tssim::DefaultWorld();
        w.angle_noise_sec = 0;
        return w;
    }
};

TEST_F(QuietLibraryScreens, AProgramSettingTheHorizontalAngleDropsItsForesight) {
    ASSERT_TRUE(ready());
    const auto degrees = [](int item) {
        return static_cast<int>(std::lround(TSLINKGetAngleData(item) / 3600.0));
    };
    // Taps 前点へ旋回 on the menu's second page (the menu reopens on the page it last showed); a
    // cell that takes no tap leaves the menu open, and the posted cancel closes it then. then()
    // says what to do in the screen that the tap opens.
    const auto tap_foresight = [&](bool to_second_page, const std::function<void(HWND)>& then) {
        return in_screen(2, [&](HWND menu) {
            if (to_second_page) {
                SendMessage(TSLINKHwnd(), WM_HOTKEY, kHotKeyMenu, 0);
                olza::testkit::pump();
            }
            tsbar_test::inside_next_screen(then);
            tap_cell(menu, 22);
            PostMessage(menu, WM_COMMAND, IDCANCEL, 0);
        });
    };
    // The program's foresight: the menu turns there.
    ASSERT_EQ(TSLINKSetFrontPointAngle(30 * 3600, 80 * 3600), 0);
    bool turned = false;
    ASSERT_TRUE(tap_foresight(true, [&](HWND wait) {
        turned = run_until([&] { return degrees(1) == 30 && degrees(3) == 80; }, 20, 30000);
        if (!run_until([&] { return !IsWindowVisible(wait); }, 20, 10000))
            SendMessage(wait, WM_COMMAND, IDCANCEL, 0);
    }));
    EXPECT_TRUE(turned);
    ASSERT_TRUE(run_until([&] { return view().count(12) == 1; }, 20, 10000)); // the turn's end
    // The program sets the horizontal angle: the foresight it kept was read on the old circle, so
    // the menu no longer turns there.
    ASSERT_EQ(TSLINKInputHAngle(0), 0);
    bool waited = false;
    ASSERT_TRUE(tap_foresight(false, [&](HWND wait) {
        waited = true;
        if (!run_until([&] { return !IsWindowVisible(wait); }, 20, 10000))
            SendMessage(wait, WM_COMMAND, IDCANCEL, 0);
    }));
    run_for(3000, 20);
    olza::testkit::forget_pending_answers();
    EXPECT_FALSE(waited);
    EXPECT_EQ(view().count(12), 1u) << "the menu still turned to the old foresight";
}

TEST_F(QuietLibraryScreens, AngleButtonAndZeroSetTheHorizontalAngle) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(run_until([&] { return TSLINKGetAngleData(1) > 0; }));
    bool ran = false;
    olza::testkit::on_next_modal([&](HWND screen) {
        ran = true;
        EXPECT_EQ(olza::testkit::text_of(screen), u"水平角設定");
        olza::testkit::tap(GetDlgItem(screen, IDC_HA_ZERO));
    });
    olza::testkit::tap(control(1007)); // the strip's angle button
    ASSERT_TRUE(run_until([&] { return ran; }));
    EXPECT_TRUE(run_until([&] { return TSLINKGetAngleData(1) == 0; }));
    run_for(500);
    EXPECT_EQ(TSLINKGetAngleData(1), 0);
    EXPECT_EQ(view().count(15), 0u) << "the screen sets the angle without the program's event";
}

} // namespace
} // namespace tsbar_test
