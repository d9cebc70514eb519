// CDialog from a library's template: the modal run driven headless (the dialog's idle time
// runs a script of input), data exchange both ways, checks that fail, PreTranslateMessage in the
// modal loop, nested runs, modeless dialogs, and a subclassed edit field with reflected
// notifications and colours.

#include "window_test.h"

#include "platform/mfc/button.h"
#include "platform/mfc/edit.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/tests/window_fixtures/panel.h"
#include "platform/mfc/tests/window_fixtures/panel_resource.h"
#include "platform/mfc/win_app.h"
#include "platform/user/dialog/message_box.h"

#include <algorithm>
#include <functional>

namespace olza::test {
namespace {

// A plain CDialog made in the program that runs a script like CPanelDialog (panel.h).
class ScriptedDialog : public CDialog {
public:
    using CDialog::CDialog;

    std::vector<std::function<void(ScriptedDialog&)>> m_script;

protected:
    LRESULT OnKickIdle(WPARAM, LPARAM) {
        if (m_next < m_script.size()) {
            m_script[m_next++](*this);
            return TRUE;
        }
        EndDialog(-99);
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()

private:
    size_t m_next = 0;
};

BEGIN_MESSAGE_MAP(ScriptedDialog, CDialog)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

void type(const char16_t* text) {
    for (const char16_t* p = text; *p; ++p)
        input_char(*p);
}

void press(BYTE vk) {
    input_key_down(vk);
    input_key_up(vk);
}

CString item_text(const CWnd& dialog, int id) {
    CString s;
    dialog.GetDlgItemText(id, s);
    return s;
}

class DialogTest : public MfcWindowTest {
protected:
    void SetUp() override {
        MfcWindowTest::SetUp();
        ASSERT_TRUE(
            m_owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 480, 600, nullptr, nullptr));
        mfc_pump_until_idle();
    }
    void TearDown() override {
        message_box_set_hook({});
        MfcWindowTest::TearDown();
    }

    void start_values(CPanelDialog& d) {
        d.m_name = u"測点";
        d.m_count = 5;
        d.m_kind = 1;
        d.m_lock = BST_CHECKED;
    }

    CWnd m_owner;
    Log m_log;
};

TEST_F(DialogTest, ModalRunExchangesDataBothWays) {
    CPanelDialog dlg(&m_owner);
    start_values(dlg);
    dlg.m_log = &m_log;
    dlg.m_enter_as_tab = true;
    dlg.m_script = {
        [&](CPanelDialog& d) {
            // The library's template (the program has its own 129), loaded with the values.
            CString caption;
            d.GetWindowText(caption);
            EXPECT_EQ(caption, u"パネル");
            EXPECT_EQ(d.m_init_calls, 1);
            EXPECT_TRUE(d.IsWindowVisible());
            EXPECT_FALSE(m_owner.IsWindowEnabled());
            EXPECT_EQ(item_text(d, IDC_PANEL_NAME), u"測点");
            EXPECT_EQ(item_text(d, IDC_PANEL_COUNT), u"5");
            EXPECT_EQ(d.m_kindBox.GetCurSel(), 1);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_PANEL_LOCK), static_cast<UINT>(BST_CHECKED));
            // OnInitDialog's TRUE: the first tab stop has the focus, its text selected.
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_PANEL_NAME);
            type(u"ABC");
            press(VK_RETURN);
        },
        [&](CPanelDialog& d) {
            EXPECT_EQ(item_text(d, IDC_PANEL_NAME), u"ABC");
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_PANEL_COUNT);
            type(u"12");
            d.m_kindBox.SetCurSel(2);
            d.CheckDlgButton(IDC_PANEL_LOCK, BST_UNCHECKED);
            press(VK_RETURN); // the default button: OK
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(dlg.m_ran_out);
    EXPECT_EQ(dlg.m_name, u"ABC");
    EXPECT_EQ(dlg.m_count, 12);
    EXPECT_EQ(dlg.m_kind, 2);
    EXPECT_EQ(dlg.m_lock, BST_UNCHECKED);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_kindBox.m_hWnd, nullptr);
    EXPECT_TRUE(m_owner.IsWindowEnabled());
    EXPECT_EQ(GetActiveWindow(), m_owner.m_hWnd);
    // Both Enter presses went through PreTranslateMessage inside the modal loop.
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "pretranslate 13"), 2);
}

TEST_F(DialogTest, EscapeCancelsAndLeavesTheValues) {
    CPanelDialog dlg(&m_owner);
    start_values(dlg);
    dlg.m_script = {[&](CPanelDialog&) {
        type(u"XYZ");
        press(VK_ESCAPE);
    }};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_name, u"測点");
    EXPECT_EQ(dlg.m_count, 5);
    EXPECT_TRUE(m_owner.IsWindowEnabled());
}

// A check that fails tells the user, puts the focus on the field and keeps the dialog open.
TEST_F(DialogTest, FailedCheckKeepsTheDialogOpenWithTheFieldFocused) {
    std::vector<std::u16string> boxes;
    message_box_set_hook([&](const MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return IDOK;
    });
    CPanelDialog dlg(&m_owner);
    start_values(dlg);
    dlg.m_script = {
        [&](CPanelDialog& d) {
            d.GotoDlgCtrl(d.GetDlgItem(IDC_PANEL_COUNT));
            type(u"120");
            press(VK_RETURN);
        },
        [&](CPanelDialog& d) {
            EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_PANEL_COUNT);
            int start = -1;
            int end = -1;
            ::SendMessage(::GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                          reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, 3);
            EXPECT_TRUE(d.IsWindowVisible());
            type(u"42");
            press(VK_RETURN);
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"1 から 99 までの整数を入力してください。"});
    EXPECT_EQ(dlg.m_count, 42);
}

// A modal dialog opened from a modal dialog's handler: the outer one is disabled meanwhile and
// both runs end with their own results.
TEST_F(DialogTest, NestedModalRuns) {
    CPanelDialog outer(&m_owner);
    start_values(outer);
    int inner_result = 0;
    outer.m_script = {
        [&](CPanelDialog& o) {
            ScriptedDialog inner(IDD_PANEL, &o);
            inner.m_script = {[&](ScriptedDialog& i) {
                CString caption;
                i.GetWindowText(caption);
                EXPECT_EQ(caption, u"program"); // a plain CDialog made here: the program's template
                EXPECT_FALSE(o.IsWindowEnabled());
                EXPECT_FALSE(m_owner.IsWindowEnabled());
                press(VK_RETURN);
            }};
            inner_result = inner.DoModal();
            EXPECT_TRUE(o.IsWindowEnabled());
            EXPECT_FALSE(m_owner.IsWindowEnabled());
            press(VK_ESCAPE);
        },
    };
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(inner_result, IDOK);
    EXPECT_TRUE(m_owner.IsWindowEnabled());
}

// The owner's own modal-state calls run around the dialog when it has them.
class Screen : public CWnd {
public:
    Log m_calls;
    void BeginModalState() override {
        m_calls.push_back("begin");
        CWnd::BeginModalState();
    }
    void EndModalState() override {
        m_calls.push_back("end");
        CWnd::EndModalState();
    }
};

TEST_F(DialogTest, TheOwnersModalStateFramesTheRun) {
    Screen screen;
    ASSERT_TRUE(
        screen.CreateEx(0, nullptr, u"screen", WS_POPUP | WS_VISIBLE, 0, 0, 480, 600, nullptr, nullptr));
    CPanelDialog dlg(&screen);
    start_values(dlg);
    dlg.m_script = {[&](CPanelDialog&) {
        EXPECT_EQ(screen.m_calls, Log{"begin"});
        press(VK_ESCAPE);
    }};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(screen.m_calls, (Log{"begin", "end"}));
    EXPECT_TRUE(screen.IsWindowEnabled());
}

// A dialog without a parent is owned by the main window, also when a modeless top-level screen
// without a parent (a program's) is in front: when it ends, the window that was active when it
// opened is active and in front again, not its owner; a hidden one hands it to its owner.
TEST_F(DialogTest, ActivationGoesBackToTheWindowActiveAtTheStart) {
    CWinApp app(u"dialogs");
    app.m_pMainWnd = &m_owner;
    CWnd screen;
    ASSERT_TRUE(
        screen.CreateEx(0, nullptr, u"screen", WS_POPUP | WS_VISIBLE, 0, 0, 480, 600, nullptr, nullptr));
    for (CWnd* active : {&screen, &m_owner}) {
        SCOPED_TRACE(active == &screen ? "the screen" : "the main window");
        active->SetActiveWindow();
        mfc_pump_until_idle();
        ASSERT_EQ(GetActiveWindow(), active->m_hWnd);
        CPanelDialog dlg;
        start_values(dlg);
        dlg.m_script = {[&](CPanelDialog& d) {
            EXPECT_EQ(::GetWindow(d.m_hWnd, GW_OWNER), m_owner.m_hWnd);
            EXPECT_FALSE(m_owner.IsWindowEnabled());
            press(VK_ESCAPE);
        }};
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(m_owner.IsWindowEnabled());
        EXPECT_EQ(GetActiveWindow(), active->m_hWnd);
        EXPECT_EQ(::GetWindow(::GetDesktopWindow(), GW_CHILD), active->m_hWnd) << "not in front";
    }

    // A palette of the screen, made hidden, took the activation with its focus: the screen that
    // owns the palette is active and in front again, not the dialog's owner.
    CWnd palette;
    ASSERT_TRUE(palette.CreateEx(0, nullptr, u"palette", WS_POPUP, 0, 0, 40, 200, screen.m_hWnd, nullptr));
    palette.SetActiveWindow();
    mfc_pump_until_idle();
    ASSERT_EQ(GetActiveWindow(), palette.m_hWnd);
    CPanelDialog dlg;
    start_values(dlg);
    dlg.m_script = {[&](CPanelDialog&) { press(VK_ESCAPE); }};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(GetActiveWindow(), screen.m_hWnd);
    HWND front = ::GetWindow(::GetDesktopWindow(), GW_CHILD);
    while (front != nullptr && !::IsWindowVisible(front))
        front = ::GetWindow(front, GW_HWNDNEXT);
    EXPECT_EQ(front, screen.m_hWnd) << "not in front";
    app.m_pMainWnd = nullptr;
}

TEST_F(DialogTest, MissingTemplateFailsTheRun) {
    CDialog dlg(4711, &m_owner);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(m_owner.IsWindowEnabled());
    EXPECT_FALSE(dlg.Create(4711, &m_owner));
}

// A modeless dialog in the application's loop: IsDialogMessage through PreTranslateMessage.
TEST_F(DialogTest, ModelessDialogInTheApplicationLoop) {
    CPanelDialog dlg;
    start_values(dlg);
    ASSERT_TRUE(dlg.Create(IDD_PANEL, nullptr));
    EXPECT_EQ(dlg.m_init_calls, 1);
    EXPECT_EQ(::GetParent(dlg.m_hWnd), nullptr);
    dlg.ShowWindow(SW_SHOW);
    mfc_pump_until_idle();
    ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_PANEL_NAME);
    press(VK_TAB);
    mfc_pump_until_idle();
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDC_PANEL_COUNT);
    type(u"7");
    press(VK_RETURN);
    mfc_pump_until_idle();
    // OnOK saved the values and hid the dialog; the object still has its window.
    EXPECT_EQ(dlg.m_count, 7);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_NE(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// A subclassed edit field of a dialog (CPanelEdit): its reflected EN_CHANGE comes before the
// dialog's own handler, and the colours it answers paint it.
TEST_F(DialogTest, SubclassedEditGetsItsNotificationsFirstAndPaintsInItsColour) {
    CPanelDialog dlg;
    dlg.m_log = &m_log;
    dlg.m_watch_name = true;
    start_values(dlg);
    ASSERT_TRUE(dlg.Create(IDD_PANEL, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_PANEL_NAME)->m_hWnd), &dlg.m_nameEdit);
    dlg.ShowWindow(SW_SHOW);
    mfc_pump_until_idle();
    m_log.clear();
    type(u"Z");
    mfc_pump_until_idle();
    EXPECT_EQ(m_log, (Log{"edit EN_CHANGE", "dialog EN_CHANGE"}));

    // An inside pixel of the field, right of its text: the field's own brush.
    CRect field;
    dlg.m_nameEdit.GetWindowRect(&field);
    EXPECT_EQ(screen_pixel(field.right - 4, field.top + field.Height() / 2), PANEL_EDIT_COLOUR);
    CRect count;
    dlg.GetDlgItem(IDC_PANEL_COUNT)->GetWindowRect(&count);
    EXPECT_NE(screen_pixel(count.right - 4, count.top + count.Height() / 2), PANEL_EDIT_COLOUR);
    dlg.DestroyWindow();
}

} // namespace
} // namespace olza::test
