/*
 * Runs the editing cycle shared by the typed fields, leaving the value itself to virtuals that
 * derived classes supply. Gaining the focus writes the editing text into the window; losing it
 * hands the window text to UpdateValText and then shows the stored value again.
 * PreTranslateMessage sees queued messages before the control does and picks out keys, the hold
 * timer and the hold menu's commands. A derived class must have its value ready before it
 * subclasses the item, because subclassing already asks for the length limit and the text.
 */
#include "libs/formkit/tedit.h"

#include "libs/formkit/branch_number.h"
#include "libs/formkit/field_brush.h"
#include "libs/formkit/field_input.h"
#include "libs/formkit/hold_menu.h"
#include "libs/formkit/point_store_link.h"

#include "platform/core/constants.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/user.h"

IMPLEMENT_DYNAMIC(TEdit, CEdit)

BEGIN_MESSAGE_MAP(TEdit, CEdit)
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEdit::TEdit() = default;

TEdit::~TEdit() = default;

void TEdit::DisplayValText() {
    olza::formkit::display_value(*this);
}

BOOL TEdit::IsNull() {
    olza::formkit::read_value(*this);
    CString text;
    _GetValText(text);
    return text.IsEmpty() ? TRUE : FALSE;
}

void TEdit::ModifyPopupStyle(DWORD dwRemove, DWORD dwAdd) {
    // The added bits go in last, so a bit named in both arguments ends up set: old 3, remove 1,
    // add 4 gives 6.
    DWORD style = dwAdd | (m_dwPopupStyle & ~dwRemove);
    if (style == m_dwPopupStyle)
        return;
    m_dwPopupStyle = style;
    // Link sets styles before the window exists, when there is nothing to repaint.
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

int TEdit::OnSelectZahyo(int) {
    return 1;
}

CString TEdit::WindowText() const {
    return olza::formkit::field_window_text(*this);
}

void TEdit::PreSubclassWindow() {
    CEdit::PreSubclassWindow();
    // EM_LIMITTEXT restrains typing only; text set by the program is not cut to this length.
    SendMessage(EM_LIMITTEXT, GetLimitValText(), 0);
    DisplayValText();
}

void TEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (olza::formkit::typed_char_passes(*this, nChar))
        CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void TEdit::OnSetFocus(CWnd* pOldWnd) {
    CEdit::OnSetFocus(pOldWnd);
    CString text;
    _GetValText(text);
    SetWindowText(text);
    // With everything selected, the first typed character replaces the old text.
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
}

void TEdit::OnKillFocus(CWnd* pNewWnd) {
    // The text must be read before DisplayValText overwrites it. Refused text therefore disappears
    // here and the previous value comes back.
    UpdateValText(WindowText());
    DisplayValText();
    CEdit::OnKillFocus(pNewWnd);
}

HBRUSH TEdit::CtlColor(CDC* pDC, UINT) {
    // A null brush leaves the colouring to the parent, as for a field without hold-menu styles or
    // a disabled one.
    if (m_dwPopupStyle == 0 || !IsWindowEnabled())
        return nullptr;
    pDC->SetBkColor(olza::formkit::k_field_colour);
    return olza::formkit::field_brush();
}

BOOL TEdit::OnNumericSetFocus() {
    olza::formkit::keypad_types_digits();
    return FALSE; // the dialog still hears of it
}

BOOL TEdit::PreTranslateMessage(MSG* pMsg) {
    // Cleared for every message, not just keys; only field_key_used can set it again.
    m_nEnter = 0;
    const UINT id = static_cast<UINT>(GetDlgCtrlID());
    switch (pMsg->message) {
    case WM_KEYDOWN:
        if (olza::formkit::field_key_used(*this, *pMsg, m_nEnter))
            return TRUE;
        break;
    case WM_LBUTTONDOWN:
        // Without a callback the timer arrives as a queued WM_TIMER and so comes back through this
        // function. The control ID doubles as the timer ID, which is what the WM_TIMER case
        // compares.
        SetTimer(id, olza::formkit::k_hold_time_ms, nullptr);
        break;
    case WM_LBUTTONUP:
        KillTimer(id);
        break;
    case WM_TIMER:
        if (pMsg->wParam == id && on_hold_timer(*pMsg))
            return TRUE;
        break;
    case WM_LBUTTONDBLCLK:
        if (olza::formkit::double_tap_toggles_panel())
            return TRUE;
        break;
    case WM_COMMAND:
        if (on_menu_command(LOWORD(pMsg->wParam)))
            return TRUE;
        break;
    default:
        break;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

BOOL TEdit::on_hold_timer(const MSG& msg) {
    if (!olza::formkit::hold_timer_fired(*this, msg))
        return FALSE;
    show_hold_menu();
    return TRUE;
}

void TEdit::show_hold_menu() {
    bool branch = false;
    // The search runs on the text now in the window, which may not have been stored yet, and only
    // for fields that offer it.
    if (m_dwPopupStyle & olza::formkit::k_popup_branch_search)
        branch = olza::formkit::next_branch_name(olza::formkit::to_u16(WindowText())).has_value();
    olza::formkit::UniqueMenu menu = olza::formkit::build_edit_hold_menu(m_dwPopupStyle, branch);
    olza::formkit::track_hold_menu(m_hWnd, menu.get());
}

BOOL TEdit::on_menu_command(UINT id) {
    namespace point_store = olza::formkit::point_store;
    switch (id) {
    case olza::formkit::k_cmd_point_list: {
        int number = 0;
        point_store::JZaZhyList(&number);
        // The focus returns first because the simulated Enter below goes to whichever window holds
        // it. A number still below 1 means no point was chosen, and the field is left as it was.
        SetFocus();
        if (number >= 1) {
            OnSelectZahyo(point_store::JZaSearchNo(number));
            // The dialog moves on to the next field as if the surveyor pressed Enter.
            keybd_event(VK_RETURN, 0, 0, 0);
            keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
        }
        return TRUE;
    }
    case olza::formkit::k_cmd_coordinate_input:
        point_store::JZaZhyInput();
        SetFocus();
        return TRUE;
    case olza::formkit::k_cmd_branch_search:
        if (auto next = olza::formkit::next_branch_name(olza::formkit::to_u16(WindowText())))
            SetWindowText(olza::formkit::to_cstring(*next));
        SetFocus();
        return TRUE;
    default:
        return olza::formkit::run_panel_command(id, olza::formkit::k_cmd_edit_first_method) ? TRUE : FALSE;
    }
}
