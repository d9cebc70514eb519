// Where the focus goes: WM_INITDIALOG's answer, deactivation and back, and a message box opened
// from EN_KILLFOCUS, which must neither lose nor double a focus notification.

#include "dialog_test.h"

namespace olza::test {
namespace {

class DialogFocusTest : public DialogTest {};

TEST_F(DialogFocusTest, InitDialogTrueFocusesTheFirstTabStopWithItsTextSelected) {
    int first = 0;
    set_dialog_hook([&](HWND d, UINT m, WPARAM w, LPARAM, INT_PTR&) {
        if (m == WM_INITDIALOG) {
            first = GetDlgCtrlID(reinterpret_cast<HWND>(w));
            SetDlgItemText(d, IDC_NAME, u"A-12");
        }
        return false;
    });
    HWND d = modeless(IDD_NAVIGATE);
    EXPECT_EQ(first, IDC_NAME) << "WM_INITDIALOG names the first tab stop";
    EXPECT_EQ(focus_id(), IDC_NAME);
    DWORD start = 9;
    DWORD end = 9;
    SendDlgItemMessage(d, IDC_NAME, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
}

TEST_F(DialogFocusTest, InitDialogFalseKeepsTheProceduresChoice) {
    set_dialog_hook([](HWND d, UINT m, WPARAM, LPARAM, INT_PTR& r) {
        if (m != WM_INITDIALOG)
            return false;
        SetFocus(GetDlgItem(d, IDC_KEEP));
        r = FALSE;
        return true;
    });
    modeless(IDD_NAVIGATE);
    EXPECT_EQ(focus_id(), IDC_KEEP);
}

// Deactivated and active again, a dialog has the focus back in a field of its own: the one it had,
// when its procedure leaves WM_ACTIVATE to the dialog manager; else (a palette that only arms its
// map picks there) the one the dialog manager keeps for it. Typing goes into the dialog either way.
TEST_F(DialogFocusTest, FocusComesBackAfterDeactivation) {
    for (bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "WM_ACTIVATE answered by the procedure"
                              : "WM_ACTIVATE left to the dialog manager");
        HWND d = modeless(IDD_NAVIGATE);
        SetFocus(item(d, IDC_CODE));
        set_dialog_hook([answered](HWND, UINT m, WPARAM, LPARAM, INT_PTR& r) {
            r = TRUE;
            return answered && m == WM_ACTIVATE;
        });
        HWND other = CreateWindowEx(0, kLogClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                    nullptr, nullptr, nullptr);
        pump_dialog(d);
        EXPECT_EQ(GetActiveWindow(), other);
        SetActiveWindow(d);
        EXPECT_EQ(focus_id(), answered ? IDC_NAME : IDC_CODE);
        set_dialog_hook({});
        DestroyWindow(other);
        DestroyWindow(d);
    }
}

TEST_F(DialogFocusTest, MessageBoxFromKillFocusLosesAndDoublesNothing) {
    HWND d = nullptr;
    int boxes = 0;
    set_dialog_hook([&](HWND dlg, UINT m, WPARAM w, LPARAM, INT_PTR& r) {
        if (m == WM_COMMAND && w == MAKEWPARAM(IDC_NAME, EN_KILLFOCUS) && boxes == 0) {
            ++boxes;
            // Answered by the Enter queued behind the Tab.
            EXPECT_EQ(MessageBox(dlg, u"値が範囲外です", u"確認", MB_OK | MB_ICONEXCLAMATION), IDOK);
            r = TRUE;
            return true;
        }
        return false;
    });
    d = modeless(IDD_NAVIGATE);
    HWND name = item(d, IDC_NAME);
    HWND code = item(d, IDC_CODE);
    log_control(name);
    log_control(code);
    MessageLog::get().only({name, code, d});
    MessageLog::get().ignore({WM_NCHITTEST, WM_GETTEXT, WM_GETTEXTLENGTH, WM_PAINT, WM_ERASEBKGND, WM_NCPAINT,
                              WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, WM_CTLCOLORDLG,
                              WM_GETDLGCODE});
    input_key_down(VK_TAB);
    input_key_up(VK_TAB);
    input_key_down(VK_RETURN);
    input_key_up(VK_RETURN);
    Watchdog guard;
    pump_dialog(d);
    ASSERT_FALSE(guard.fired());
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(GetFocus(), code);
    int set_code = 0;
    int kill_name = 0;
    int en_set = 0;
    int en_kill = 0;
    for (const Logged& l : MessageLog::get().entries()) {
        set_code += l.hwnd == code && l.message == WM_SETFOCUS;
        kill_name += l.hwnd == name && l.message == WM_KILLFOCUS;
        en_set += l.hwnd == d && l.message == WM_COMMAND && l.wp == MAKEWPARAM(IDC_CODE, EN_SETFOCUS);
        en_kill += l.hwnd == d && l.message == WM_COMMAND && l.wp == MAKEWPARAM(IDC_NAME, EN_KILLFOCUS);
    }
    EXPECT_EQ(set_code, 1);
    EXPECT_EQ(kill_name, 1);
    EXPECT_EQ(en_set, 1);
    EXPECT_EQ(en_kill, 1);
    EXPECT_TRUE(IsWindowEnabled(d));
}

} // namespace
} // namespace olza::test
