/*
 * Shows the stored calculation and input conditions in two dialogs and writes them back on OK.
 * CalcCondScreen fills its selectors from kCalcTable once; LayOut then only moves, shows and hides
 * the controls, so scrolling loses no selection and OnOK can read all ten rows. Scroll messages
 * call LayOut directly, while leaving a page's last selector by Enter posts WM_TURN_PAGE, and
 * OnTurn calls it later. InputCondScreen gives its step field and its spin control the same range.
 */
#include "utilities/setupedit/condition_screens.h"

#include "utilities/setupedit/setupedit_resource.h"
#include "utilities/setupedit/shared_values.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/updown.h"
#include "platform/user/controls/button.h"

#include <algorithm>

namespace olza::setupedit {
namespace {

// Posted when Enter has left a page's last selector: the page turns once the focus has settled.
constexpr UINT WM_TURN_PAGE = WM_APP + 1;

// Indexes into kCalcTable. The message map adds them to the control IDs, so they must follow the
// table when rows move.
constexpr int kAreaRow = 7;
constexpr int kWidthRow = 8;
constexpr int kAddDistanceRow = 9;
constexpr int kEmptyStep = 999999999;
constexpr int kStepMin = 1;
constexpr int kStepMax = 10;

// GetWindowRect answers in screen coordinates, but SetWindowPos places a child in its parent's
// client coordinates, hence the conversion.
CRect ClientRectOf(CWnd& dialog, int id) {
    CRect r;
    dialog.GetDlgItem(id)->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    return r;
}

} // namespace

BEGIN_MESSAGE_MAP(CalcCondScreen, TDialog)
ON_WM_VSCROLL()
ON_CBN_KILLFOCUS(IDC_CALC_SECOND + kAreaRow, OnLeaveAreaMethod)
ON_CBN_KILLFOCUS(IDC_CALC_SECOND + kWidthRow, OnLeaveWidthMethod)
ON_CBN_KILLFOCUS(IDC_CALC_FIRST + kAddDistanceRow, OnLeaveAddDistance)
ON_MESSAGE(WM_TURN_PAGE, OnTurn)
END_MESSAGE_MAP()

CalcCondScreen::CalcCondScreen() : TDialog(IDD_CALC_COND) {}

BOOL CalcCondScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    for (int r = 0; r < kCalcRows; ++r) {
        const CalcRow& row = kCalcTable[static_cast<size_t>(r)];
        EnterSelector& first = m_first[static_cast<size_t>(r)];
        first.SubclassDlgItem(IDC_CALC_FIRST + r, this);
        FillList(first, CalcEntries(row.first), CalcShown(row.first, GetIntJkn(row.firstKey)));
        if (row.secondKey != nullptr) {
            EnterSelector& second = m_second[static_cast<size_t>(r)];
            second.SubclassDlgItem(IDC_CALC_SECOND + r, this);
            FillList(second, CalcEntries(row.second), CalcShown(row.second, GetIntJkn(row.secondKey)));
        }
    }
    // The columns of the second row and the heights of the first eight rows are the slots.
    m_labelX = ClientRectOf(*this, IDC_CALC_LABEL + 1).left;
    // Row 0 has no second control, so row 1 is the first with all three columns. The positions
    // must be read before LayOut moves anything.
    m_firstX = ClientRectOf(*this, IDC_CALC_FIRST + 1).left;
    m_secondX = ClientRectOf(*this, IDC_CALC_SECOND + 1).left;
    for (int s = 0; s < kCalcVisible; ++s)
        m_slots[static_cast<size_t>(s)] = {ClientRectOf(*this, IDC_CALC_LABEL + s).top,
                                           ClientRectOf(*this, IDC_CALC_FIRST + s).top};
    m_scroll.SubclassDlgItem(IDC_CALC_SCROLL, this);
    m_scroll.SetScrollRange(0, kCalcScrollMax, FALSE);
    LayOut(0);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// A row's slot is its index minus the top row. With top 2, rows 0 and 1 get slots -2 and -1 and
// are hidden, and row 9 lands in slot 7, the last one. With top 4, rows 4 to 9 fill slots 0 to 5
// and the two below stay blank.
void CalcCondScreen::LayOut(int top) {
    m_top = std::clamp(top, 0, kCalcScrollMax);
    for (int r = 0; r < kCalcRows; ++r) {
        const int slot = r - m_top;
        const bool shown = slot >= 0 && slot < kCalcVisible;
        // A fixed second text is no selector, so it takes the label's height in the slot.
        const bool fixedSecond = kCalcTable[static_cast<size_t>(r)].second == CalcList::kFixed;
        const bool hasSecond = kCalcTable[static_cast<size_t>(r)].second != CalcList::kNone;
        const struct {
            int id, x;
            bool selector;
        } parts[] = {{IDC_CALC_LABEL + r, m_labelX, false},
                     {IDC_CALC_FIRST + r, m_firstX, true},
                     {hasSecond ? IDC_CALC_SECOND + r : 0, m_secondX, !fixedSecond}};
        for (const auto& part : parts) {
            if (part.id == 0)
                continue;
            CWnd* control = GetDlgItem(part.id);
            if (shown) {
                const Slot& at = m_slots[static_cast<size_t>(slot)];
                control->SetWindowPos(nullptr, part.x, part.selector ? at.selectorY : at.labelY, 0, 0,
                                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        }
    }
    m_scroll.SetScrollPos(m_top);
}

void CalcCondScreen::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    int top = m_top;
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        --top;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        ++top;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        top = static_cast<int>(pos);
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = kCalcScrollMax;
        break;
    default:
        return;
    }
    // A step past either end clamps to the current top row, so nothing is laid out again; at 4, a
    // line down asks for 5 and is dropped.
    if (std::clamp(top, 0, kCalcScrollMax) != m_top)
        LayOut(top);
}

// Turns the page if the selector was left by Enter and the top row equals from; a negative from
// accepts any top row. The message is posted because this runs inside the kill-focus notification,
// while the focus is still moving. At top 0, row 7 sits in the last slot, so top 1 brings row 8
// into view; at top 1, row 8 leads to top 2 and row 9 in the same way.
void CalcCondScreen::TurnAfterEnter(const EnterSelector& left, int from, int to, int focus) {
    if (left.EnterFocus() && (from < 0 || m_top == from))
        PostMessage(WM_TURN_PAGE, static_cast<WPARAM>(to), static_cast<LPARAM>(focus));
}

void CalcCondScreen::OnLeaveAreaMethod() {
    TurnAfterEnter(m_second[kAreaRow], 0, 1, IDC_CALC_FIRST + kWidthRow);
}

void CalcCondScreen::OnLeaveWidthMethod() {
    TurnAfterEnter(m_second[kWidthRow], 1, 2, IDC_CALC_FIRST + kAddDistanceRow);
}

void CalcCondScreen::OnLeaveAddDistance() {
    // Row 9 is visible at tops 2, 3 and 4, so no single top is required; Enter goes back to the
    // first row.
    TurnAfterEnter(m_first[kAddDistanceRow], -1, 0, IDC_CALC_FIRST);
}

LRESULT CalcCondScreen::OnTurn(WPARAM top, LPARAM focus) {
    // The row has to be visible before its selector can take the focus.
    LayOut(static_cast<int>(top));
    GotoDlgCtrl(GetDlgItem(static_cast<int>(focus)));
    return 0;
}

void CalcCondScreen::OnOK() {
    for (int r = 0; r < kCalcRows; ++r) {
        const CalcRow& row = kCalcTable[static_cast<size_t>(r)];
        SetIntJkn(row.firstKey, CalcStored(row.first, m_first[static_cast<size_t>(r)].GetCurSel()));
        if (row.secondKey != nullptr)
            SetIntJkn(row.secondKey, CalcStored(row.second, m_second[static_cast<size_t>(r)].GetCurSel()));
    }
    TDialog::OnOK();
}

BEGIN_MESSAGE_MAP(InputCondScreen, TDialog)
ON_NOTIFY(UDN_DELTAPOS, IDC_INPUT_STEP_SPIN, OnStep)
END_MESSAGE_MAP()

InputCondScreen::InputCondScreen() : TDialog(IDD_INPUT_COND) {}

BOOL InputCondScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    m_method.SubclassDlgItem(IDC_INPUT_METHOD, this);
    m_count.SubclassDlgItem(IDC_INPUT_COUNT, this);
    FillList(m_method, {u"Ｎｏ入力", u"名称入力"}, GetIntJkn(u"InpHoho"));
    FillList(m_count, {u"カウントアップ", u"カウントダウン"}, GetIntJkn(u"NoCount"));
    const int step = GetIntJkn(u"NoMov");
    LinkEdit(m_step, IDC_INPUT_STEP, step, kStepMin, kStepMax, 2);
    m_spin.SubclassDlgItem(IDC_INPUT_STEP_SPIN, this);
    m_spin.SetBase(10);
    m_spin.SetRange32(kStepMin, kStepMax);
    m_spin.SetPos32(step);
    CheckDlgButton(IDC_INPUT_CHECK, GetIntJkn(u"ZhyChk") != 0 ? BST_CHECKED : BST_UNCHECKED);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void InputCondScreen::OnStep(NMHDR* header, LRESULT* result) {
    *result = 1; // the field moves, not the control's own position
    StepField(m_step, m_spin, reinterpret_cast<NMUPDOWN*>(header)->iDelta);
}

void InputCondScreen::OnOK() {
    SetIntJkn(u"InpHoho", m_method.GetCurSel());
    SetIntJkn(u"NoCount", m_count.GetCurSel());
    const int step = m_step.GetVal();
    // kEmptyStep lies outside the allowed range, so the lowest step is saved in its place.
    SetIntJkn(u"NoMov", step == kEmptyStep ? 1 : step);
    SetIntJkn(u"ZhyChk", IsDlgButtonChecked(IDC_INPUT_CHECK) == BST_CHECKED ? 1 : 0);
    TDialog::OnOK();
}

} // namespace olza::setupedit
