#include "programs/kinobs/wizard/coord_datum_page.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/settings.h"

#include "platform/user/controls/button.h"

namespace olza::kinobs {

CoordDatumPage::CoordDatumPage() : EnvPage(IDD_ENV_DATUM, kSlotDatum) {}

BOOL CoordDatumPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    CheckRadioButton(IDC_ENV_WORLD, IDC_ENV_JAPAN, Settings().datum == 1 ? IDC_ENV_JAPAN : IDC_ENV_WORLD);
    // The first step has nothing before it.
    if (CWnd* back = GetDlgItem(IDC_PAGE_BACK))
        back->EnableWindow(FALSE);
    return TRUE;
}

bool CoordDatumPage::Save() {
    // Switches geoid correction off when the new datum has no geoid file.
    SetDatum(IsDlgButtonChecked(IDC_ENV_JAPAN) == BST_CHECKED ? 1 : 0);
    return true;
}

} // namespace olza::kinobs
