// The frame and view: event routing to a function page, its closing, the exit command, the
// menu editor and program selection, and the small boxes of the system menu.

#include "shell/tests/shell_fixture.h"

#include "shell/menu_editor.h"
#include "shell/resource.h"

#include "common/shell_messages.h"

#include "platform/core/utf.h"
#include "platform/device/standins.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/testkit/menu_ui.h"
#include "platform/testkit/threads_at_rest.h"
#include "platform/user/cmdbar/cmdbar_testing.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace olza::shell::test {
namespace {

int g_pages_alive = 0;

// A function page that asks the view to close it from inside its own event handler, and then
// still touches itself, as the total-station pages do.
class SelfClosingPage : public CWnd {
public:
    SelfClosingPage() { ++g_pages_alive; }
    ~SelfClosingPage() override { --g_pages_alive; }
    HWND m_view = nullptr;
    int m_events = 0;

protected:
    LRESULT OnInstEvent(WPARAM wParam, LPARAM) {
        if (wParam == 26)
            ::SendMessage(m_view, WM_TSPAGE, 0, 0);
        ++m_events;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfClosingPage, CWnd)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
END_MESSAGE_MAP()

class FrameTest : public ShellTest {
protected:
    // The test program as program 31, started from the program menu page.
    int host_start() { return m_app->host().StartProgram(page()->m_hWnd, u"shelltestprog.dll", 31, u"T", 0); }
    SelfClosingPage* open_page() {
        auto page = std::make_unique<SelfClosingPage>();
        page->m_view = view()->m_hWnd;
        page->Create(u"Static", u"page", WS_CHILD, CRect(0, 0, 10, 10), frame(), 4000);
        SelfClosingPage* raw = page.get();
        view()->OpenSubPage(std::move(page));
        return raw;
    }
};

TEST_F(FrameTest, FunctionPageGetsEventsAndIsFreedOnlyAfterItsOwnClosing) {
    FakeTsState* ts = use_fake_instrument();
    ASSERT_TRUE(start());
    ASSERT_EQ(host_start(), 0);
    SelfClosingPage* sub = open_page();
    view()->SendMessage(WM_INSTEVENT, 22, 0);
    EXPECT_EQ(sub->m_events, 1);
    EXPECT_EQ(test_log(), u"init 31 T 0 host;") << "the program does not see it";
    // Event 1 passes the page by; event 60 drains the port before the program sees it.
    ts->pending_bytes = 3;
    view()->SendMessage(WM_INSTEVENT, 1, 0);
    view()->SendMessage(WM_INSTEVENT, 60, 0);
    EXPECT_EQ(sub->m_events, 1);
    EXPECT_EQ(ts->pending_bytes, 0);
    EXPECT_EQ(test_log(), u"init 31 T 0 host;event 1 0;event 60 0;");
    // The page closes itself from its handler: it is gone from the view at once, and freed
    // once the handler has returned.
    view()->SendMessage(WM_INSTEVENT, 26, 0);
    EXPECT_EQ(view()->sub_page(), nullptr);
    EXPECT_EQ(g_pages_alive, 1);
    mfc_pump_until_idle();
    EXPECT_EQ(g_pages_alive, 0);
    // A functions-menu request that opens nothing closes an open page.
    open_page();
    view()->SendMessage(WM_INSTFUNC, 71, 1);
    mfc_pump_until_idle();
    EXPECT_EQ(view()->sub_page(), nullptr);
    EXPECT_EQ(g_pages_alive, 0);
}

TEST_F(FrameTest, ExitWithoutInstrumentLibraryEndsTheLoop) {
    ASSERT_TRUE(start());
    HWND main = frame()->m_hWnd;
    frame()->SendMessage(WM_COMMAND, ID_SYS_EXIT, 0);
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_EQ(m_app->Run(), 0) << "the exit command was posted by the shell itself";
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(FrameTest, ExitWithInstrumentLibraryLeavesTheExitToIt) {
    FakeTsState* ts = use_fake_instrument();
    ASSERT_TRUE(start());
    HWND library =
        CreateWindowEx(0, u"Static", u"library", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ts->library_window = library;
    frame()->SendMessage(WM_COMMAND, ID_SYS_EXIT, 0);
    mfc_pump_until_idle();
    EXPECT_TRUE(IsWindow(frame()->m_hWnd)) << "waits for the library's exit command";
    EXPECT_FALSE(IsWindowEnabled(library));
    ts->library_window = nullptr;
    DestroyWindow(library);
    EXPECT_GE(ts->fini, 0);
}

TEST_F(FrameTest, EditorSwapsPagesCancelsAndReportsAFailedSave) {
    ASSERT_TRUE(start());
    auto& table = m_app->table();
    table.set_current_page(9);
    testkit::on_next_modal([&](HWND editor) {
        testkit::save_screenshot("shell_menu_editor");
        auto rect_of = [&](int id) {
            RECT r{};
            GetWindowRect(GetDlgItem(editor, id), &r);
            return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        };
        // Drag button 2 onto button 5: their programs swap.
        POINT from = rect_of(IDC_EDIT_BUTTON1 + 1);
        POINT to = rect_of(IDC_EDIT_BUTTON1 + 4);
        testkit::drag(from, to);
        int b2 = 0, b5 = 0;
        table.GetMenuCell(9, 2, &b2);
        table.GetMenuCell(9, 5, &b5);
        EXPECT_EQ(b2, 323);
        EXPECT_EQ(b5, 320);
        // 13 pages down to 5 from page 9, chosen in the list "最大頁数" drops down: the editor
        // goes to page 5.
        HWND combo = GetDlgItem(editor, IDC_EDIT_PAGE_COUNT);
        testkit::tap(GetDlgItem(editor, IDC_EDIT_MAX_PAGES));
        EXPECT_NE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 12) << "on the current count";
        for (int i = 0; i < 8; ++i)
            testkit::press(VK_UP);
        testkit::press(VK_RETURN);
        EXPECT_EQ(table.max_pages(), 5);
        EXPECT_EQ(testkit::text_of(GetDlgItem(editor, IDC_EDIT_PAGE_TEXT)), u"頁: 5/ 5");
        // The program selection for a button.
        testkit::on_next_modal([](HWND select) {
            testkit::save_screenshot("shell_program_select");
            testkit::tap(GetDlgItem(select, IDC_SELECT_EMPTY));
        });
        testkit::tap(GetDlgItem(editor, IDC_EDIT_BUTTON1));
        int b1 = -1;
        table.GetMenuCell(5, 1, &b1);
        EXPECT_EQ(b1, 0) << "emptied from the selection";
        // A layout file that cannot be written: reported, and the editor stays.
        std::filesystem::create_directories(root() / "Disk/olzadata/olza.ini");
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        SendMessage(editor, WM_COMMAND, IDOK, 0);
        testkit::pump();
        EXPECT_EQ(seen.caption, u"書き込みエラー");
        EXPECT_TRUE(IsWindowVisible(editor));
        std::filesystem::remove(root() / "Disk/olzadata/olza.ini");
        // Cancel: the table is read again from the files.
        SendMessage(editor, WM_COMMAND, IDCANCEL, 0);
    });
    frame()->SendMessage(WM_COMMAND, ID_SYS_MENU_EDIT, 0);
    EXPECT_EQ(table.max_pages(), 13);
    EXPECT_EQ(table.current_page(), 9);
    int cell = 0;
    table.GetMenuCell(9, 2, &cell);
    EXPECT_EQ(cell, 320);
}

// The user's path from the editor back to the program menu: 平面観測 dragged from button 1 onto
// button 6 (器械座標算出 comes to button 1), the caption's OK, and at once a tap on the menu's
// button that shows 平面観測. The page shows the saved layout, and the tap starts what it shows.
TEST_F(FrameTest, EditedMenuStartsTheProgramItsButtonShows) {
    // Both programs' libraries are the test program, which logs the number it was started with.
    for (const char* library : {"libplaneobs.so", "libstationcalc.so"})
        std::filesystem::create_symlink(
            std::filesystem::path(testkit::test_module_dir()) / "libshelltestprog.so", bin() / library);
    ASSERT_TRUE(start());
    m_app->table().set_current_page(1);
    select_tab(0);
    ASSERT_EQ(text(IDC_PRG_BUTTON1), u"平面観測");
    ASSERT_EQ(text(IDC_PRG_BUTTON1 + 5), u"器械座標算出");
    HWND bar = GetDlgItem(frame()->m_hWnd, 0xE800);
    RECT edit{};
    ASSERT_TRUE(olza::command_bar_part_rect(bar, olza::CommandBarPart::button, ID_SYS_MENU_EDIT, &edit));
    bool edited = false;
    testkit::on_next_modal([&](HWND editor) {
        const auto centre = [&](int id) {
            RECT r{};
            GetWindowRect(GetDlgItem(editor, id), &r);
            return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        };
        const POINT from = centre(IDC_EDIT_BUTTON1);
        const POINT to = centre(IDC_EDIT_BUTTON1 + 5);
        testkit::drag(from, to);
        edited = testkit::text_of(GetDlgItem(editor, IDC_EDIT_BUTTON1 + 5)) == u"平面観測";
        const RECT ok = olza::caption_ok_button(editor);
        testkit::tap_at((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
        // An OK that did not close it would leave the editor waiting for input for ever.
        formkit::screen_test::end_if_open(editor);
    });
    testkit::tap_at((edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2);
    ASSERT_TRUE(edited);
    EXPECT_NE(read_host(root() / "Disk/olzadata/olza.ini").find("01-06=31"), std::string::npos)
        << "the OK saved the layout";
    HWND shown = nullptr;
    for (int b = 0; b < 6 && shown == nullptr; ++b)
        if (text(IDC_PRG_BUTTON1 + b) == u"平面観測")
            shown = item(IDC_PRG_BUTTON1 + b);
    ASSERT_NE(shown, nullptr);
    testkit::save_screenshot("shell_menu_after_edit");
    // A start that fails says so in a box, which would wait for a tap for ever.
    Box refused;
    answer_box(IDC_TMB_OK, &refused);
    testkit::tap(shown);
    testkit::forget_pending_answers();
    EXPECT_EQ(refused.caption, u"") << to_utf8(refused.text);
    EXPECT_EQ(test_log().substr(0, 12), u"init 31 平面観測") << to_utf8(test_log());
    EXPECT_EQ(text(IDC_PRG_BUTTON1), u"器械座標算出");
    EXPECT_EQ(text(IDC_PRG_BUTTON1 + 5), u"平面観測");
}

// A button held half a second opens its menu: "削除" and "切り取り" only for a button with a
// program, "貼り付け" only with a program cut, "一覧表" as a tap. The lift after the menu is no tap.
// The items are chosen with the keys, which the menu's own loop takes whatever screen opened it.
TEST_F(FrameTest, EditorHoldMenuCutsPastesDeletesAndLists) {
    ASSERT_TRUE(start());
    auto& table = m_app->table();
    table.set_current_page(1);
    const auto cell = [&](int button) {
        int program = -1;
        table.GetMenuCell(1, button, &program);
        return program;
    };
    ASSERT_EQ(cell(1), 31);
    ASSERT_EQ(cell(2), 30);
    const auto enabled = [](HMENU menu, UINT id) {
        return (GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    };
    // Down from the first item the menu offers to the one with that command, then Enter.
    const auto pick = [&](HMENU menu, UINT id) {
        int steps = 0;
        for (UINT at = ID_HOLD_DELETE; at < id; ++at)
            steps += enabled(menu, at) ? 1 : 0;
        for (int i = 0; i < steps; ++i)
            testkit::press(VK_DOWN);
        testkit::press(VK_RETURN);
    };
    testkit::on_next_modal([&](HWND editor) {
        // Holds the button until its menu is open; `answer` answers the menu; then the lift.
        const auto hold = [&](int button, const std::function<void(HMENU)>& answer) {
            RECT r{};
            GetWindowRect(GetDlgItem(editor, IDC_EDIT_BUTTON1 + button - 1), &r);
            const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            bool opened = false;
            testkit::on_next_menu([&](HMENU menu) {
                opened = true;
                answer(menu);
            });
            input_stylus_down(at.x, at.y);
            testkit::pump();
            testkit::advance(600);
            input_stylus_up(at.x, at.y);
            testkit::pump();
            EXPECT_TRUE(opened) << button;
        };
        hold(1, [&](HMENU menu) {
            EXPECT_TRUE(enabled(menu, ID_HOLD_DELETE));
            EXPECT_TRUE(enabled(menu, ID_HOLD_CUT));
            EXPECT_FALSE(enabled(menu, ID_HOLD_PASTE)) << "nothing cut yet";
            EXPECT_TRUE(enabled(menu, ID_HOLD_LIST));
            pick(menu, ID_HOLD_CUT);
        });
        EXPECT_EQ(cell(1), 0);
        EXPECT_EQ(testkit::text_of(GetDlgItem(editor, IDC_EDIT_BUTTON1)), u"");
        hold(1, [&](HMENU menu) {
            EXPECT_FALSE(enabled(menu, ID_HOLD_DELETE)) << "an empty button";
            EXPECT_FALSE(enabled(menu, ID_HOLD_CUT));
            EXPECT_TRUE(enabled(menu, ID_HOLD_PASTE));
            pick(menu, ID_HOLD_PASTE);
        });
        EXPECT_EQ(cell(1), 31);
        hold(3, [&](HMENU menu) { pick(menu, ID_HOLD_PASTE); });
        EXPECT_EQ(cell(3), 31) << "the clipboard keeps its program";
        hold(2, [&](HMENU menu) { pick(menu, ID_HOLD_DELETE); });
        EXPECT_EQ(cell(2), 0);
        bool listed = false;
        testkit::on_next_modal([&](HWND select) {
            listed = true;
            testkit::tap(GetDlgItem(select, IDC_SELECT_EMPTY));
        });
        hold(3, [&](HMENU menu) { pick(menu, ID_HOLD_LIST); });
        EXPECT_TRUE(listed) << "the program selection";
        EXPECT_EQ(cell(3), 0);
        SendMessage(editor, WM_COMMAND, IDCANCEL, 0);
    });
    frame()->SendMessage(WM_COMMAND, ID_SYS_MENU_EDIT, 0);
    EXPECT_EQ(cell(1), 31) << "cancel reads the layout again";
    EXPECT_EQ(cell(2), 30);
}

// The program selection of a tapped editor button: ENTER on its list is no OK (it leaves the
// selection open); the caption's OK takes the selected row for the button.
TEST_F(FrameTest, ProgramSelectionTakesItsRowByOkNotByEnter) {
    ASSERT_TRUE(start());
    auto& table = m_app->table();
    table.set_current_page(1);
    int program = -1;
    ASSERT_TRUE(table.GetMenuCell(1, 1, &program));
    ASSERT_EQ(program, 31);
    bool stayed = false;
    int chosen = -1;
    testkit::on_next_modal([&](HWND editor) {
        testkit::on_next_modal([&](HWND select) {
            HWND list = GetDlgItem(select, IDC_SELECT_LIST);
            formkit::screen_test::tap_row(list, 4); // 平面データ送信, program 33
            SetFocus(list);
            testkit::press(VK_RETURN);
            stayed = IsWindow(select) && IsWindowVisible(select);
            const RECT ok = olza::caption_ok_button(select);
            testkit::tap_at((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
            formkit::screen_test::end_if_open(select);
        });
        testkit::tap(GetDlgItem(editor, IDC_EDIT_BUTTON1));
        table.GetMenuCell(1, 1, &chosen);
        SendMessage(editor, WM_COMMAND, IDCANCEL, 0);
    });
    frame()->SendMessage(WM_COMMAND, ID_SYS_MENU_EDIT, 0);
    EXPECT_TRUE(stayed) << "ENTER closed the program selection";
    EXPECT_EQ(chosen, 33) << "the caption's OK takes the selected row";
}

TEST_F(FrameTest, SystemBoxesOpenFromTheCommandBar) {
    ASSERT_TRUE(start());
    for (int command : {ID_SYS_FREE_SPACE, ID_APP_ABOUT_CMD}) {
        SCOPED_TRACE(command);
        std::u16string caption;
        testkit::on_next_modal([&](HWND box) {
            caption = testkit::text_of(box);
            testkit::save_screenshot(command == ID_SYS_FREE_SPACE ? "shell_free_space" : "shell_about");
            SendMessage(box, WM_COMMAND, IDCANCEL, 0);
        });
        frame()->SendMessage(WM_COMMAND, command, 0);
        EXPECT_EQ(caption, command == ID_SYS_FREE_SPACE ? u"データ空き容量確認" : u"バージョン");
    }
}

// As a person reaches them: each command-bar button tapped, and each item of the "システム"
// menu chosen from the menu bar, the submenu's applets and the control panel included. Every
// modal command stops the measurement and holds the instrument keyboard only while it runs.
TEST_F(FrameTest, CommandBarButtonsAndSystemMenuItemsReachTheirCommands) {
    FakeTsState* ts = use_fake_instrument();
    ASSERT_NE(ts, nullptr);
    ASSERT_TRUE(start());
    HWND bar = GetDlgItem(frame()->m_hWnd, 0xE800);
    ASSERT_NE(bar, nullptr);
    const auto caption_of_next_screen = [&](const std::function<void()>& open) {
        std::u16string caption;
        int holds = -1;
        testkit::on_next_modal([&](HWND screen) {
            caption = testkit::text_of(screen);
            holds = ts->keybd_holds;
            SendMessage(screen, WM_COMMAND, IDCANCEL, 0);
        });
        open();
        mfc_pump_until_idle();
        testkit::forget_pending_answers();
        EXPECT_EQ(holds, 1) << "the keyboard held while the screen runs";
        EXPECT_EQ(ts->keybd_holds, 0) << "and given back";
        return caption;
    };
    const struct {
        int command;
        const char16_t* item;
        const char16_t* caption;
    } screens[] = {
        {ID_SYS_FREE_SPACE, u"データ空き容量確認", u"データ空き容量確認"},
        {ID_SYS_MENU_EDIT, u"プログラムメニュー編集", u"プログラムメニュー編集"},
        {ID_APP_ABOUT_CMD, u"バージョン表示", u"バージョン"},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.command);
        RECT r{};
        ASSERT_TRUE(olza::command_bar_part_rect(bar, olza::CommandBarPart::button, s.command, &r));
        const int stops = ts->stop_dist;
        EXPECT_EQ(
            caption_of_next_screen([&] { testkit::tap_at((r.left + r.right) / 2, (r.top + r.bottom) / 2); }),
            s.caption)
            << "tapped";
        EXPECT_GT(ts->stop_dist, stops) << "measuring stopped first";
        EXPECT_EQ(caption_of_next_screen([&] {
                      RECT t{};
                      ASSERT_TRUE(olza::command_bar_part_rect(bar, olza::CommandBarPart::title, 0, &t));
                      testkit::on_next_menu([&](HMENU menu) { testkit::choose_menu_item(menu, s.item); });
                      testkit::tap_at((t.left + t.right) / 2, (t.top + t.bottom) / 2);
                  }),
                  s.caption)
            << "chosen from the menu";
    }
    // The applets and the control panel: recorded by the device's stand-ins.
    olza::device_requests_reset_for_tests();
    for (const char16_t* item : {u"ボリューム設定", u"キーボード設定", u"その他設定"}) {
        RECT t{};
        ASSERT_TRUE(olza::command_bar_part_rect(bar, olza::CommandBarPart::title, 0, &t));
        testkit::on_next_menu([&](HMENU menu) {
            HMENU panel = GetSubMenu(menu, 8); // "コントロールパネル"
            if (panel != nullptr)
                testkit::choose_menu_item(panel, item);
            else
                testkit::close_menu();
        });
        testkit::tap_at((t.left + t.right) / 2, (t.top + t.bottom) / 2);
        mfc_pump_until_idle();
    }
    // The applets open on threads of their own: their requests are in once there are three and
    // every thread that was started is back in a wait or has ended.
    EXPECT_TRUE(testkit::wait_threads_at_rest(
        [] {
            mfc_pump_until_idle();
            return olza::device_request_log().size() >= 3;
        },
        std::chrono::seconds(60)));
    std::vector<std::u16string> asked;
    for (const olza::DeviceRequest& r : olza::device_request_log())
        asked.push_back(r.detail);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"", u"Keyboard", u"Volume & Sounds"}));
}

} // namespace
} // namespace olza::shell::test
