/*
 * Asks for the name of a work record, starting from the name held in PlaneTableState. OnOK writes
 * the edited text back there, and closing in another way leaves the old name. The constructor's
 * flag affects the caption alone, so both uses share the same field and the same result.
 */
#include "programs/tableobs/part_name_dialog.h"

#include "programs/tableobs/table_state.h"
#include "programs/tableobs/tableobs_resource.h"

#include "platform/core/constants.h"
#include "platform/user/styles.h"

namespace olza::tableobs {

namespace {
constexpr UINT kNameLength = 12;
} // namespace

PartNameDialog::PartNameDialog(bool fresh, CWnd* parent)
    : TDialog(IDD_TABLE_PART_NAME, parent), m_fresh(fresh) {}

BOOL PartNameDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ModifyStyleEx(WS_EX_CAPTIONOKBTN, 0);
    SetWindowText(m_fresh ? u"新規登録" : u"上書き登録");
    LinkEdit(m_name, IDC_TABLE_PART_NAME, PlaneTableState::Get().workName.c_str(), kNameLength);
    return TRUE;
}

void PartNameDialog::OnOK() {
    CString name = m_name.GetVal();
    PlaneTableState::Get().workName = static_cast<LPCTSTR>(name);
    EndDialog(IDOK);
}

} // namespace olza::tableobs
