// The frame and view: event routing to a function page, its closing, the exit command, the
// menu editor and program selection, and the small boxes of the system menu.

#include "shell/tests/shell_fixture.h"

#include "shell/menu_editor.h"
#include "shell/resource.h"

#include "common/shell_messages.h"

#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/input.h"

#include <gtest/gtest.h>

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
        input_stylus_down(from.x, from.y);
        testkit::pump();
        input_stylus_move(to.x, to.y);
        testkit::pump();
        input_stylus_up(to.x, to.y);
        testkit::pump();
        int b2 = 0, b5 = 0;
        table.GetMenuCell(9, 2, &b2);
        table.GetMenuCell(9, 5, &b5);
        EXPECT_EQ(b2, 323);
        EXPECT_EQ(b5, 320);
        // 13 pages down to 5 from page 9: the editor goes to page 5.
        HWND combo = GetDlgItem(editor, IDC_EDIT_PAGE_COUNT);
        SendMessage(combo, CB_SETCURSEL, 4, 0);
        SendMessage(editor, WM_COMMAND, MAKEWPARAM(IDC_EDIT_PAGE_COUNT, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(combo));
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

} // namespace
} // namespace olza::shell::test
