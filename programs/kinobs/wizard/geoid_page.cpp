/*
 * Offers geoid correction as two radio buttons and passes the choice to SetGeoidCorrection, whose
 * result decides whether the page may be left.
 */
#include "programs/kinobs/wizard/geoid_page.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/settings.h"

#include "platform/user/controls/button.h"

namespace olza::kinobs {

GeoidPage::GeoidPage() : EnvPage(IDD_ENV_GEOID, kSlotGeoid) {}

BOOL GeoidPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    // The file outranks the setting: a stored 1 without the file shows as off, and the disabled
    // button keeps it so. Going on then passes 0 to SetGeoidCorrection.
    const bool present = GeoidFilePresent();
    const bool on = present && Settings().geoid == 1;
    CheckRadioButton(IDC_ENV_GEOID_OFF, IDC_ENV_GEOID_ON, on ? IDC_ENV_GEOID_ON : IDC_ENV_GEOID_OFF);
    if (!present)
        if (CWnd* onButton = GetDlgItem(IDC_ENV_GEOID_ON))
            onButton->EnableWindow(FALSE);
    return TRUE;
}

bool GeoidPage::Save() {
    // A refusal has shown its reason; the page stays.
    return SetGeoidCorrection(IsDlgButtonChecked(IDC_ENV_GEOID_ON) == BST_CHECKED ? 1 : 0) == 1;
}

} // namespace olza::kinobs
