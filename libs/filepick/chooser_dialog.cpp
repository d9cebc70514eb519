/*
 * Drives a screen that walks folders and changes their entries, leaving the choice of what to list
 * to the derived screen. Moving up or down changes m_folder and then calls refill(), which can use
 * fill_list() to list folders before files. m_folder refers to the owner's string, so the owner
 * sees each move at once. Creating, renaming and deleting go to the file system first, and the
 * list row follows only when that worked. The list and the buttons must be attached to their
 * windows during initialisation before the handlers can use them.
 */
#include "libs/filepick/chooser_dialog.h"

#include "libs/filepick/chooser_paths.h"
#include "libs/filepick/chooser_texts.h"
#include "libs/filepick/display_path.h"
#include "libs/filepick/filepick_resource.h"
#include "libs/filepick/find_entry.h"
#include "libs/filepick/folder_ops.h"

#include "platform/core/constants.h"
#include "platform/core/text.h"
#include "platform/files/file_system.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wait_cursor.h"

#include <algorithm>

namespace olza::filepick {
namespace {

struct ButtonFaces {
    int id;
    UINT up;
    UINT down;
    UINT focus;
};

// The order is shared with m_buttons: entry i dresses button i, and set_view() addresses the two
// view buttons as 5 and 6. A new entry belongs at the end, and m_buttons has to grow with the
// table.
constexpr ButtonFaces kButtonFaces[] = {
    {IDCANCEL, IDB_CANCEL_UP, IDB_CANCEL_DOWN, IDB_CANCEL_UP},
    {IDOK, IDB_OK_UP, IDB_OK_DOWN, IDB_OK_UP},
    {IDC_PARENT_FOLDER, IDB_PARENT_UP, IDB_PARENT_DOWN, IDB_PARENT_UP},
    {IDC_NEW_FOLDER, IDB_NEW_FOLDER_UP, IDB_NEW_FOLDER_DOWN, IDB_NEW_FOLDER_UP},
    {IDC_DELETE, IDB_DELETE_UP, IDB_DELETE_DOWN, IDB_DELETE_UP},
    {IDC_NAME_LIST, IDB_NAME_LIST_UP, IDB_NAME_LIST_DOWN, IDB_NAME_LIST_FOCUS},
    {IDC_DETAIL_LIST, IDB_DETAIL_LIST_UP, IDB_DETAIL_LIST_DOWN, IDB_DETAIL_LIST_FOCUS},
};

// The current folder is shown in at most this many characters.
constexpr int kShownFolderLength = 40;
// Red is the transparent colour of the state images.
constexpr COLORREF kStateMask = RGB(255, 0, 0);

} // namespace

BEGIN_MESSAGE_MAP(ChooserDialog, TDialog)
ON_BN_CLICKED(IDC_PARENT_FOLDER, OnParentFolder)
ON_BN_CLICKED(IDC_NEW_FOLDER, OnNewFolder)
ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
ON_BN_CLICKED(IDC_NAME_LIST, OnNameList)
ON_BN_CLICKED(IDC_DETAIL_LIST, OnDetailList)
ON_NOTIFY(LVN_ENDLABELEDIT, IDC_ENTRY_LIST, OnEndLabelEdit)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_ENTRY_LIST, OnColumnClick)
END_MESSAGE_MAP()

ChooserDialog::ChooserDialog(UINT template_id, ChooserList::Columns columns, std::u16string& folder)
    : TDialog(template_id), m_list(columns), m_folder(folder) {}

// m_list has no window until this exchange has run, which is why PreTranslateMessage() tests its
// handle first.
void ChooserDialog::DoDataExchange(CDataExchange* pDX) {
    TDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ENTRY_LIST, m_list);
}

BOOL ChooserDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    CRect designed;
    // The size has to be read before the screen is maximised, since fit_to_client() works from the
    // difference between the two.
    GetClientRect(&designed);
    ShowWindow(SW_SHOWMAXIMIZED);
    fit_to_client(designed.Size());
    for (size_t i = 0; i < std::size(kButtonFaces); ++i) {
        const ButtonFaces& faces = kButtonFaces[i];
        CBitmapButton& button = m_buttons[i];
        // A control the template lacks fails to attach, and its bitmaps are then not loaded.
        if (button.SubclassDlgItem(static_cast<UINT>(faces.id), this) &&
            button.LoadBitmaps(faces.up, faces.down, faces.focus))
            button.SizeToContent();
    }
    if (m_states.Create(IDB_LIST_STATES, 16, 1, kStateMask))
        m_list.SetImageList(&m_states, LVSIL_STATE);
    return TRUE;
}

BOOL ChooserDialog::PreTranslateMessage(MSG* pMsg) {
    // Keys typed into a name being edited in the list are the editor's own: Enter ends the
    // editing and Esc cancels it, instead of moving on like Tab or closing the screen.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_list.m_hWnd != nullptr) {
        // The list has an editor only while a name is being edited. Returning FALSE lets the key
        // go on to normal dispatch, where the editor receives it.
        const CEdit* editor = m_list.GetEditControl();
        if (editor != nullptr && pMsg->hwnd == editor->m_hWnd)
            return FALSE;
    }
    return TDialog::PreTranslateMessage(pMsg);
}

// Spreads the growth of the screen over the controls. A client area designed as 240 x 268 that
// becomes 240 x 294 gives dx 0 and dy 26, so bottom controls move down 26 and the list gets 26
// taller. The growth is added to the present positions, so a second call with the same designed
// size would add it again.
void ChooserDialog::fit_to_client(SIZE designed) {
    CRect client;
    GetClientRect(&client);
    const int dx = std::max(0, client.Width() - static_cast<int>(designed.cx));
    const int dy = std::max(0, client.Height() - static_cast<int>(designed.cy));
    if (dx == 0 && dy == 0)
        return;
    for (const Placement& p : placements()) {
        CWnd* control = GetDlgItem(p.id);
        if (control == nullptr)
            continue;
        CRect r;
        // GetWindowRect gives screen coordinates, but MoveWindow expects those of the parent's
        // client area.
        control->GetWindowRect(&r);
        ScreenToClient(&r);
        switch (p.anchor) {
        case Anchor::right:
            r.OffsetRect(dx, 0);
            break;
        case Anchor::wider:
            r.right += dx;
            break;
        case Anchor::wider_and_taller:
            r.right += dx;
            r.bottom += dy;
            break;
        case Anchor::bottom:
            r.OffsetRect(0, dy);
            break;
        }
        control->MoveWindow(&r, TRUE);
    }
    Invalidate();
}

void ChooserDialog::insert_column(int column, const WCHAR* title, int format, int width) {
    // The column number doubles as the subitem number, so the iSubItem that OnColumnClick() passes
    // to the sort is the number given here.
    m_list.InsertColumn(column, title, format, width, column);
}

int ChooserDialog::text_width(const WCHAR* sample) const {
    return m_list.GetStringWidth(sample);
}

void ChooserDialog::fill_list(const std::u16string* file_pattern) {
    CWaitCursor wait;
    SetDlgItemText(IDC_CURRENT_FOLDER,
                   m_folder.empty() ? u"\\" : display_path(m_folder, kShownFolderLength).c_str());
    // Without this the entries of the previous folder would stay above the new ones. The folder
    // pattern is built from m_folder, while file_pattern is used as it comes and must already hold
    // its path.
    m_list.clear();
    m_list.add_found(join_path(m_folder, u"*.*"), true);
    if (file_pattern != nullptr)
        m_list.add_found(*file_pattern, false);
}

void ChooserDialog::set_view(ViewMode mode) {
    m_view = mode;
    const bool detail = mode == ViewMode::detail_list;
    // The button of the view in use is held down and the other released.
    m_buttons[5].SetState(!detail);
    m_buttons[6].SetState(detail);
    m_list.show_view(mode);
}

void ChooserDialog::OnNameList() {
    set_view(ViewMode::name_list);
}

void ChooserDialog::OnDetailList() {
    set_view(ViewMode::detail_list);
}

void ChooserDialog::OnParentFolder() {
    const size_t last = m_folder.rfind(u'\\');
    // With two or more backslashes the last part is cut off, so \A\B becomes \A. With one, as in
    // \A, the parent is the root, which is the empty string. This relies on paths that start with
    // a backslash and do not end in one.
    if (std::count(m_folder.begin(), m_folder.end(), u'\\') > 1)
        m_folder.resize(last);
    else
        m_folder.clear();
    refill();
}

void ChooserDialog::enter_folder(int row) {
    const std::u16string name = m_list.name(row);
    // A name that fails the check leaves the folder and the list unchanged, with no message.
    if (!is_good_name(name, m_folder))
        return;
    m_folder = join_path(m_folder, name);
    refill();
}

void ChooserDialog::OnNewFolder() {
    const NewFolder made = make_new_folder(m_folder);
    if (!made.created) {
        const std::u16string text = made.first_name ? made.path + texts::kCreateFolderFailed
                                                    : std::u16string(texts::kCreateFolderFailed);
        TMessageBox(text.c_str(), texts::kError, MB_ICONHAND);
        return;
    }
    // The new folder is read back from the disk so that its row is built from a real entry.
    const auto entry = find_entry(made.path);
    if (!entry)
        return;
    const int row = m_list.add(*entry);
    if (row < 0)
        return;
    // The list needs the focus before a label can be edited.
    m_list.SetFocus();
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Selecting a row by its state does not move the selection mark, and delete_entry() goes by
    // the mark.
    m_list.SetSelectionMark(row);
    m_list.EditLabel(row);
}

// Starts the editing over after a refused name. The row was not changed, so the editor opens with
// the old name.
void ChooserDialog::edit_again(int row) {
    m_list.SetFocus();
    m_list.EditLabel(row);
}

void ChooserDialog::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    // The list never takes the typed text itself: the entry shows a new name only once the
    // file system has it.
    *result = 0;
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(header);
    // There is no text when the editing was cancelled.
    if (info->item.pszText == nullptr)
        return;
    const int row = info->item.iItem;
    const std::u16string typed = info->item.pszText;
    // Names are looked up without regard to case: the disk takes the lower-case name, and a
    // change of case alone is no new name.
    std::u16string lower_typed = typed, lower_old = m_list.name(row);
    // Lowering the case in place keeps the length. Typing JOBS over jobs compares equal and ends
    // here without touching the disk.
    _wcslwr(lower_typed.data());
    _wcslwr(lower_old.data());
    if (typed.empty() || lower_typed == lower_old)
        return;
    if (!is_good_name(typed, m_folder)) {
        TMessageBox(texts::kBadName, texts::kRenameError, MB_ICONHAND);
        edit_again(row);
        return;
    }
    const std::u16string new_path = join_path(m_folder, lower_typed);
    if (find_entry(new_path)) {
        TMessageBox(texts::kNameTaken, texts::kRenameError, MB_ICONHAND);
        edit_again(row);
        return;
    }
    // The list shows the name as typed.
    if (MoveFile(join_path(m_folder, lower_old).c_str(), new_path.c_str()))
        m_list.SetItemText(row, 0, typed.c_str());
}

void ChooserDialog::delete_entry(UINT question_type) {
    const int row = m_list.GetSelectionMark();
    // The mark is -1 when nothing was marked, and it may lie past the end of a list that has
    // shrunk.
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    const std::u16string path = join_path(m_folder, m_list.name(row));
    if (m_list.is_folder(row)) {
        if (TMessageBox(texts::kDeleteFolderQuestion, texts::kDeleteFolderTitle, question_type) != IDYES)
            return;
        bool gone;
        {
            // The inner block ends the wait cursor before a failure message can appear.
            CWaitCursor wait;
            gone = delete_tree(path);
        }
        // A folder that is still there keeps its entry, whatever went from inside it.
        if (gone)
            m_list.DeleteItem(row);
        else
            TMessageBox(texts::kDeleteFolderFailed, texts::kError, MB_ICONHAND);
        return;
    }
    if (TMessageBox(texts::kDeleteFileQuestion, texts::kDeleteFileTitle, question_type) != IDYES)
        return;
    if (DeleteFile(path.c_str()))
        m_list.DeleteItem(row);
}

void ChooserDialog::OnDeleteButton() {
    // The second button, No, is the default, so pressing Enter at the question deletes nothing.
    delete_entry(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
}

void ChooserDialog::OnColumnClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    CWaitCursor wait;
    m_list.sort(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem, m_descending);
}

} // namespace olza::filepick
