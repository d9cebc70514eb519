// The coordinate system choice.

#include "libs/gnssprefs/coordinate_system_dialog.h"

#include "libs/gnssprefs/conditions.h"
#include "libs/gnssprefs/gnssprefs_resource.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/styles.h"

namespace olza::gnssprefs {

CoordinateSystemDialog::CoordinateSystemDialog() : TDialog(IDD_COORDINATE_SYSTEM) {}

BOOL CoordinateSystemDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_systems.SubclassDlgItem(IDC_SYSTEMS, this);
    int stored = load_coordinate_system();
    // If the stored system is 0 or outside 1 to 19, no item matches and the first one is
    // preselected.
    int selected = 0;
    for (int system = 1; system <= kCoordinateSystems; ++system) {
        int item = m_systems.AddString(coordinate_system_text(system).c_str());
        // The system number travels with its item, so OnOK doesn't depend on the item's position,
        // which is one less than the number in an unsorted list.
        m_systems.SetItemData(item, static_cast<DWORD_PTR>(system));
        if (system == stored)
            selected = item;
    }
    m_systems.SetCurSel(selected);
    MessageBeep(MB_ICONQUESTION);
    // The screen has no OK button of its own.
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN, SWP_FRAMECHANGED);
    return TRUE;
}

void CoordinateSystemDialog::OnOK() {
    int item = m_systems.GetCurSel();
    // GetCurSel returns LB_ERR, which is -1, when nothing is selected. The dialog then stays open
    // and nothing is stored.
    if (item < 0) {
        TMessageBox(u"座標系が選択されていません。", u"エラー", MB_ICONHAND);
        return;
    }
    store_coordinate_system(static_cast<int>(m_systems.GetItemData(item)));
    EndDialog(IDOK);
}

} // namespace olza::gnssprefs
