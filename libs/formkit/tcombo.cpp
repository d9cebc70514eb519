/*
 * Gives combo boxes their shared typing, focus, hold-menu and history behaviour, while derived
 * classes keep the value behind the pure virtuals. Typed characters are filtered one by one. When
 * the focus leaves, the window text goes to UpdateValText and the stored value is shown again, so
 * the screen shows what was really kept; that shown text is what enters the history.
 */
#include "libs/formkit/tcombo.h"

#include "libs/formkit/field_input.h"
#include "libs/formkit/hold_menu.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/user.h"

IMPLEMENT_DYNAMIC(TCombo, CComboBox)

BEGIN_MESSAGE_MAP(TCombo, CComboBox)
ON_WM_CHAR()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

// The history keeps this many typed values.
constexpr int k_history_size = 5;

// The low two bits of the style are one number, not separate flags: 1 simple, 2 drop-down, 3
// drop-down list.
DWORD combo_kind(DWORD style) {
    return style & 3;
}

} // namespace

TCombo::TCombo() = default;

TCombo::~TCombo() = default;

void TCombo::DisplayValText() {
    olza::formkit::display_value(*this);
}

BOOL TCombo::IsNull() const {
    CString text;
    _GetValText(text);
    return text.IsEmpty() ? TRUE : FALSE;
}

CString TCombo::WindowText() const {
    return olza::formkit::field_window_text(*this);
}

void TCombo::PreSubclassWindow() {
    CComboBox::PreSubclassWindow();
    SendMessage(CB_LIMITTEXT, GetLimitValText(), 0);
    DisplayValText();
}

void TCombo::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (olza::formkit::typed_char_passes(*this, nChar))
        CComboBox::OnChar(nChar, nRepCnt, nFlags);
}

void TCombo::OnSetFocus(CWnd* pOldWnd) {
    CComboBox::OnSetFocus(pOldWnd);
    SetEditSel(0, -1);
}

BOOL TCombo::OnCbnSetfocus() {
    olza::formkit::keypad_types_digits();
    return FALSE; // the dialog still hears of it
}

BOOL TCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_KILLFOCUS)
        on_kill_focus();
    // A tap into the edit part gives the focus to the edit field itself, past OnSetFocus: the
    // whole text is selected there too, so that what is typed replaces it.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SETFOCUS && (GetStyle() & 3) != CBS_DROPDOWNLIST)
        SetEditSel(0, -1);
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

void TCombo::on_kill_focus() {
    UpdateValText(WindowText());
    DisplayValText();
    if ((GetStyle() & CBS_DROPDOWN) != 0 && !WindowText().IsEmpty())
        keep_history();
}

void TCombo::keep_history() {
    CString text = WindowText();
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CString entry;
        GetLBText(i, entry);
        // A text already in the list is only selected, so a repeat neither pushes another entry
        // out nor changes the order.
        if (entry == text) {
            SetCurSel(i);
            return;
        }
    }
    // Room is made before the insert: with five entries the one at index 4 goes, and the new text
    // takes the top.
    if (count > k_history_size - 1)
        DeleteString(k_history_size - 1);
    InsertString(0, text);
    SetCurSel(0);
}

BOOL TCombo::PreTranslateMessage(MSG* pMsg) {
    // The Enter flag is cleared at each message, so EnterFocus tells only of the message
    // translated last.
    m_nEnter = 0;
    // The control's id doubles as the number of its hold timer.
    const UINT id = static_cast<UINT>(GetDlgCtrlID());
    const DWORD kind = combo_kind(GetStyle());
    switch (pMsg->message) {
    case WM_KEYDOWN:
        if (olza::formkit::field_key_used(*this, *pMsg, m_nEnter))
            return TRUE;
        break;
    case WM_LBUTTONDOWN:
        // A drop-down list opens its list on a tap and has no hold menu.
        if (kind != CBS_DROPDOWNLIST)
            SetTimer(id, olza::formkit::k_hold_time_ms, nullptr);
        break;
    case WM_LBUTTONUP:
        KillTimer(id);
        break;
    case WM_TIMER:
        // Both the number and the window must match, since a timer of another window may carry the
        // same number.
        if (pMsg->wParam == id && pMsg->hwnd == m_hWnd && on_hold_timer(*pMsg))
            return TRUE;
        break;
    case WM_LBUTTONDBLCLK:
        if (kind == CBS_DROPDOWN && olza::formkit::double_tap_toggles_panel())
            return TRUE;
        break;
    case WM_COMMAND:
        if (pMsg->hwnd == m_hWnd &&
            olza::formkit::run_panel_command(LOWORD(pMsg->wParam), olza::formkit::k_cmd_combo_first_method))
            return TRUE;
        break;
    default:
        break;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

BOOL TCombo::on_hold_timer(const MSG& msg) {
    if (!olza::formkit::hold_timer_fired(*this, msg))
        return FALSE;
    // The owner object keeps the menu alive until the function returns, past the tracking that
    // uses its bare handle.
    olza::formkit::UniqueMenu menu = olza::formkit::build_combo_hold_menu();
    olza::formkit::track_hold_menu(m_hWnd, menu.get());
    return TRUE;
}
