/*
 * Shows a modal question about one point and returns the button result together with the state of
 * the box. ask_overwrite_on_screen is the way in for the store; it turns an exception into a
 * cancel.
 */
#include "libs/pointstore/za_overwrite_dialog.h"

#include "libs/pointstore/pointstore_resource.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/controls/button.h"
#include "platform/user/position.h"

#include <utility>

namespace olza::pointstore {

BEGIN_MESSAGE_MAP(ZaOverwriteDialog, TDialog)
ON_BN_CLICKED(IDC_ZA_DONT_ASK, OnDontAskClicked)
END_MESSAGE_MAP()

ZaOverwriteDialog::ZaOverwriteDialog(int number, std::u16string name)
    : TDialog(IDD_ZA_OVERWRITE), m_number(number), m_name(std::move(name)) {}

BOOL ZaOverwriteDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    MessageBeep(MB_ICONEXCLAMATION);
    CString caption;
    // The number is padded to five places: 12 with the name A1 ends the caption in "(   12:A1)".
    caption.Format(u"上書き確認(%5ld:%s)", static_cast<long>(m_number), m_name.c_str());
    SetWindowText(caption);
    CheckDlgButton(IDC_ZA_DONT_ASK, BST_UNCHECKED);
    m_dont_ask = false;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void ZaOverwriteDialog::OnDontAskClicked() {
    // Copied at each click because the box's window is gone once DoModal returns, when
    // dont_ask_again is read.
    m_dont_ask = IsDlgButtonChecked(IDC_ZA_DONT_ASK) == BST_CHECKED;
}

OverwriteAnswer ask_overwrite_on_screen(int number, const char16_t* name) {
    try {
        ZaOverwriteDialog screen(number, name ? name : u"");
        int result = screen.DoModal();
        return OverwriteAnswer{result, screen.dont_ask_again()};
    } catch (...) {
        // Called from the store's C entry points: nothing may leave, and nothing is overwritten.
        return OverwriteAnswer{IDCANCEL, false};
    }
}

} // namespace olza::pointstore
