/*
 * Edits the stake list in a table of its own and writes it back on OK. Opening fills the table
 * from the shared stake state; adding, removing and sorting then work on the table, not on the
 * stored list. Both ways of adding pass their numbers through TryAdd and finish in AfterAdding.
 * Radius supplies the value the rows are appended and refreshed with, so ApplyRange has to settle
 * the field first.
 */
#include "programs/stakerun/register_dialog.h"

#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/formkit/list_handlers.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/styles.h"
#include "programs/stakerun/stakerun_constants.h"

namespace olza::stakerun {

using namespace olza::stake;

namespace {}

BEGIN_MESSAGE_MAP(RegisterDialog, TDialog)
ON_BN_CLICKED(IDC_REG_RANGE, OnRange)
ON_EN_KILLFOCUS(IDC_REG_RADIUS, OnRadiusLeft)
ON_BN_CLICKED(IDC_REG_REFRESH, OnRefresh)
ON_BN_CLICKED(IDC_REG_ADD, OnAdd)
ON_BN_CLICKED(IDC_REG_ADD_ALL, OnAddAll)
ON_BN_CLICKED(IDC_REG_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_REG_REMOVE_ALL, OnRemoveAll)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_STAKE_TABLE, OnColumnClick)
END_MESSAGE_MAP()

RegisterDialog::RegisterDialog(CWnd* parent) : TDialog(IDD_STAKE_REGISTER, parent) {}

BOOL RegisterDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    {
        formkit::ReportsHeld held;
        m_setup = StakeStateOf().setup;
        LinkEdit(m_radius, IDC_REG_RADIUS, m_setup.radius, 0.0, 9999.999, 3, 4);
        LinkEdit(m_from, IDC_REG_FROM, kNone, 1, 99999, 5);
        LinkEdit(m_to, IDC_REG_TO, kNone, 1, 99999, 5);
        CheckDlgButton(IDC_REG_RANGE, StakeHasRange() ? BST_CHECKED : BST_UNCHECKED);
        // Has to run before Radius is read below, since an unticked range replaces the stored
        // radius in the field with 1.0e9.
        ApplyRange();
        StakeRefreshStation();
        m_table.Attach(this);
        m_table.SetRedraw(false);
        const double radius = Radius();
        for (const StakeRecord& r : StakeStateOf().list)
            m_table.Append(r, radius);
        m_table.SetRedraw(true);
    }
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

double RegisterDialog::Radius() {
    return m_radius.GetVal();
}

void RegisterDialog::ApplyRange() {
    const bool on = IsDlgButtonChecked(IDC_REG_RANGE) == BST_CHECKED;
    GetDlgItem(IDC_REG_RADIUS)->EnableWindow(on);
    // Far above the field's own limit of 9999.999, this value stands for no limit while the field
    // is disabled.
    if (!on)
        m_radius.SetVal(1.0e9);
}

void RegisterDialog::OnRange() {
    ApplyRange();
}

void RegisterDialog::OnRadiusLeft() {
    // Written as a negated test so that a NaN is caught as well as 0; either one turns the range
    // off.
    if (!(m_radius.GetVal() > 0.0)) {
        CheckDlgButton(IDC_REG_RANGE, BST_UNCHECKED);
        ApplyRange();
    }
}

void RegisterDialog::OnRefresh() {
    formkit::ReportsHeld held;
    StakeRefreshStation();
    m_table.SetRedraw(false);
    m_table.Refresh(Radius());
    m_table.SetRedraw(true);
}

// True means carry on, not that a row was added: a number already in the table, one without
// coordinates and the instrument point are passed over. False ends the caller's loop.
bool RegisterDialog::TryAdd(int number) {
    // These tests come before the count, so a full table raises the box only for a number that
    // would need a new row.
    if (m_table.Has(number) || StakeHasXY(number) != 0 || number == m_setup.instrumentPoint)
        return true;
    if (m_table.Count() >= records::kStakeMaxPoints) {
        TMessageBox(u"最大測設点数まで登録しました。", u"点登録", MB_ICONEXCLAMATION);
        return false;
    }
    StakeRecord r;
    r.pointNo = number;
    m_table.Append(r, Radius());
    return true;
}

void RegisterDialog::AfterAdding(int countBefore) {
    m_table.SetRedraw(true);
    // A run that added nothing leaves the selection alone; otherwise the last row is selected.
    if (m_table.Count() > countBefore)
        m_table.Select(m_table.Count() - 1);
    m_from.SetFocus();
}

void RegisterDialog::AddRange(int from, int to) {
    if (from == kNone)
        return;
    // An empty or smaller end means the first number alone: 10 to 7 tries just 10, while 10 to 12
    // tries 10, 11 and 12.
    if (to == kNone || to < from)
        to = from;
    formkit::ReportsHeld held;
    const int before = m_table.Count();
    m_table.SetRedraw(false);
    for (int n = from; n <= to && TryAdd(n); ++n) {
    }
    AfterAdding(before);
}

void RegisterDialog::AddAll() {
    formkit::ReportsHeld held;
    const int before = m_table.Count();
    m_table.SetRedraw(false);
    for (int r = JZaFindFirst(2); r >= 0; r = JZaFindNext(r, 2)) {
        int number = 0;
        // A record whose number cannot be read is skipped, while false from TryAdd ends the walk.
        if (JZaGetNo(r, &number) == 0 && !TryAdd(number))
            break;
    }
    AfterAdding(before);
}

void RegisterDialog::OnAdd() {
    AddRange(m_from.GetVal(), m_to.GetVal());
}

void RegisterDialog::OnAddAll() {
    AddAll();
}

void RegisterDialog::OnRemove() {
    const int row = m_table.SelectedRow();
    if (row >= 0) {
        m_table.Remove(row);
        // Selects the row that moved up into the gap, or the new last row when the end was
        // removed: of 5 rows, removing row 4 selects row 3. An emptied table gives -1.
        m_table.Select(row < m_table.Count() ? row : m_table.Count() - 1);
    }
    m_from.SetFocus();
}

void RegisterDialog::OnRemoveAll() {
    m_table.Clear();
    m_from.SetFocus();
}

void RegisterDialog::OnColumnClick(NMHDR* notify, LRESULT* result) {
    formkit::ListColumnClick(m_table.List().GetSafeHwnd(), reinterpret_cast<NMLISTVIEW*>(notify), result,
                             [this](int column) { m_table.Sort(column); });
}

void RegisterDialog::OnOK() {
    int rc = 0;
    {
        formkit::ReportsHeld held;
        // Works on a copy of the shared set-up in which only the radius changes, so the other
        // values are written back as they were.
        StakeSetupRecord setup = StakeStateOf().setup;
        setup.radius = Radius();
        rc = StakeWriteSetup(&setup);
        // The shared list is cleared only once the set-up has been written. Index -1 appends, so
        // the list takes over the order of the table.
        if (rc == 0) {
            StakeClearList();
            for (const StakeRecord& r : m_table.RecordsInOrder())
                StakeSetRecord(-1, &r);
            rc = StakeRewriteList();
        }
    }
    // A failed save keeps the stored list and this screen, so that nothing typed is lost.
    if (rc != 0) {
        StakeShowWriteError(GetSafeHwnd());
        return;
    }
    TDialog::OnOK();
}

} // namespace olza::stakerun
