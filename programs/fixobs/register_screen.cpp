/*
 * Builds a list of check points and stores it in the work record only when OK is pressed. Points
 * come from the coordinate list, as a number range or all at once, and go through Add, which turns
 * away duplicates, numbers without coordinates and anything past the limit. Each point is held
 * twice, as a record in m_rows and as a line of m_list, and both must change together because a
 * row index is used for either. Cancel leaves without storing the edits.
 */
#include "programs/fixobs/register_screen.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/target_dialog.h"
#include "programs/fixobs/work_record.h"

#include "libs/formkit/list_handlers.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

#include <algorithm>

namespace olza::fixobs {

namespace {

// Stands for an empty number box. It lies outside the 1 to 99999 limits given to the boxes, so it
// cannot be mistaken for a typed point number.
constexpr int kNoValue = 999999999;

// The target height new rows get: the last one confirmed, for as long as the library is loaded.
double& DefaultTarget() {
    static double height = 0.0;
    return height;
}

} // namespace

BEGIN_MESSAGE_MAP(RegisterScreen, TDialog)
ON_BN_CLICKED(IDC_FIX_ADD_RANGE, OnAddRange)
ON_BN_CLICKED(IDC_FIX_DELETE_ROW, OnDelete)
ON_BN_CLICKED(IDC_FIX_DELETE_ALL, OnDeleteAll)
ON_BN_CLICKED(IDC_FIX_ADD_ALL, OnAddAll)
ON_BN_CLICKED(IDC_FIX_SET_TARGET, OnTarget)
ON_NOTIFY(NM_DBLCLK, IDC_FIX_REGISTER_LIST, OnDoubleTap)
END_MESSAGE_MAP()

RegisterScreen::RegisterScreen() : TDialog(IDD_FIX_REGISTER) {}

BOOL RegisterScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    FixState& s = State();
    LinkEdit(m_part, IDC_FIX_PART_NAME, s.workName.c_str(), 12);
    LinkEdit(m_from, IDC_FIX_FROM, kNoValue, 1, 99999, 5);
    LinkEdit(m_to, IDC_FIX_TO, kNoValue, 1, 99999, 5);
    m_list.SubclassDlgItem(IDC_FIX_REGISTER_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, u" No  ", LVCFMT_LEFT, m_list.GetStringWidth(u" No  ") + 12);
    m_list.InsertColumn(1, u"    名称        ", LVCFMT_LEFT, m_list.GetStringWidth(u"    名称        ") + 12);
    // Sized from a sample value instead of the header, because the header is narrower than the
    // heights shown below it.
    m_list.InsertColumn(2, u"目標高", LVCFMT_RIGHT, m_list.GetStringWidth(u"9999.9999") + 12);
    {
        const formkit::ReportsHeld held;
        const int count = FixPointCount(s);
        for (int i = 0; i < count; ++i) {
            records::FixPointRecord r;
            // A record that cannot be read gets no row, so from here on a row index need not equal
            // the index the point had in the work record. OnOK numbers the records afresh from the
            // rows.
            if (FixReadPoint(s, i, &r) == 0)
                AddRow(r);
        }
    }
    ShowCount();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Linear search by point number; gives the row index, or -1 when the number is not in the list.
int RegisterScreen::Find(int number) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].pointNo == number)
            return static_cast<int>(i);
    return -1;
}

// The only place that adds a row. It appends to m_rows and to the end of the list in one go, which
// keeps the two indexes equal; ShowTarget reads m_rows, so the record has to be there first.
void RegisterScreen::AddRow(const records::FixPointRecord& r) {
    m_rows.push_back(r);
    const int row =
        m_list.InsertItem(m_list.GetItemCount(), format(u"%5ld", static_cast<long>(r.pointNo)).c_str());
    std::u16string name;
    FixPointName(r.pointNo, &name);
    m_list.SetItemText(row, 1, name.c_str());
    ShowTarget(row);
}

void RegisterScreen::ShowTarget(int row) {
    const double h = m_rows[static_cast<size_t>(row)].targetHeight;
    m_list.SetItemText(row, 2, format(u"%6.4f", h).c_str());
}

// Tries one point number. A skipped number lets the callers' loops go on, while full makes them
// stop, so the message about the limit appears once and not for each remaining number.
RegisterScreen::Added RegisterScreen::Add(int number) {
    if (Find(number) >= 0 || FixHasXYZ(number) != 0)
        return Added::skipped;
    // Tested after the duplicate check, so a number already listed is passed over quietly even
    // when the list is full.
    if (m_rows.size() >= static_cast<size_t>(records::kFixMaxPoints)) {
        TMessageBox(u"最大点検点数まで登録しました。", u"点検点登録", MB_ICONEXCLAMATION);
        return Added::full;
    }
    records::FixPointRecord r;
    r.kind = records::kFixKindPoint;
    r.pointNo = number;
    r.targetHeight = DefaultTarget();
    double x = 0, y = 0, z = 0;
    FixPointXYZ(number, &x, &y, &z);
    // The reference is rounded before it is stored in the record, so the record holds the rounded
    // coordinates.
    FixRoundXYZ(&x, &y, &z);
    r.reference = {1, {}, x, y, z};
    r.face[0].distanceMeasured = r.face[1].distanceMeasured = 1;
    AddRow(r);
    return Added::yes;
}

void RegisterScreen::OnAddRange() {
    const int from = m_from.GetVal();
    if (from == kNoValue)
        return;
    // An empty end box means a single point: from 12 with no end gives 12 to 12. An end below the
    // start, such as 12 to 5, also adds only 12, since 13 already fails the loop test.
    const int to = m_to.GetVal() == kNoValue ? from : m_to.GetVal();
    {
        const formkit::ReportsHeld held;
        // The first number is always tried, whatever the end of the range.
        int n = from;
        do {
            if (Add(n) == Added::full)
                break;
        } while (++n <= to);
    }
    ShowAdded();
}

void RegisterScreen::OnAddAll() {
    {
        const formkit::ReportsHeld held;
        for (int i = JZaFindFirst(6); i >= 0; i = JZaFindNext(i, 6)) {
            int number = 0;
            // Add runs only when the number could be read; an entry without one is passed over and
            // the walk continues.
            if (JZaGetNo(i, &number) == 0 && Add(number) == Added::full)
                break;
        }
    }
    ShowAdded();
}

// The last row selected and shown, the focus back on the first number, the count.
void RegisterScreen::ShowAdded() {
    if (!m_rows.empty()) {
        const int last = static_cast<int>(m_rows.size()) - 1;
        m_list.SetItemState(last, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(last, FALSE);
    }
    m_from.SetFocus();
    ShowCount();
}

void RegisterScreen::OnDelete() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    if (row >= 0) {
        m_rows.erase(m_rows.begin() + row);
        m_list.DeleteItem(row);
        // Selects the row that moved up into the gap, or the new last row. Deleting row 4 of five
        // leaves four rows and selects row 3; deleting the only row gives -1 and selects nothing.
        const int now = std::min(row, static_cast<int>(m_rows.size()) - 1);
        if (now >= 0) {
            m_list.SetItemState(now, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(now, FALSE);
        }
    }
    m_from.SetFocus();
    ShowCount();
}

void RegisterScreen::OnDeleteAll() {
    m_rows.clear();
    m_list.DeleteAllItems();
    m_from.SetFocus();
    ShowCount();
}

void RegisterScreen::OnTarget() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    if (row < 0)
        return;
    TargetDialog dialog(this, m_rows[static_cast<size_t>(row)].targetHeight);
    if (dialog.DoModal() != IDOK)
        return;
    // Changes the height for rows added later as well as for the rows below.
    DefaultTarget() = dialog.height();
    // With the option to go to the end, row 2 of six rows gives last = 5 and changes rows 2 to 5;
    // otherwise only the selected row changes.
    const int last = dialog.toTheEnd() ? static_cast<int>(m_rows.size()) - 1 : row;
    for (int i = row; i <= last; ++i) {
        m_rows[static_cast<size_t>(i)].targetHeight = dialog.height();
        ShowTarget(i);
    }
}

void RegisterScreen::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    OnTarget();
}

void RegisterScreen::ShowCount() {
    SetDlgItemText(IDC_FIX_POSITION, format(u"登録：%d点", static_cast<int>(m_rows.size())).c_str());
}

void RegisterScreen::OnOK() {
    FixState& s = State();
    bool stored = false;
    {
        const formkit::ReportsHeld held;
        const CString name = m_part.GetVal();
        // A work record that cannot be made keeps the screen and its list: nothing is lost, and
        // OK can be tried again (the write-error box has said why).
        if (FixCreateWork(s, std::u16string(name.GetString())) == 0) {
            // The stored points are cleared before writing, so a list that has become shorter
            // leaves no old points behind its end. Row i is then written as record i.
            FixDeleteAllPoints(s);
            stored = true;
            for (size_t i = 0; i < m_rows.size(); ++i)
                if (FixWritePoint(s, static_cast<int>(i), m_rows[i], 0) != 0) {
                    // A failed write keeps the screen open with m_rows untouched, because Leave
                    // runs only when every row was stored.
                    stored = false;
                    break;
                }
        }
    }
    if (stored)
        Leave();
}

void RegisterScreen::OnCancel() {
    Leave();
}

// Shared exit of OK and Cancel: ends the program when it was opened directly with a work record,
// otherwise goes back to the menu.
void RegisterScreen::Leave() {
    if (State().openedWithWork != 0)
        FixPostEnd();
    else
        FixSwitchScreen(IDD_FIX_MENU);
}

} // namespace olza::fixobs
