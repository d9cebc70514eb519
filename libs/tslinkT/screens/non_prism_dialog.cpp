/*
 * Edits three numeric limits and a weak-signal flag directly in the record inherited from the base
 * class. A number is taken when its field loses the focus, or on OK if the field still has it.
 * take() stores it only if it passes the range checks, and show() then writes the stored value
 * back, so field and record agree after each entry.
 */
#include "libs/tslinkT/screens/non_prism_dialog.h"

#include "libs/tslinkT/screens/dialog_items.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/controls/edit.h"
#include "platform/user/position.h"
#include "platform/user/user.h"

#include <cmath>

extern "C" int TSLINKGetStatus(int item);

namespace {

// kFields, kChars and m_fields are walked with one index, so they must keep the same order and
// length.
constexpr int kFields[] = {IDC_NP_DEVIATION, IDC_NP_SHORTEST, IDC_NP_LONGEST};
constexpr int kChars[] = {3, 4, 4};
constexpr uint32_t kWeakSignalBit = 0x40;
constexpr int kShiftUp = 32; // pixels the controls move up without the weak-signal box

// EnumChildWindows also visits windows nested inside controls. Those move along with their parent,
// so only direct children of the dialog are shifted; otherwise nested ones would move twice.
BOOL CALLBACK move_up(HWND child, LPARAM dialog) {
    if (::GetParent(child) != reinterpret_cast<HWND>(dialog))
        return TRUE;
    RECT r{};
    ::GetWindowRect(child, &r);
    // GetWindowRect gives screen coordinates, while SetWindowPos on a child expects the client
    // coordinates of its parent.
    POINT p{r.left, r.top};
    ::ScreenToClient(reinterpret_cast<HWND>(dialog), &p);
    ::SetWindowPos(child, nullptr, p.x, p.y - kShiftUp, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

} // namespace

NonPrismSetDialog::NonPrismSetDialog() : TsSettingsDialog(IDD_NON_PRISM, 3) {}

BOOL NonPrismSetDialog::OnInitDialog() {
    TsSettingsDialog::OnInitDialog();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i].SubclassDlgItem(kFields[i], this);
        SendDlgItemMessage(kFields[i], EM_LIMITTEXT, static_cast<WPARAM>(kChars[i]), 0);
        show(kFields[i]);
    }
    const bool weak = (TSLINKGetStatus(2) & kWeakSignalBit) != 0;
    dlg::Check(m_hWnd, IDC_NP_WEAK, weak && record.np_weak_signals > 0);
    dlg::Enable(m_hWnd, IDC_NP_WEAK, weak);
    if (!weak) {
        dlg::Show(m_hWnd, IDC_NP_WEAK, false);
        ::EnumChildWindows(m_hWnd, move_up, reinterpret_cast<LPARAM>(m_hWnd));
    }
    FinishInit(true);
    return TRUE;
}

// The record holds the deviation in metres and the field shows millimetres: 0.005 appears as 5.
// The two distances are shown as stored.
void NonPrismSetDialog::show(int id) {
    if (id == IDC_NP_DEVIATION)
        SetDlgItemText(id, olza::format(u"%.0f", record.np_deviation_limit * 1000.0).c_str());
    else
        dlg::SetInt(m_hWnd, id, id == IDC_NP_SHORTEST ? record.np_shortest : record.np_longest);
}

// Each distance is checked against the other one, and equal values pass. With 5 and 100 stored,
// 150 entered as the shortest is refused and 5 is shown again, so to raise both the longest must
// be entered first.
void NonPrismSetDialog::take(int id) {
    const long long n = dlg::IntOf(m_hWnd, id);
    if (id == IDC_NP_DEVIATION && n >= 1 && n <= 999)
        record.np_deviation_limit = static_cast<double>(n) * 0.001;
    else if (id == IDC_NP_SHORTEST && n >= 2 && n <= 9998 && n <= record.np_longest)
        record.np_shortest = static_cast<int32_t>(n);
    else if (id == IDC_NP_LONGEST && n >= 3 && n <= 9999 && n >= record.np_shortest)
        record.np_longest = static_cast<int32_t>(n);
    show(id);
}

BOOL NonPrismSetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id == IDC_NP_DEVIATION || id == IDC_NP_SHORTEST || id == IDC_NP_LONGEST) {
        if (HIWORD(wParam) == EN_KILLFOCUS)
            take(id);
        return TRUE;
    }
    if (id == IDC_NP_WEAK) {
        // The flag follows the box at once, so OnOK has nothing to gather for it.
        record.np_weak_signals = dlg::Checked(m_hWnd, IDC_NP_WEAK) ? 1 : 0;
        return TRUE;
    }
    return TsSettingsDialog::OnCommand(wParam, lParam);
}

void NonPrismSetDialog::OnOK() {
    // A value typed into the field that still has the focus counts as entered.
    for (int id : kFields)
        if (::GetFocus() == ::GetDlgItem(m_hWnd, id))
            take(id);
    TsSettingsDialog::OnOK();
}
