/*
 * Fills a table with the registered bases when the dialog opens and makes the selected one current
 * on OK. Each row carries its base's part as item data, which links the display to the choice:
 * OnOK takes the part from the row and never reads the store again.
 */
#include "programs/refstation/base_list_dialog.h"

#include "programs/refstation/base_store.h"
#include "programs/refstation/base_views.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "libs/formkit/list_handlers.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wait_cursor.h"
#include "platform/user/commctrl/listview.h"

#include <cstdio>
#include <cstring>

namespace olza::refstation {

BEGIN_MESSAGE_MAP(BaseListDialog, TDialog)
ON_NOTIFY(NM_DBLCLK, IDC_BASE_LIST, OnDoubleTap)
END_MESSAGE_MAP()

BaseListDialog::BaseListDialog(CWnd* parent) : TDialog(IDD_BASE_LIST, parent) {}

BOOL BaseListDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    const bool rtk = Program().Rtk();
    const gnsscommon::GeoSetting g{Program().settings.datum, Program().settings.zone};
    m_list.SubclassDlgItem(IDC_BASE_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const std::vector<std::u16string> headers = BaseListHeaders(rtk);
    // X, Y and elevation are counted from the end, as the columns before them differ with RTK:
    // with 12 headers, columns 6, 7 and 8 are right-aligned and 9 to 11 left. The sums stand on
    // the left because size_t subtraction would wrap for a short list.
    for (size_t c = 0; c < headers.size(); ++c) {
        // Numbers right: point number, antenna height (RTK), X, Y and elevation.
        const bool right = c == 1 || (rtk && c == 5) || (c + 6 >= headers.size() && c + 3 < headers.size());
        m_list.InsertColumn(static_cast<int>(c), headers[c].c_str(), right ? LVCFMT_RIGHT : LVCFMT_LEFT);
    }
    {
        CWaitCursor wait;
        for (int i = 0; i < BaseCount(); ++i) {
            records::BaseStationRec rec;
            // Zeroed for each row, so nothing of the previous base can show through.
            std::memset(static_cast<void*>(&rec), 0, sizeof rec);
            const int32_t part = ReadBase(i, &rec);
            const std::vector<std::u16string> row = BaseListRow(part, rec, rtk, g);
            m_list.InsertItem(i, row[0].c_str());
            // Column 0 was set by InsertItem, which has to create the row before its other texts
            // can be set.
            for (size_t c = 1; c < row.size(); ++c)
                m_list.SetItemText(i, static_cast<int>(c), row[c].c_str());
            m_list.SetItemData(i, static_cast<DWORD_PTR>(part));
        }
    }
    // Done after the rows are in, because this width fits the wider of header and contents; the
    // last column takes the remaining width.
    for (size_t c = 0; c < headers.size(); ++c)
        m_list.SetColumnWidth(static_cast<int>(c), LVSCW_AUTOSIZE_USEHEADER);
    char count[16];
    // The count is padded to three places, 7 giving two spaces and the digit. It is plain ASCII,
    // so widening char by char is enough.
    std::snprintf(count, sizeof count, "%3d", BaseCount());
    SetDlgItemText(IDC_BASE_COUNT,
                   (u"基準局登録数：" + std::u16string(count, count + std::strlen(count))).c_str());
    return TRUE;
}

void BaseListDialog::OnOK() {
    // Without a selected row OK does nothing: the dialog stays open and the current base is kept.
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    if (row < 0)
        return;
    Program().currentBase = static_cast<int32_t>(m_list.GetItemData(row));
    TDialog::OnOK();
}

void BaseListDialog::OnDoubleTap(NMHDR* notify, LRESULT* result) {
    formkit::ListDblClkOk(GetSafeHwnd(), notify, result);
}

} // namespace olza::refstation
