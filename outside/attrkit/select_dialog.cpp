/*
 * Shows the attributes as rows and returns the number of the one picked. The constructor keeps a
 * reference to the caller's list, which must outlive the dialog and stay unchanged while it is
 * open, because OnOK uses the row index to look up the record. chosen() is -1 until OnOK accepts a
 * row.
 */
#include "outside/attrkit/select_dialog.h"

#include "outside/attrkit/attrkit_resource.h"
#include "outside/charmap/charmap.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

#include <cstdio>
#include <string>

namespace olza::attrkit {

BEGIN_MESSAGE_MAP(SelectDialog, CDialog)
ON_LBN_DBLCLK(IDC_ATTR_LIST, OnDoubleTap)
END_MESSAGE_MAP()

SelectDialog::SelectDialog(const std::vector<AttrRecord>& list, int current)
    : CDialog(IDD_ATTR_SELECT), m_list(list), m_current(current) {}

BOOL SelectDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_rows.SubclassDlgItem(IDC_ATTR_LIST, this);
    for (size_t i = 0; i < m_list.size(); ++i) {
        WCHAR name[32] = {};
        CharmapCharToTChar(m_list[i].name, name, 32);
        char number[16];
        std::snprintf(number, sizeof number, "%4d ", m_list[i].number);
        std::u16string row(number, number + std::char_traits<char>::length(number));
        row += name;
        m_rows.AddString(row.c_str());
        // The loop does not stop at a match, so with duplicate numbers the last one ends up
        // selected.
        if (m_list[i].number == m_current)
            m_rows.SetCurSel(static_cast<int>(i));
    }
    return TRUE;
}

void SelectDialog::OnOK() {
    int row = m_rows.GetCurSel();
    if (row < 0 || row >= static_cast<int>(m_list.size()))
        return; // nothing chosen yet: the screen stays
    m_chosen = m_list[static_cast<size_t>(row)].number;
    CDialog::OnOK();
}

// Takes the same path as OK, including its check that a row is selected.
void SelectDialog::OnDoubleTap() {
    OnOK();
}

} // namespace olza::attrkit
