/*
 * Edits the list of check points on screen and stores it only on OK. Each row carries its point
 * number as item data, and m_records holds the record under that number; the two must change
 * together. Adding by range, from the whole coordinate list or from another work record all goes
 * through AddOne, which filters the points. OnOK copies the rows to CheckWork and has it rewrite
 * the stored list, so leaving any other way keeps the stored points.
 */
#include "programs/coordcheck/points_dialog.h"

#include "programs/coordcheck/check_geometry.h"
#include "programs/coordcheck/check_import.h"
#include "programs/coordcheck/check_texts.h"
#include "programs/coordcheck/coordcheck_resource.h"
#include "programs/coordcheck/part_pick_dialog.h"
#include "programs/coordcheck/target_height_dialog.h"

#include "libs/formkit/list_handlers.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/styles.h"

namespace olza::coordcheck {

namespace {

constexpr int kNone = records::kCheckNoPoint;

// The list's drawing suspended for the span of an operation.
class RedrawOff {
public:
    // Tied to a scope, so drawing comes back on every way out, including a break at the full list.
    explicit RedrawOff(CListCtrl& list) : m_list(list) { m_list.SetRedraw(FALSE); }
    ~RedrawOff() { m_list.SetRedraw(TRUE); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    CListCtrl& m_list;
};

} // namespace

// One value for as long as the library is loaded: OnHeight sets it, and points added later by
// number or from the whole list start with it, even after the dialog was reopened.
double& CurrentTargetHeight() {
    static double height = 0.0;
    return height;
}

BEGIN_MESSAGE_MAP(PointsDialog, CheckScreen)
ON_BN_CLICKED(IDC_CHECK_ADD, OnAdd)
ON_BN_CLICKED(IDC_CHECK_REMOVE, OnRemove)
ON_BN_CLICKED(IDC_CHECK_REMOVE_ALL, OnRemoveAll)
ON_BN_CLICKED(IDC_CHECK_ADD_ALL, OnAddAll)
ON_BN_CLICKED(IDC_CHECK_IMPORT, OnImport)
ON_BN_CLICKED(IDC_CHECK_HEIGHT, OnHeight)
ON_NOTIFY(NM_DBLCLK, IDC_CHECK_POINT_LIST, OnDoubleTap)
END_MESSAGE_MAP()

PointsDialog::PointsDialog(CWnd* parent) : CheckScreen(IDD_CHECK_POINTS, parent) {}

void PointsDialog::DoDataExchange(CDataExchange* dx) {
    CheckScreen::DoDataExchange(dx);
    DDX_Control(dx, IDC_CHECK_POINT_LIST, m_list);
}

BOOL PointsDialog::OnInitDialog() {
    CheckScreen::OnInitDialog();
    {
        formkit::ReportsHeld held;
        LinkEdit(m_from, IDC_CHECK_FROM, kNone, 1, 99999, 5);
        LinkEdit(m_to, IDC_CHECK_TO, kNone, 1, 99999, 5);
        RedrawOff off(m_list);
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        m_list.InsertColumn(0, u" No  ", LVCFMT_LEFT);
        m_list.InsertColumn(1, u"    名称        ", LVCFMT_LEFT);
        m_list.InsertColumn(2, u"目標高", LVCFMT_RIGHT);
        m_list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
        m_list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
        m_list.SetColumnWidth(2, m_list.GetStringWidth(u"9999.999"));
        m_list.DeleteAllItems();
        m_records.clear();
        const CheckWork& w = CheckWork::Get();
        // Stored points skip the checks in AddOne, so a point since removed from the coordinate
        // list still gets its row, with an empty name.
        for (int i = 0; i < w.count(); ++i)
            Append(w.point(i));
        FitNames();
    }
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

int PointsDialog::NumberAt(int row) const {
    return static_cast<int>(m_list.GetItemData(row));
}

void PointsDialog::SetRowTexts(int row, const CheckPointRecord& r) {
    m_list.SetItemText(row, 1, GetPointName(r.pointNo).c_str());
    m_list.SetItemText(row, 2, format(u"%5.3f", r.targetHeight).c_str());
}

void PointsDialog::Append(const CheckPointRecord& record) {
    // The number is the key, so a second row with the same number would share one record; AddOne
    // keeps duplicates out.
    m_records[record.pointNo] = record;
    const int row = m_list.InsertItem(m_list.GetItemCount(), format(u"%5ld", long{record.pointNo}).c_str());
    m_list.SetItemData(row, static_cast<DWORD_PTR>(record.pointNo));
    SetRowTexts(row, record);
}

PointsDialog::Added PointsDialog::AddOne(int number, double targetHeight) {
    // Tested before the limit, so the box appears only for a point that would really have been
    // added. Duplicates and points without X, Y and Z are skipped silently, and a range may have
    // gaps.
    if (m_records.count(number) != 0 || PointXYZMissing(number) != 0)
        return Added::skipped;
    if (m_list.GetItemCount() >= records::kCheckMaxPoints) {
        Box(u"最大点検点数まで登録しました。", u"点検点登録", MB_ICONEXCLAMATION);
        return Added::full;
    }
    CheckPointRecord r;
    r.pointNo = number;
    r.targetHeight = targetHeight;
    Append(r);
    return Added::added;
}

// Accepts -1, which callers pass when the list is empty.
void PointsDialog::SelectRow(int row) {
    if (row < 0)
        return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

// The name column is as wide as its header and, where a point's name is wider, as that name.
void PointsDialog::FitNames() {
    m_list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
}

void PointsDialog::AfterAdding() {
    FitNames();
    SelectRow(m_list.GetItemCount() - 1);
    m_from.SetFocus();
}

void PointsDialog::OnAdd() {
    if (m_from.IsNull() || m_from.GetVal() == kNone)
        return;
    {
        formkit::ReportsHeld held;
        RedrawOff off(m_list);
        const int first = m_from.GetVal();
        // An empty end means a single point. From 5 to 8 tries 5, 6, 7 and 8; from 8 to 5 tries
        // only 8, as 9 is neither the first number nor within the end.
        const int last = m_to.IsNull() || m_to.GetVal() == kNone ? first : m_to.GetVal();
        // The first number is always tried, also with the range the wrong way round.
        for (int n = first; n == first || n <= last; ++n)
            if (AddOne(n, CurrentTargetHeight()) == Added::full)
                break;
    }
    AfterAdding();
}

void PointsDialog::OnAddAll() {
    {
        formkit::ReportsHeld held;
        RedrawOff off(m_list);
        for (int i = JZaFindFirst(6); i >= 0; i = JZaFindNext(i, 2)) {
            int number = 0;
            // An entry whose number cannot be read is passed over; only a full list ends the walk.
            if (JZaGetNo(i, &number) == 0 && AddOne(number, CurrentTargetHeight()) == Added::full)
                break;
        }
    }
    AfterAdding();
}

void PointsDialog::OnRemove() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    if (row >= 0) {
        m_records.erase(NumberAt(row));
        m_list.DeleteItem(row);
        // The selection stays at the same position, now the following point. With three rows,
        // removing row 2 selects row 1; removing the only row gives -1 and selects nothing.
        SelectRow(row < m_list.GetItemCount() ? row : m_list.GetItemCount() - 1);
    }
    m_from.SetFocus();
}

void PointsDialog::OnRemoveAll() {
    m_list.DeleteAllItems();
    m_records.clear();
    m_from.SetFocus();
}

void PointsDialog::OnImport() {
    PartPickDialog pick(this);
    if (pick.DoModal() != IDOK)
        return;
    ImportedWork imported;
    {
        formkit::ReportsHeld held;
        if (ReadImportedWork(pick.chosen(), &imported)) {
            RedrawOff off(m_list);
            TakeImportedSetup(CheckWork::Get(), imported);
            // Imported points bring their own target heights, not the current one. Points already
            // listed keep the height they have.
            for (const auto& [number, height] : imported.points)
                if (AddOne(number, height) == Added::full)
                    break;
        }
    }
    AfterAdding();
}

void PointsDialog::OnHeight() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    if (row < 0)
        return;
    auto it = m_records.find(NumberAt(row));
    if (it == m_records.end())
        return;
    TargetHeightDialog dialog(it->second.targetHeight, this);
    if (dialog.DoModal() != IDOK)
        return;
    CurrentTargetHeight() = dialog.height();
    // With onward the height goes to the selected row and all below it: row 3 of 10 rows changes
    // rows 3 to 9.
    const int last = dialog.onward() ? m_list.GetItemCount() - 1 : row;
    for (int r = row; r <= last; ++r) {
        auto rec = m_records.find(NumberAt(r));
        if (rec == m_records.end())
            continue;
        rec->second.targetHeight = dialog.height();
        SetRowTexts(r, rec->second);
    }
}

void PointsDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    OnHeight();
}

void PointsDialog::OnOK() {
    int refused = 0;
    {
        formkit::ReportsHeld held;
        CheckWork& w = CheckWork::Get();
        // CheckWork is refilled in row order, so the stored order is the one on screen. If
        // RewriteList fails, it reloads CheckWork from the store, but the rows and m_records here
        // are untouched, and a second OK tries again with the same list.
        w.ClearPoints();
        for (int r = 0; r < m_list.GetItemCount(); ++r)
            w.PutPoint(-1, m_records[NumberAt(r)]);
        refused = w.RewriteList();
    }
    // After a refused write (reported) the screen stays, its list still to be stored.
    if (refused == 0)
        CheckScreen::OnOK();
}

} // namespace olza::coordcheck
