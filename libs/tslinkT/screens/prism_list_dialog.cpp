/*
 * Edits a working copy of the prism list and replaces the screen's file from it on OK. The view
 * holds no texts: row i stands for entry i of m_list, and OnNotify supplies the texts on request,
 * so each change to m_list needs the matching insert, delete or redraw in the view. The selection
 * decides whether the add button adds or updates; its change notices fill the entry fields and set
 * the two buttons. Import replaces the working copy, and export writes it to a chosen file at
 * once.
 */
#include "libs/tslinkT/screens/prism_list_dialog.h"

#include "libs/tslinkT/screens/dialog_items.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "libs/filepick/filepick.h"
#include "libs/formkit/message_box.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/wait_cursor.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/edit.h"
#include "platform/user/user.h"

#include <algorithm>

namespace {

constexpr const WCHAR* kFilter = u"ﾌﾟﾘｽﾞﾑ定数ﾌｧｲﾙ(*.prm)|すべてのﾌｧｲﾙ(*.*)";

} // namespace

PrismListDialog::PrismListDialog(CWnd* parent) : TsDialog(IDD_PRISM_LIST, parent) {}

BOOL PrismListDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    m_list.Load(path);
    m_name.SubclassDlgItem(IDC_PL_NAME, this);
    m_constant.SubclassDlgItem(IDC_PL_CONSTANT, this);
    SendDlgItemMessage(IDC_PL_NAME, EM_LIMITTEXT, kPrismNameMax, 0);
    // Four characters leave room for -999.
    SendDlgItemMessage(IDC_PL_CONSTANT, EM_LIMITTEXT, 4, 0);
    m_view.SubclassDlgItem(IDC_PL_LIST, this);
    m_view.SetExtendedStyle(m_view.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    RECT r{};
    m_view.GetClientRect(&r);
    const int width = r.right - r.left;
    // Multiplied before dividing to keep the integer result exact: a width of 200 gives columns of
    // 140 and 60.
    m_view.InsertColumn(0, u"プリズム名称", LVCFMT_LEFT, width * 7 / 10);
    m_view.InsertColumn(1, u"定数(mm)", LVCFMT_LEFT, width * 3 / 10);
    rebuild();
    SetDlgItemText(IDC_PL_NAME, u"");
    SetDlgItemText(IDC_PL_CONSTANT, u"0");
    FinishInit(true);
    return TRUE;
}

// Gives the first selected row or -1 for none; callers must test for that before casting it to an
// index.
int PrismListDialog::selected() const {
    return m_view.GetNextItem(-1, LVNI_SELECTED);
}

void PrismListDialog::rebuild() {
    // Painting is held back while the rows are replaced. What was suppressed is not made up later,
    // hence the Invalidate after it is switched on again.
    m_view.SetRedraw(FALSE);
    m_view.DeleteAllItems();
    for (size_t i = 0; i < m_list.Entries().size(); ++i)
        insert_row(static_cast<int>(i));
    m_view.SetRedraw(TRUE);
    m_view.Invalidate();
}

// A row whose two texts the view asks for when it needs them.
void PrismListDialog::insert_row(int row) {
    // LPSTR_TEXTCALLBACK makes the view send LVN_GETDISPINFO whenever it draws the cell, so a
    // changed entry needs a redraw but no new item text.
    m_view.InsertItem(row, LPSTR_TEXTCALLBACK);
    m_view.SetItemText(row, 1, LPSTR_TEXTCALLBACK);
}

// Writes the clamped number back to the field, so what is stored is also what is seen. The field
// accepts 9999, which turns into 999 here.
int PrismListDialog::constant_entered() {
    const int c = ClampPrismConstant(dlg::IntOf(m_hWnd, IDC_PL_CONSTANT));
    dlg::SetInt(m_hWnd, IDC_PL_CONSTANT, c);
    return c;
}

// The name is checked before anything changes. With a row selected the entry is replaced in place,
// which works even when the list is full; only a new entry can meet the limit of ten. Each outcome
// ends with the focus in the name field.
void PrismListDialog::add_or_update() {
    std::u16string name = dlg::Text(m_hWnd, IDC_PL_NAME);
    if (name.empty()) {
        TMessageBox(m_hWnd, u"名称を入力して下さい。", u"エラー", MB_ICONHAND);
    } else if (name.find(u',') != std::u16string::npos) {
        // The file ends a name at its first comma: the rest would be read back as the constant.
        TMessageBox(m_hWnd, u"名称に「,」は使えません。", u"エラー", MB_ICONHAND);
    } else {
        // Cut to the length ParsePrismList keeps, so the row shows the name a later load would
        // give.
        if (name.size() > kPrismNameMax)
            name.resize(kPrismNameMax);
        const PrismEntry entry{name, constant_entered()};
        const int row = selected();
        if (row >= 0) {
            m_list.Replace(static_cast<size_t>(row), entry);
            m_view.RedrawItems(row, row);
            m_view.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
        } else if (!m_list.Add(entry)) {
            TMessageBox(m_hWnd, u"最大件数登録されています。", u"エラー", MB_ICONHAND);
        } else {
            // Add appends, so the new entry's row is the last one.
            const int at = static_cast<int>(m_list.Entries().size()) - 1;
            insert_row(at);
            m_view.EnsureVisible(at, FALSE);
        }
    }
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_PL_NAME));
    // The whole name is selected, so typing the next one overwrites it.
    SendDlgItemMessage(IDC_PL_NAME, EM_SETSEL, 0, -1);
}

void PrismListDialog::remove() {
    const int row = selected();
    if (row < 0) {
        TMessageBox(m_hWnd, u"削除する項目を選択して下さい。", u"削除", MB_ICONHAND);
        return;
    }
    // Entry and row must go at the same index, or the rows below would show their neighbours'
    // texts.
    m_list.Remove(static_cast<size_t>(row));
    m_view.DeleteItem(row);
    // The selected row went with it.
    show_no_selection();
}

// The view tells nothing of a selected row that goes with its rows, so the add button and the
// delete button are set back here.
void PrismListDialog::show_no_selection() {
    SetDlgItemText(IDC_PL_ADD, u"追加");
    dlg::Enable(m_hWnd, IDC_PL_DELETE, false);
}

void PrismListDialog::remove_all() {
    if (TMessageBox(m_hWnd, u"選択されている項目をすべて削除します。\nよろしいですか？", u"全削除",
                    MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    // Only the working copy is emptied; the file goes when OK finds the list empty.
    m_list.Clear();
    m_view.DeleteAllItems();
    show_no_selection();
}

// The imported entries take the place of the present ones, because Load empties the list first.
// The number of rows may differ afterwards, so they are all rebuilt.
void PrismListDialog::import() {
    WCHAR name[MAX_PATH] = u"*.prm";
    WCHAR folder[MAX_PATH] = u"";
    if (JFileListOpen(name, folder, kFilter) != 0)
        return;
    CWaitCursor wait;
    m_list.Load(olza::format(u"%s\\%s", folder, name));
    rebuild();
    show_no_selection();
}

void PrismListDialog::export_list() {
    // The buffer goes in as a pattern and is used as the chosen file name only after a result of
    // 0.
    WCHAR name[MAX_PATH] = u"*.prm";
    WCHAR folder[MAX_PATH] = u"";
    if (JFileListSave(1, name, folder, kFilter) != 0)
        return;
    CWaitCursor wait;
    if (!m_list.Save(olza::format(u"%s\\%s", folder, name)))
        TMessageBox(m_hWnd, u"ファイルに書き込めませんでした。", u"エラー", MB_ICONHAND);
}

void PrismListDialog::OnOK() {
    // The old list is replaced only once the new one is written whole.
    const bool written = m_list.Entries().empty() ? DeletePrismList(path) : m_list.Save(path);
    if (!written) {
        TMessageBox(m_hWnd, u"プリズム定数一覧を保存できませんでした。\n以前の一覧が残っています。",
                    u"エラー", MB_ICONHAND);
        // The screen stays open with the working copy intact, so OK can be tried again.
        return;
    }
    TsDialog::OnOK();
}

BOOL PrismListDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_PL_CONSTANT:
        // Clamping as the focus leaves shows the corrected constant before it is added.
        if (HIWORD(wParam) == EN_KILLFOCUS)
            constant_entered();
        return TRUE;
    case IDC_PL_ADD:
        add_or_update();
        return TRUE;
    case IDC_PL_DELETE:
        remove();
        return TRUE;
    case IDC_PL_DELETE_ALL:
        remove_all();
        return TRUE;
    case IDC_PL_IMPORT:
        import();
        return TRUE;
    case IDC_PL_EXPORT:
        export_list();
        return TRUE;
    default:
        return TsDialog::OnCommand(wParam, lParam);
    }
}

BOOL PrismListDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (wParam != IDC_PL_LIST)
        return TsDialog::OnNotify(wParam, lParam, pResult);
    if (header->code == LVN_GETDISPINFO) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
        // A negative row number turns into a huge index here, so the single comparison with the
        // size rejects both ends.
        const size_t row = static_cast<size_t>(info->item.iItem);
        if ((info->item.mask & LVIF_TEXT) && row < m_list.Entries().size()) {
            const PrismEntry& e = m_list.Entries()[row];
            m_text = info->item.iSubItem == 0 ? e.name : olza::format(u"%d", e.constant);
            // The view's buffer limits the copy: with cchTextMax at 8, at most 7 characters and
            // the closing zero are written. The inner max stops a size of 0 from becoming a huge
            // unsigned count.
            const size_t n =
                std::min(m_text.size(), static_cast<size_t>(std::max(info->item.cchTextMax - 1, 0)));
            std::copy_n(m_text.c_str(), n, info->item.pszText);
            if (info->item.cchTextMax > 0)
                info->item.pszText[n] = 0;
        }
        return TRUE;
    }
    if (header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // This notice also comes for changes of focus alone. Only a real change of the selected
        // bit counts, so that a mere focus change does not overwrite what is being typed.
        const bool was = (change->uOldState & LVIS_SELECTED) != 0,
                   is = (change->uNewState & LVIS_SELECTED) != 0;
        const size_t row = static_cast<size_t>(change->iItem);
        if (is && !was && row < m_list.Entries().size()) {
            SetDlgItemText(IDC_PL_NAME, m_list.Entries()[row].name.c_str());
            dlg::SetInt(m_hWnd, IDC_PL_CONSTANT, m_list.Entries()[row].constant);
            SetDlgItemText(IDC_PL_ADD, u"更新");
            dlg::Enable(m_hWnd, IDC_PL_DELETE, true);
        } else if (was && !is) {
            SetDlgItemText(IDC_PL_ADD, u"追加");
            dlg::Enable(m_hWnd, IDC_PL_DELETE, false);
        }
        return TRUE;
    }
    return TsDialog::OnNotify(wParam, lParam, pResult);
}
