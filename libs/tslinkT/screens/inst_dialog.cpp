/*
 * Edits the reticle level and two switches of the instrument. Each change goes straight into the
 * record, and then a message tells the core's window which setting changed. The arrow buttons and
 * the slider both end in set_level(), which keeps record, slider, percentage text and buttons in
 * step. The capability word decides which switches are offered.
 */
#include "libs/tslinkT/screens/inst_dialog.h"

#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/screens/dialog_items.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/commctrl/trackbar.h"
#include "platform/user/user.h"

extern "C" int TSLINKGetStatus(int item);

namespace {

constexpr UINT kSettingsChanged = WM_USER + 114; // the status bar's WM_INSTTRACKSET
constexpr int kLevelMax = 10;
// Bits of the capability word that TSLINKGetStatus(2) returns.
constexpr uint32_t kLongRangeBit = 0x2, kFace2LightBit = 0x2000;

} // namespace

InstDialog::InstDialog() : TsSettingsDialog(IDD_INST_SET, 7) {}

BOOL InstDialog::OnInitDialog() {
    TsSettingsDialog::OnInitDialog();
    SetWindowText(u"機器設定");
    // The slider runs over 0-10, the same scale as reticle_level, so positions need no conversion.
    const HWND slider = ::GetDlgItem(m_hWnd, IDC_IS_SLIDER);
    ::SendMessage(slider, TBM_SETRANGE, FALSE, MAKELONG(0, kLevelMax));
    ::SendMessage(slider, TBM_SETLINESIZE, 0, 1);
    ::SendMessage(slider, TBM_SETPAGESIZE, 0, 1);
    ::SendMessage(slider, TBM_SETTICFREQ, 1, 0);
    SetDlgItemText(IDC_IS_MODEL, model.c_str());
    SetDlgItemText(IDC_IS_FIRMWARE, firmware.c_str());
    RefreshLevel();
    const int caps = TSLINKGetStatus(2);
    RefreshCheck(IDC_IS_FACE2_LIGHT);
    RefreshCheck(IDC_IS_LONG_RANGE);
    dlg::Enable(m_hWnd, IDC_IS_LONG_RANGE, (caps & kLongRangeBit) != 0);
    dlg::Show(m_hWnd, IDC_IS_FACE2_LIGHT, (caps & kFace2LightBit) != 0);
    dlg::Show(m_hWnd, IDC_IS_LONG_RANGE, (caps & kLongRangeBit) != 0);
    FinishInit(true);
    return TRUE;
}

// Shows the level in all its places; level 7 reads 70%. An arrow is disabled at its end of the
// range. TBM_SETPOS sends no WM_HSCROLL, so this doesn't lead back into set_level().
void InstDialog::RefreshLevel() {
    ::SendDlgItemMessage(m_hWnd, IDC_IS_SLIDER, TBM_SETPOS, TRUE, record.reticle_level);
    SetDlgItemText(IDC_IS_LEVEL_TEXT, olza::format(u"%d%%", record.reticle_level * 10).c_str());
    dlg::Enable(m_hWnd, IDC_IS_LEFT, record.reticle_level > 0);
    dlg::Enable(m_hWnd, IDC_IS_RIGHT, record.reticle_level < kLevelMax);
}

// Long range shows as off when the instrument lacks it, even if the record has it on; the record
// itself is not changed.
void InstDialog::RefreshCheck(int id) {
    if (id == IDC_IS_FACE2_LIGHT)
        dlg::Check(m_hWnd, id, record.face2_light > 0);
    else if (id == IDC_IS_LONG_RANGE)
        dlg::Check(m_hWnd, id, (TSLINKGetStatus(2) & kLongRangeBit) && record.long_range > 0);
}

// The codes are 0 for the level, 1 for the face 2 light and 2 for long range. SendMessage returns
// only after the message is handled, so callers must update the record first.
void InstDialog::notify(int what) {
    if (TsCore* core = TsCore::Current(); core && core->Window())
        ::SendMessage(core->Window(), kSettingsChanged, static_cast<WPARAM>(what), 0);
}

void InstDialog::set_level(int level) {
    // Limits the level to 0-10: a step up from 10 gives 11 and is cut back to 10.
    record.reticle_level = level < 0 ? 0 : level > kLevelMax ? kLevelMax : level;
    RefreshLevel();
    notify(0);
}

BOOL InstDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_IS_LEFT:
        set_level(record.reticle_level - 1);
        return TRUE;
    case IDC_IS_RIGHT:
        set_level(record.reticle_level + 1);
        return TRUE;
    case IDC_IS_FACE2_LIGHT:
        record.face2_light = dlg::Checked(m_hWnd, IDC_IS_FACE2_LIGHT) ? 1 : 0;
        notify(1);
        return TRUE;
    case IDC_IS_LONG_RANGE:
        record.long_range = dlg::Checked(m_hWnd, IDC_IS_LONG_RANGE) ? 1 : 0;
        notify(2);
        return TRUE;
    default:
        return TsSettingsDialog::OnCommand(wParam, lParam);
    }
}

LRESULT InstDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A trackbar reports through WM_HSCROLL with its own handle in lParam, which tells it apart
    // from other scroll sources.
    if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, IDC_IS_SLIDER)) {
        const int position =
            static_cast<int>(::SendMessage(reinterpret_cast<HWND>(lParam), TBM_GETPOS, 0, 0));
        // One drag can send several messages for the same position; only a real change is stored
        // and reported.
        if (position != record.reticle_level)
            set_level(position);
        return 0;
    }
    return TsSettingsDialog::WindowProc(message, wParam, lParam);
}
