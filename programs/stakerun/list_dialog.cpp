#include "programs/stakerun/list_dialog.h"

#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/styles.h"

namespace olza::stakerun {

using namespace olza::stake;

BEGIN_MESSAGE_MAP(ListDialog, TDialog)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_STAKE_TABLE, OnColumnClick)
ON_NOTIFY(NM_DBLCLK, IDC_STAKE_TABLE, OnDoubleTap)
END_MESSAGE_MAP()

ListDialog::ListDialog(int shownNumber, CWnd* parent) : TDialog(IDD_STAKE_LIST, parent), m_shown(shownNumber) {}

BOOL ListDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    {
        formkit::ReportsHeld held;
        const double radius = StakeStateOf().setup.radius;
        StakeRefreshStation();
        m_table.Attach(this);
        m_table.SetRedraw(false);
        for (const StakeRecord& r : StakeStateOf().list)
            m_table.Append(r, radius);
        m_table.SetRedraw(true);
        m_table.Select(m_table.RowOf(m_shown));
    }
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ListDialog::OnOK() {
    const int row = m_table.SelectedRow();
    if (row < 0)
        return;
    const int index = StakeFindByNumber(m_table.NumberAt(row));
    if (index >= 0)
        StakeSetCurrent(index);
    TDialog::OnOK();
}

void ListDialog::OnColumnClick(NMHDR* notify, LRESULT* result) {
    formkit::ListColumnClick(m_table.List().GetSafeHwnd(), reinterpret_cast<NMLISTVIEW*>(notify), result,
                             [this](int column) { m_table.Sort(column); });
}

void ListDialog::OnDoubleTap(NMHDR* notify, LRESULT* result) {
    formkit::ListDblClkOk(GetSafeHwnd(), notify, result);
}

} // namespace olza::stakerun
