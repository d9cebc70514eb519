/*
 * Fills the list with the zones, preselects the stored one and saves the choice through SetZone.
 */
#include "programs/kinobs/wizard/coord_zone_page.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"

namespace olza::kinobs {

CoordZonePage::CoordZonePage() : EnvPage(IDD_ENV_ZONE, kSlotZone) {}

BOOL CoordZonePage::OnInitDialog() {
    EnvPage::OnInitDialog();
    m_zones.SubclassDlgItem(IDC_ENV_LIST, this);
    for (int zone = 1; zone <= 19; ++zone) {
        const int at = m_zones.AddString(ZoneText(zone).c_str());
        // Save reads the zone back from the item data, so the row, which counts from 0, is not
        // taken for the zone.
        m_zones.SetItemData(at, static_cast<DWORD_PTR>(zone));
        // A stored zone outside 1 to 19 matches no row; the list then has no selection and Save
        // refuses until one is chosen.
        if (zone == Settings().zone)
            m_zones.SetCurSel(at);
    }
    return TRUE;
}

bool CoordZonePage::Save() {
    const int at = m_zones.GetCurSel();
    if (at < 0) {
        Box(u"座標系が選択されていません。", u"エラー", MB_ICONHAND);
        return false;
    }
    SetZone(static_cast<int>(m_zones.GetItemData(at)));
    return true;
}

} // namespace olza::kinobs
