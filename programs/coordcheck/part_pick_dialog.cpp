/*
 * Lists the work records that points can be imported from and keeps the number of the chosen one.
 * OnInitDialog walks the part table and fills the rows, OnOK copies the selected row's number to
 * m_chosen, and the caller reads it through chosen() after DoModal has returned IDOK.
 */
#include "programs/coordcheck/part_pick_dialog.h"

#include "programs/coordcheck/check_work.h"
#include "programs/coordcheck/coordcheck_resource.h"

#include "common/records/grab_records.h"
#include "libs/formkit/list_handlers.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/styles.h"

namespace olza::coordcheck {

BEGIN_MESSAGE_MAP(PartPickDialog, CheckScreen)
ON_NOTIFY(NM_DBLCLK, IDC_CHECK_POINT_LIST, OnDoubleTap)
END_MESSAGE_MAP()

PartPickDialog::PartPickDialog(CWnd* parent) : CheckScreen(IDD_CHECK_PART_PICK, parent) {}

void PartPickDialog::DoDataExchange(CDataExchange* dx) {
    CheckScreen::DoDataExchange(dx);
    DDX_Control(dx, IDC_CHECK_POINT_LIST, m_list);
}

BOOL PartPickDialog::OnInitDialog() {
    CheckScreen::OnInitDialog();
    {
        formkit::ReportsHeld held;
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        const char16_t* headers[] = {u"No ", u"名称        ", u"プログラム  "};
        for (int c = 0; c < 3; ++c)
            m_list.InsertColumn(c, headers[c], LVCFMT_LEFT);
        // The columns take their width from the titles, so the trailing blanks in the titles are
        // what makes room for the texts.
        for (int c = 0; c < 3; ++c)
            m_list.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
        const CheckWorkHeader& own = CheckWork::Get().header();
        int part = 0;
        for (int rc = JDbPart0first(&part, 0); rc == 0; rc = JDbPart0next(&part, 0)) {
            WCHAR name[64] = {}, title[64] = {};
            int program = 0, value = 0;
            // A record whose entry cannot be read is passed over like one of another program, and
            // the walk goes on.
            if (part == own.number || JDbPart0inf(part, name, &program, title, &value) != 0 ||
                (program != own.programNo && program != records::kGrabProgram))
                continue;
            const int row = m_list.InsertItem(m_list.GetItemCount(), format(u"%3ld", long{part}).c_str());
            // The record number travels with the row, so OnOK need not parse the padded text.
            m_list.SetItemData(row, static_cast<DWORD_PTR>(part));
            m_list.SetItemText(row, 1, name);
            m_list.SetItemText(row, 2, title);
        }
    }
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

void PartPickDialog::OnOK() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    // Without a selection the dialog stays open, so IDOK always comes with a chosen record.
    if (row < 0)
        return;
    m_chosen = static_cast<int>(m_list.GetItemData(row));
    CheckScreen::OnOK();
}

void PartPickDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    if (formkit::ListSelectedRow(m_list.GetSafeHwnd()) >= 0)
        OnOK();
}

} // namespace olza::coordcheck
