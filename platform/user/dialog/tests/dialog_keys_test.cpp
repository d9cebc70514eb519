// IsDialogMessage: Tab and Shift+Tab among tab stops, arrows within groups (auto radio buttons
// follow), Enter to the focused push button or the default one, Esc to IDCANCEL; the close
// button and the caption's OK button.

#include "dialog_test.h"

namespace olza::test {
namespace {

// Each test starts on a freshly created IDD_NAVIGATE dialog with an empty message log, because
// modeless() clears the log after it has shown and pumped the dialog.
class DialogKeysTest : public DialogTest {
protected:
    // Puts the key into the input stream, not straight into a window, so that it takes the route
    // of a real key through the dialog's loop. Shift goes down before the key and up after it; the
    // pump then lets the dialog act before the caller checks anything.
    void press(BYTE vk, bool shift = false) {
        if (shift)
            input_key_down(VK_SHIFT);
        input_key_down(vk);
        input_key_up(vk);
        if (shift)
            input_key_up(VK_SHIFT);
        pump_dialog(m_dialog);
    }
    void SetUp() override {
        // The base goes first: it loads m_forms, from which modeless() takes the template.
        DialogTest::SetUp();
        m_dialog = modeless(IDD_NAVIGATE);
    }
    HWND m_dialog = nullptr;
};

TEST_F(DialogKeysTest, TabMovesAmongTabStopsAndWraps) {
    EXPECT_EQ(focus_id(), IDC_NAME) << "WM_INITDIALOG answered TRUE: the first tab stop";
    struct Step {
        bool shift;
        int focus;
    };
    // The disabled field, the button without WS_TABSTOP and the labels are passed over.
    const Step steps[] = {{false, IDC_CODE}, {false, IDC_ONE}, {false, IDC_TWO},  {false, IDC_THREE},
                          {false, IDC_KEEP}, {false, IDOK},    {false, IDCANCEL}, {false, IDC_NAME},
                          {true, IDCANCEL},  {true, IDOK},     {true, IDC_KEEP}};
    // The focus starts on IDC_NAME. Seven Tabs reach IDCANCEL and the eighth wraps to IDC_NAME;
    // the first Shift+Tab then wraps back to IDCANCEL. No radio button was checked beforehand, and
    // Tab stops on all three of them.
    for (const Step& s : steps) {
        press(VK_TAB, s.shift);
        EXPECT_EQ(focus_id(), s.focus);
    }
}

TEST_F(DialogKeysTest, TabToTheNextFieldInOrder) {
    HWND name = item(m_dialog, IDC_NAME);
    HWND code = item(m_dialog, IDC_CODE);
    log_control(name);
    log_control(code);
    MessageLog& log = MessageLog::get();
    log.only({name, code, m_dialog});
    // WM_GETDLGCODE is not in this list, since the expected sequence below includes it.
    log.ignore({WM_NCHITTEST, WM_GETTEXT, WM_GETTEXTLENGTH, WM_PAINT, WM_ERASEBKGND, WM_NCPAINT,
                WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, WM_CTLCOLORDLG});
    press(VK_TAB);
    // Entries marked `parent` are the ones the dialog procedure logged. The new field's text is
    // selected (0, -1) before the focus moves. WM_KILLFOCUS carries the window that gains the
    // focus, WM_SETFOCUS the one that loses it. There is no WM_KEYDOWN, as IsDialogMessage
    // consumes the Tab; its WM_KEYUP is dispatched as usual. The empty entry ends the list.
    const Msg expected[] = {
        {WM_GETDLGCODE, sent, 0, 0},
        {WM_NEXTDLGCTL, sent | parent | wparam | lparam, 0, 0},
        {WM_GETDLGCODE, sent, 0, 0},
        {EM_SETSEL, sent | wparam | lparam, 0, -1},
        {WM_KILLFOCUS, sent | wparam, reinterpret_cast<WPARAM>(code)},
        {WM_COMMAND, sent | parent | wparam, MAKEWPARAM(IDC_NAME, EN_KILLFOCUS)},
        {WM_SETFOCUS, sent | wparam, reinterpret_cast<WPARAM>(name)},
        {WM_COMMAND, sent | parent | wparam, MAKEWPARAM(IDC_CODE, EN_SETFOCUS)},
        {WM_KEYUP, sent | wparam, VK_TAB},
        {},
    };
    ok_sequence(expected, "Tab from the name to the code");
}

// A DS_CONTROL page inside the dialog: its controls are in the dialog's tab order.
TEST_F(DialogKeysTest, TabGoesThroughAPage) {
    HWND page = CreateDialogParam(m_forms, MAKEINTRESOURCE(IDD_PAGE), m_dialog, logging_dialog_proc, 0);
    ASSERT_NE(page, nullptr);
    // With this style the search for tab stops goes down into the page instead of treating it as a
    // single control.
    EXPECT_TRUE(GetWindowLong(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    EXPECT_EQ(focus_id(), IDC_PAGE_A) << "a child dialog's first control takes the focus at once";
    struct Step {
        bool shift;
        int focus;
    };
    // Starting from IDC_PAGE_A, the steps place the page between IDCANCEL and IDC_NAME in the
    // cycle: forwards it leads on to the name, backwards to Cancel.
    const Step steps[] = {
        {false, IDC_PAGE_B}, {false, IDC_NAME}, {true, IDC_PAGE_B}, {true, IDC_PAGE_A}, {true, IDCANCEL}};
    for (const Step& s : steps) {
        press(VK_TAB, s.shift);
        EXPECT_EQ(focus_id(), s.focus);
    }
}

// With IDC_TWO checked, Tab from the code passes over IDC_ONE, and the next Tab passes over
// IDC_THREE to the check box. Shift+Tab comes back to IDC_TWO, not to the nearer IDC_THREE.
TEST_F(DialogKeysTest, TheCheckedRadioButtonIsTheGroupsTabStop) {
    CheckRadioButton(m_dialog, IDC_ONE, IDC_THREE, IDC_TWO);
    SetFocus(item(m_dialog, IDC_CODE));
    press(VK_TAB);
    EXPECT_EQ(focus_id(), IDC_TWO);
    press(VK_TAB);
    EXPECT_EQ(focus_id(), IDC_KEEP);
    press(VK_TAB, true);
    EXPECT_EQ(focus_id(), IDC_TWO);
}

TEST_F(DialogKeysTest, ArrowsMoveWithinTheGroup) {
    CheckRadioButton(m_dialog, IDC_ONE, IDC_THREE, IDC_TWO);
    SetFocus(item(m_dialog, IDC_TWO));
    // Drops what the setup logged, so that the command list below holds only what the arrow keys
    // caused.
    MessageLog::get().clear();
    struct Step {
        BYTE vk;
        int focus;
        int checked; // 0: no radio button of the group is focused
    };
    const Step steps[] = {
        {VK_RIGHT, IDC_THREE, IDC_THREE},
        {VK_DOWN, IDC_ONE, IDC_ONE}, // wraps round the group
        {VK_LEFT, IDC_THREE, IDC_THREE},
        {VK_UP, IDC_TWO, IDC_TWO},
    };
    for (const Step& s : steps) {
        press(s.vk);
        EXPECT_EQ(focus_id(), s.focus);
        // Every button is looked at, because checking the new one must also uncheck the one before
        // it.
        for (int id : {IDC_ONE, IDC_TWO, IDC_THREE})
            EXPECT_EQ(IsDlgButtonChecked(m_dialog, id), id == s.checked ? BST_CHECKED : BST_UNCHECKED) << id;
    }
    // One click for each arrow, from the button it moved to. The whole list is compared, so a
    // second click or any other WM_COMMAND would fail here.
    EXPECT_EQ(
        dialog_commands(m_dialog),
        (std::vector<std::pair<WORD, WORD>>{
            {IDC_THREE, BN_CLICKED}, {IDC_ONE, BN_CLICKED}, {IDC_THREE, BN_CLICKED}, {IDC_TWO, BN_CLICKED}}));
    // Other groups: the check box and the button after it; OK and Cancel.
    SetFocus(item(m_dialog, IDC_KEEP));
    press(VK_DOWN);
    EXPECT_EQ(focus_id(), IDC_DETAIL);
    SetFocus(item(m_dialog, IDOK));
    press(VK_RIGHT);
    EXPECT_EQ(focus_id(), IDCANCEL);
    // An edit field keeps its arrows.
    SetFocus(item(m_dialog, IDC_NAME));
    press(VK_DOWN);
    EXPECT_EQ(focus_id(), IDC_NAME);
}

TEST_F(DialogKeysTest, EnterAndEscape) {
    HWND ok = item(m_dialog, IDOK);
    HWND cancel = item(m_dialog, IDCANCEL);
    struct Case {
        const char* name;
        int focus;
        WPARAM default_id; // 0: as the template says
        BYTE vk;
        WORD id;
        HWND from;
    };
    const Case cases[] = {
        {"Enter in a field goes to the default button", IDC_NAME, 0, VK_RETURN, IDOK, ok},
        {"Enter on a push button presses it", IDCANCEL, 0, VK_RETURN, IDCANCEL, cancel},
        {"Enter on a check box goes to the default button", IDC_KEEP, 0, VK_RETURN, IDOK, ok},
        {"DM_SETDEFID moves the default", IDC_NAME, IDC_DETAIL, VK_RETURN, IDC_DETAIL,
         item(m_dialog, IDC_DETAIL)},
        {"Esc is IDCANCEL", IDC_NAME, 0, VK_ESCAPE, IDCANCEL, cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for every case, so that IDC_DETAIL from the DM_SETDEFID case does not stay the
        // default for the Esc case after it. That last case also puts back IDOK, which the check
        // after the loop expects.
        SendMessage(m_dialog, DM_SETDEFID, c.default_id ? c.default_id : IDOK, 0);
        SetFocus(item(m_dialog, c.focus));
        // Must come after SetFocus: leaving or entering an edit field sends the dialog
        // EN_KILLFOCUS or EN_SETFOCUS, which are WM_COMMAND messages too and would spoil the
        // count.
        MessageLog::get().clear();
        press(c.vk);
        std::vector<Logged> commands;
        for (const Logged& l : MessageLog::get().entries())
            if (l.hwnd == m_dialog && l.message == WM_COMMAND)
                commands.push_back(l);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wp, MAKEWPARAM(c.id, BN_CLICKED));
        // The command names the button's window even though a key caused it, just as a real click
        // would.
        EXPECT_EQ(commands[0].lp, reinterpret_cast<LPARAM>(c.from));
    }
    EXPECT_EQ(SendMessage(m_dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
}

TEST_F(DialogKeysTest, FocusedPushButtonShowsAsTheDefault) {
    // The button type is a number in the low style bits, not a flag, so it has to be masked out
    // and compared whole.
    auto is_default = [&](int id) {
        return (GetWindowLong(item(m_dialog, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    };
    EXPECT_TRUE(is_default(IDOK));
    SetFocus(item(m_dialog, IDC_KEEP));
    // From the check box the first Tab reaches OK and the second Cancel, which takes over the
    // default look. The third goes to an edit field, and the look returns to OK.
    press(VK_TAB);
    press(VK_TAB);
    EXPECT_EQ(focus_id(), IDCANCEL);
    EXPECT_TRUE(is_default(IDCANCEL));
    EXPECT_FALSE(is_default(IDOK));
    press(VK_TAB);
    EXPECT_EQ(focus_id(), IDC_NAME);
    EXPECT_TRUE(is_default(IDOK));
    EXPECT_FALSE(is_default(IDCANCEL));
}

TEST_F(DialogKeysTest, CloseButtonIsIdCancelUnlessCancelIsDisabled) {
    // The logging procedure answers FALSE, so the dialog manager turns the close into IDCANCEL.
    // Nothing calls EndDialog or DestroyWindow, which is why the window is still there afterwards.
    SendMessage(m_dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    pump_dialog(m_dialog);
    EXPECT_EQ(dialog_commands(m_dialog), (std::vector<std::pair<WORD, WORD>>{{IDCANCEL, BN_CLICKED}}));
    EXPECT_TRUE(IsWindow(m_dialog)) << "the dialog procedure decides";
    // The close button in the caption does the same.
    MessageLog::get().clear();
    RECT w{};
    GetWindowRect(m_dialog, &w);
    int frame = GetSystemMetrics(SM_CXDLGFRAME);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    // Aims half a caption height in from the inner right edge and half a caption height down, the
    // middle of a square button as high as the caption.
    input_stylus_down(w.right - frame - caption / 2, w.top + frame + caption / 2);
    input_stylus_up(w.right - frame - caption / 2, w.top + frame + caption / 2);
    pump_dialog(m_dialog);
    EXPECT_EQ(dialog_commands(m_dialog), (std::vector<std::pair<WORD, WORD>>{{IDCANCEL, BN_CLICKED}}));
    MessageLog::get().clear();
    EnableWindow(item(m_dialog, IDCANCEL), FALSE);
    SendMessage(m_dialog, WM_CLOSE, 0, 0);
    pump_dialog(m_dialog);
    EXPECT_TRUE(dialog_commands(m_dialog).empty());
}

TEST_F(DialogKeysTest, CaptionOkButtonSendsIdOk) {
    SetWindowLong(m_dialog, GWL_EXSTYLE, GetWindowLong(m_dialog, GWL_EXSTYLE) | WS_EX_CAPTIONOKBTN);
    pump_dialog(m_dialog);
    MessageLog::get().clear();
    const RECT button = caption_ok_button(m_dialog);
    POINT ok{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    input_stylus_down(ok.x, ok.y);
    input_stylus_up(ok.x, ok.y);
    pump_dialog(m_dialog);
    std::vector<Logged> commands;
    for (const Logged& l : MessageLog::get().entries())
        if (l.hwnd == m_dialog && l.message == WM_COMMAND)
            commands.push_back(l);
    ASSERT_EQ(commands.size(), 1u);
    // The whole wParam is compared, so the notification code must be 0. The lParam is 0 as well:
    // unlike Enter on a button, this command names no control.
    EXPECT_EQ(commands[0].wp, static_cast<WPARAM>(IDOK));
    EXPECT_EQ(commands[0].lp, 0);
}

TEST_F(DialogKeysTest, NextAndGroupItemsByCall) {
    HWND name = item(m_dialog, IDC_NAME);
    // A null start gives the first tab stop going forwards and the last one going backwards.
    EXPECT_EQ(GetNextDlgTabItem(m_dialog, nullptr, FALSE), name);
    EXPECT_EQ(GetNextDlgTabItem(m_dialog, nullptr, TRUE), item(m_dialog, IDCANCEL));
    EXPECT_EQ(GetNextDlgTabItem(m_dialog, name, TRUE), item(m_dialog, IDCANCEL));
    EXPECT_EQ(GetNextDlgGroupItem(m_dialog, item(m_dialog, IDC_ONE), TRUE), item(m_dialog, IDC_THREE));
    EXPECT_EQ(GetNextDlgGroupItem(m_dialog, name, FALSE), name)
        << "alone in its group (the labels are skipped)";
    // WM_NEXTDLGCTL with a window, and backwards.
    SendMessage(m_dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(m_dialog, IDC_KEEP)), TRUE);
    // A nonzero lParam makes the wParam a window handle. With lParam FALSE, as in the next call,
    // the wParam is a direction: 1 means the previous stop, so the focus goes from IDC_KEEP back
    // to IDC_THREE.
    EXPECT_EQ(focus_id(), IDC_KEEP);
    SendMessage(m_dialog, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(focus_id(), IDC_THREE);
}

} // namespace
} // namespace olza::test
