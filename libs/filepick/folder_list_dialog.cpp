/*
 * Runs the folder chooser's screen: the columns go in first, then refill lists the current folder,
 * and each double tap on a folder row moves the current folder one level down. OK ends the dialog
 * at once, so the folder on display is the answer.
 */
#include "libs/filepick/folder_list_dialog.h"

#include "libs/filepick/filepick_resource.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::filepick {
namespace {

const ChooserDialog::Placement kPlacements[] = {
    {IDOK, ChooserDialog::Anchor::right},
    {IDCANCEL, ChooserDialog::Anchor::right},
    {IDC_TOP_BAR, ChooserDialog::Anchor::wider},
    {IDC_CURRENT_FOLDER, ChooserDialog::Anchor::wider},
    {IDC_ENTRY_LIST, ChooserDialog::Anchor::wider_and_taller},
};

} // namespace

BEGIN_MESSAGE_MAP(TFolderListDialog, ChooserDialog)
ON_NOTIFY(NM_DBLCLK, IDC_ENTRY_LIST, OnListDoubleClick)
END_MESSAGE_MAP()

TFolderListDialog::TFolderListDialog(std::u16string& folder)
    : ChooserDialog(IDD_FOLDER_LIST, ChooserList::Columns::name_time, folder) {}

std::span<const ChooserDialog::Placement> TFolderListDialog::placements() const {
    return kPlacements;
}

BOOL TFolderListDialog::OnInitDialog() {
    ChooserDialog::OnInitDialog();
    insert_column(0, u"フォルダ名", LVCFMT_LEFT, text_width(u"99999999999999999"));
    insert_column(1, u"更新日時", LVCFMT_LEFT, text_width(u"9999999999999999999"));
    refill();
    // The new style is added to the ones already set, which a plain assignment would drop.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    set_view(ViewMode::name_list);
    return TRUE;
}

void TFolderListDialog::refill() {
    fill_list(nullptr);
}

void TFolderListDialog::OnListDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // The selection mark is -1 when nothing was picked, so the row is checked against both ends of
    // the list before is_folder is asked about it.
    const int row = m_list.GetSelectionMark();
    if (row >= 0 && row < m_list.GetItemCount() && m_list.is_folder(row))
        enter_folder(row);
}

void TFolderListDialog::OnOK() {
    // The folder being shown is the answer, whatever entry is selected in it.
    EndDialog(IDOK);
}

} // namespace olza::filepick
