/*
 * Edits the overlay's display settings directly in their shared store, with no copy held by the
 * dialog. Each handled change is written first and then restart_overlay() makes the running
 * overlay take it up, so there is nothing left to apply on closing. Both check boxes act on the
 * click, the two distances when their edit loses the focus.
 */
#include "libs/tslinkT/screens/video_range_dialog.h"

#include "libs/tslinkT/screens/overlay_settings.h"
#include "libs/tslinkT/screens/video_adjust_dialog.h"
#include "libs/tslinkT/screens/video_overlay.h"
#include "libs/tslinkT/screens/video_resource.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/edit.h"
#include "platform/user/user.h"

#include <cstdlib>
#include <string>

namespace {

// With no overlay running, the changed setting is simply kept in the store.
void restart_overlay() {
    if (VideoOverlay* overlay = VideoOverlay::Current())
        overlay->Restart(false);
}

// The edit's text as a whole number; a text that is no number reads as 0.
double edit_number(HWND dialog, int id) {
    WCHAR text[16] = {};
    ::GetDlgItemText(dialog, id, text, 16);
    std::string narrow;
    // Characters outside ASCII become blanks, which strtol skips in front of a number and stops at
    // behind one: "12m" and "12" followed by a full-width digit both read as 12.
    for (const WCHAR* p = text; *p; ++p)
        narrow += *p < 0x80 ? static_cast<char>(*p) : ' ';
    return static_cast<double>(std::strtol(narrow.c_str(), nullptr, 10));
}

} // namespace

VdatDialog::VdatDialog(CWnd* parent) : TsDialog(IDD_VIDEO_RANGE, parent) {}

BOOL VdatDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    PlaceTopRight(m_hWnd);
    ::SendDlgItemMessage(m_hWnd, IDC_RANGE_MIN, EM_LIMITTEXT, 4, 0);
    ::SendDlgItemMessage(m_hWnd, IDC_RANGE_MAX, EM_LIMITTEXT, 4, 0);
    const OverlayDisplaySettings s = OverlaySettings();
    ::CheckDlgButton(m_hWnd, IDC_RANGE_ON, s.range_on ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_RANGE_HIDE_STAKED, s.hide_staked ? BST_CHECKED : BST_UNCHECKED);
    show_values();
    enable_edits();
    return TRUE;
}

// Reads the store back, so after an entry the edits show the value that was really kept, and text
// such as "abc" turns into a number.
void VdatDialog::show_values() {
    const OverlayDisplaySettings s = OverlaySettings();
    ::SetDlgItemText(m_hWnd, IDC_RANGE_MIN, olza::format(u"%.0f", s.minimum).c_str());
    ::SetDlgItemText(m_hWnd, IDC_RANGE_MAX, olza::format(u"%.0f", s.maximum).c_str());
}

// Goes by the check box, not the store, so the box must be set before this is called.
void VdatDialog::enable_edits() {
    const bool on = ::IsDlgButtonChecked(m_hWnd, IDC_RANGE_ON) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_RANGE_MIN), on);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_RANGE_MAX), on);
}

BOOL VdatDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    switch (id) {
    case IDC_RANGE_ON:
        SetOverlayRangeOn(::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED);
        restart_overlay();
        enable_edits();
        return TRUE;
    case IDC_RANGE_HIDE_STAKED:
        SetOverlayHideStaked(::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED);
        restart_overlay();
        return TRUE;
    case IDC_RANGE_MIN:
    case IDC_RANGE_MAX:
        // Waits until the edit is left: typing 120 would otherwise restart the overlay with 1 and
        // 12 on the way.
        if (HIWORD(wParam) != EN_KILLFOCUS)
            break;
        if (id == IDC_RANGE_MIN)
            SetOverlayMinimum(edit_number(m_hWnd, id));
        else
            SetOverlayMaximum(edit_number(m_hWnd, id));
        restart_overlay();
        show_values();
        return TRUE;
    default:
        break;
    }
    return TsDialog::OnCommand(wParam, lParam);
}
