/*
 * Runs a screen that shows one entry in full or compares two. Opening fills both combos with the
 * labels from Collect, and from then on a combo index is the entry number handed to the derived
 * screen's ShowOne or ShowPair. Those are expected to write their rows between Begin and End,
 * which hold back drawing meanwhile.
 */
#include "programs/kinobs/data_pair_dialog.h"

#include "programs/kinobs/diff_rows.h"
#include "programs/kinobs/kinobs_resource.h"

#include "libs/formkit/column_width.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::kinobs {

BEGIN_MESSAGE_MAP(DataPairDialog, TDialog)
ON_CBN_SELCHANGE(IDC_DATA_FIRST, OnFirst)
ON_CBN_SELCHANGE(IDC_DATA_SECOND, OnSecond)
END_MESSAGE_MAP()

DataPairDialog::DataPairDialog(std::u16string title, CWnd* parent)
    : TDialog(IDD_OBS_DATA, parent), m_title(std::move(title)) {}

BOOL DataPairDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetWindowText(m_title.c_str());
    m_first.SubclassDlgItem(IDC_DATA_FIRST, this);
    m_second.SubclassDlgItem(IDC_DATA_SECOND, this);
    m_list.SubclassDlgItem(IDC_DATA_LIST, this);
    m_first.ResetContent();
    m_second.ResetContent();
    m_list.InsertColumn(0, u"項目", LVCFMT_LEFT, formkit::ColumnWidth(130));
    m_list.InsertColumn(1, u"データ", LVCFMT_RIGHT, formkit::ColumnWidth(120));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const std::vector<std::u16string> labels = Collect();
    for (const std::u16string& label : labels) {
        m_first.AddString(label.c_str());
        m_second.AddString(label.c_str());
    }
    // Item values can only be attached to entries that exist, so this follows the filling of the
    // combos.
    Tag(m_first);
    m_count = static_cast<int>(labels.size());
    // Without entries nothing is selected and the list keeps only its columns.
    if (m_count > 0) {
        m_first.SetCurSel(0);
        m_second.SetCurSel(0);
        ShowOne(0);
    }
    return TRUE;
}

void DataPairDialog::OnFirst() {
    const int i = m_first.GetCurSel();
    if (i < 0 || i >= m_count)
        return;
    ShowOne(i);
    // The second combo follows the first, so a new first choice starts from the full view; a
    // comparison begins only when the second is changed afterwards.
    m_second.SetCurSel(i);
}

void DataPairDialog::OnSecond() {
    const int a = m_first.GetCurSel(), b = m_second.GetCurSel();
    if (a < 0 || a >= m_count || b < 0 || b >= m_count)
        return;
    if (a == b)
        ShowOne(a);
    else
        ShowPair(a, b);
}

void DataPairDialog::Begin() {
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
}

void DataPairDialog::Row(const std::u16string& label, const std::u16string& value) {
    AddRow(m_list, label, value);
}

// The values take the width their widest text needs and the labels what is left, so that the
// numbers read whole beside their labels without scrolling sideways.
void DataPairDialog::End() {
    formkit::FitColumnsToTexts(m_list.GetSafeHwnd(), 0);
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

// 20240315 gives 2024 % 100 = 24, then 03 and 15: "24/03/15".
std::u16string ShortDate(int32_t yyyymmdd) {
    return format(u"%02d/%02d/%02d", yyyymmdd / 10000 % 100, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

// 90507 gives 9, 05 and 07: " 9:05:07", the hour padded with a blank rather than a zero.
std::u16string ClockTime(int32_t hhmmss) {
    return format(u"%2d:%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
}

} // namespace olza::kinobs
