/*
 * Holds the environment wizard's geodetic steps. Each page shows the value in Program().settings
 * when it opens and hands the user's choice to a setter in Save, which EnvPage calls on "next".
 * Leaving a page any other way stores nothing.
 */
#include "programs/refstation/geo_setting_pages.h"

#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"
#include "programs/refstation/settings.h"

#include "programs/gnss-common/formats.h"

#include "platform/user/controls/button.h"

namespace olza::refstation {

DatumPage::DatumPage() : EnvPage(IDD_ENV_DATUM_PAGE) {}

BOOL DatumPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    // Any datum other than 0 shows as the Japanese system; Save writes back just 0 or 1.
    CheckRadioButton(IDC_ENV_WORLD, IDC_ENV_JAPAN, Program().settings.datum != 0 ? IDC_ENV_JAPAN : IDC_ENV_WORLD);
    return TRUE;
}

bool DatumPage::Save() {
    SetDatum(IsDlgButtonChecked(IDC_ENV_JAPAN) == BST_CHECKED ? 1 : 0);
    return true;
}

ZonePage::ZonePage() : EnvPage(IDD_ENV_ZONE_PAGE) {}

BOOL ZonePage::OnInitDialog() {
    EnvPage::OnInitDialog();
    m_zones.SubclassDlgItem(IDC_ENV_LIST, this);
    for (int zone = 1; zone <= 19; ++zone) {
        const int at = m_zones.AddString(gnsscommon::ZoneText(zone).c_str());
        // The zone number travels with the row, so Save does not depend on the row's position. A
        // stored zone outside 1 to 19 selects no row here, and Save then asks for a choice.
        m_zones.SetItemData(at, static_cast<DWORD_PTR>(zone));
        if (zone == Program().settings.zone)
            m_zones.SetCurSel(at);
    }
    return TRUE;
}

bool ZonePage::Save() {
    const int at = m_zones.GetCurSel();
    if (at < 0)
        return NothingChosen(u"座標系が選択されていません。");
    SetZone(static_cast<int>(m_zones.GetItemData(at)));
    return true;
}

GeoidPage::GeoidPage() : EnvPage(IDD_ENV_GEOID_PAGE) {}

BOOL GeoidPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    const bool present = GeoidFilePresent();
    // Without the geoid file "off" is shown even if the setting is on, and Save then passes 0 to
    // GeoidSetup.
    const bool on = present && Program().settings.geoid != 0;
    CheckRadioButton(IDC_ENV_GEOID_OFF, IDC_ENV_GEOID_ON, on ? IDC_ENV_GEOID_ON : IDC_ENV_GEOID_OFF);
    GetDlgItem(IDC_ENV_GEOID_ON)->EnableWindow(present ? TRUE : FALSE);
    return TRUE;
}

bool GeoidPage::Save() {
    // A refusal has shown its reason; the page stays.
    return GeoidSetup(IsDlgButtonChecked(IDC_ENV_GEOID_ON) == BST_CHECKED ? 1 : 0) == 1;
}

InputMethodPage::InputMethodPage() : EnvPage(IDD_ENV_INPUT_PAGE) {}

BOOL InputMethodPage::OnInitDialog() {
    EnvPage::OnInitDialog();
    CheckRadioButton(IDC_ENV_PLANE, IDC_ENV_LATLON,
                     Program().settings.inputMethod != 0 ? IDC_ENV_LATLON : IDC_ENV_PLANE);
    if (Last())
        SetDlgItemText(IDC_PAGE_NEXT, u"設定完了");
    return TRUE;
}

bool InputMethodPage::Save() {
    SetInputMethod(IsDlgButtonChecked(IDC_ENV_LATLON) == BST_CHECKED ? 1 : 0);
    return true;
}

// For a VRS base the wizard ends here, so EnvPage::OnNext reports the end button instead of
// "next".
bool InputMethodPage::Last() const {
    return !Program().Rtk();
}

} // namespace olza::refstation
