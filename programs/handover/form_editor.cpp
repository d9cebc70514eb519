/*
 * Edits the output form, an ordered list of item codes, in a modal dialog. The list box itself is
 * the working copy: each row's text begins with its code, and Rows reads the codes back whenever
 * they are needed for moving, exporting or saving. Import and the initial fill go through
 * FillFromText, which parses the form text and appends row by row under the row limit. The
 * caller's settings change only in OnOK, which also stores them, so cancelling drops the edits, an
 * imported form included.
 */
#include "programs/handover/form_editor.h"

#include "programs/handover/form_file.h"
#include "programs/handover/handover_resource.h"
#include "programs/handover/output_items.h"
#include "programs/handover/program.h"
#include "programs/handover/screen_base.h"

#include "libs/filepick/filepick.h"
#include "platform/core/constants.h"
#include "platform/files/device_root.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/edit.h"
#include "platform/user/controls/listbox.h"

#include <array>

namespace olza::handover {

BEGIN_MESSAGE_MAP(FormEditor, TDialog)
ON_BN_CLICKED(IDC_ITEM_ADD, OnAdd)
ON_BN_CLICKED(IDC_ITEM_ADD_ALL, OnAddAll)
ON_BN_CLICKED(IDC_ROW_UP, OnUp)
ON_BN_CLICKED(IDC_ROW_DOWN, OnDown)
ON_BN_CLICKED(IDC_ROW_DELETE, OnDelete)
ON_BN_CLICKED(IDC_FORM_IMPORT, OnImport)
ON_BN_CLICKED(IDC_FORM_EXPORT, OnExport)
END_MESSAGE_MAP()

namespace {

constexpr const char16_t* kFilter = u"出力ﾌｫｰﾑﾌｧｲﾙ(*.frm)";

// The name and folder buffers the file dialogs read and fill. The name starts as the pattern
// "*.frm"; the zeroed rest of the array terminates it.
struct Choice {
    std::array<WCHAR, 260> name{};
    std::array<WCHAR, 260> folder{};
    Choice() { std::u16string_view(u"*.frm").copy(name.data(), 5); }
    std::u16string Path() const { return std::u16string(folder.data()) + u"\\" + name.data(); }
};

// A row's code: the number in the first two characters of its text.
int RowCode(const std::u16string& text) {
    // Reading stops at the first character that is not a digit: "07" gives 7, "3 " gives 3, and a
    // text without a leading digit gives 0.
    int code = 0;
    for (std::size_t i = 0; i < 2 && i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        code = code * 10 + (text[i] - u'0');
    return code;
}

} // namespace

// Keeps a reference, so the settings must outlive the dialog.
FormEditor::FormEditor(OutputSettings& settings) : TDialog(IDD_FORM_EDITOR), m_settings(settings) {}

BOOL FormEditor::OnInitDialog() {
    TDialog::OnInitDialog();
    // Added in code order, which lets OnAdd use the selection index as the item code.
    for (int i = 0; i < kItemCount; ++i)
        SendDlgItemMessage(IDC_ITEM_SELECT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemLabel(i)));
    SendDlgItemMessage(IDC_ITEM_SELECT, CB_SETCURSEL, 0);
    FillFromText(m_settings.form);
    CheckDlgButton(IDC_ADD_SOH, m_settings.addSoh ? BST_CHECKED : BST_UNCHECKED);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

std::vector<int> FormEditor::Rows() const {
    std::vector<int> rows;
    const int n = static_cast<int>(SendDlgItemMessage(IDC_FORM_LIST, LB_GETCOUNT));
    for (int i = 0; i < n; ++i) {
        WCHAR text[64] = {};
        // The text is fetched only if it fits the 64-element buffer with its terminator, because
        // LB_GETTEXT takes no buffer size.
        if (SendDlgItemMessage(IDC_FORM_LIST, LB_GETTEXTLEN, static_cast<WPARAM>(i)) < 63)
            SendDlgItemMessage(IDC_FORM_LIST, LB_GETTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(text));
        rows.push_back(RowCode(text));
    }
    return rows;
}

// Gives LB_ERR, -1, when no row is selected; callers test for a negative row.
int FormEditor::SelectedRow() const {
    return static_cast<int>(SendDlgItemMessage(IDC_FORM_LIST, LB_GETCURSEL));
}

void FormEditor::SelectRow(int row) {
    SendDlgItemMessage(IDC_FORM_LIST, LB_SETCURSEL, static_cast<WPARAM>(row));
}

void FormEditor::ShowLimit() {
    TMessageBox(u"３０項目を超えるデータは出力できません。", u"エラー", MB_ICONHAND);
}

// False means only that the form is full, after telling the user. A code without a label is
// skipped and still gives true, so one unknown code does not count as a failure.
bool FormEditor::Append(int code) {
    const char16_t* label = ItemLabel(code);
    if (label == nullptr)
        return true;
    if (SendDlgItemMessage(IDC_FORM_LIST, LB_GETCOUNT) >= static_cast<LRESULT>(kFormLimit)) {
        ShowLimit();
        return false;
    }
    SendDlgItemMessage(IDC_FORM_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    return true;
}

void FormEditor::FillFromText(const std::u16string& text) {
    SendDlgItemMessage(IDC_FORM_LIST, LB_RESETCONTENT);
    const FormReading form = ReadForm(text);
    for (int code : form.codes)
        Append(code);
    // ReadForm reports the excess separately from the codes it returns, so the message can appear
    // although each returned code was added.
    if (form.overLimit)
        ShowLimit();
}

void FormEditor::OnAdd() {
    const LRESULT item = SendDlgItemMessage(IDC_ITEM_SELECT, CB_GETCURSEL);
    if (item < 0 || !Append(static_cast<int>(item)))
        return;
    SelectRow(static_cast<int>(SendDlgItemMessage(IDC_FORM_LIST, LB_GETCOUNT)) - 1);
}

void FormEditor::OnAddAll() {
    // Replaces the rows instead of adding to them, so no item appears twice and the order is that
    // of the codes.
    SendDlgItemMessage(IDC_FORM_LIST, LB_RESETCONTENT);
    for (int i = 0; i < kItemCount; ++i)
        Append(i);
}

void FormEditor::Move(int by) {
    std::vector<int> rows = Rows();
    const int row = SelectedRow();
    const int to = row + by;
    // The row needs its own test: with no selection row is -1, and moving down would give to = 0,
    // which looks valid.
    if (row < 0 || to < 0 || to >= static_cast<int>(rows.size()))
        return;
    std::swap(rows[static_cast<std::size_t>(row)], rows[static_cast<std::size_t>(to)]);
    FillFormList(GetDlgItem(IDC_FORM_LIST), rows);
    // Selects the row at its new place, so repeated presses keep moving the same one.
    SelectRow(to);
}

void FormEditor::OnUp() {
    Move(-1);
}

void FormEditor::OnDown() {
    Move(1);
}

void FormEditor::OnDelete() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    SendDlgItemMessage(IDC_FORM_LIST, LB_DELETESTRING, static_cast<WPARAM>(row));
    const int n = static_cast<int>(SendDlgItemMessage(IDC_FORM_LIST, LB_GETCOUNT));
    // The selection stays at the same position, now the following row. After deleting the last of
    // five rows, row 4, n is 4 and row 3 is selected.
    if (n > 0)
        SelectRow(row < n ? row : n - 1);
}

void FormEditor::OnImport() {
    Choice c;
    if (JFileListOpen(c.name.data(), c.folder.data(), kFilter) != 0)
        return;
    const std::u16string text =
        u"[" + std::u16string(c.name.data()) + u"]のファイルを取り込みます。\nよろしいですか？";
    if (TMessageBox(text.c_str(), u"確認", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    const std::optional<std::filesystem::path> host = map_device_path(c.Path());
    if (!host)
        return;
    // A file that yields no form leaves the present rows as they are; one that does replaces them
    // all.
    if (const std::optional<std::u16string> form = ImportFormFile(*host))
        FillFromText(*form);
}

void FormEditor::OnExport() {
    Choice c;
    if (JFileListSave(1, c.name.data(), c.folder.data(), kFilter) != 0)
        return;
    if (TMessageBox(u"書き出しを開始します。\nよろしいですか？", u"確認", MB_OKCANCEL | MB_ICONQUESTION) !=
        IDOK)
        return;
    const std::optional<std::filesystem::path> host = map_device_path(c.Path(), true);
    // Exports the rows as they stand on the screen, including changes not yet confirmed with OK.
    // An unmapped path and a failed write give the same message.
    if (!host || !ExportFormFile(*host, FormText(Rows())))
        TMessageBox(u"ファイルの書き込みに失敗しました。", u"エラー", MB_OK | MB_ICONSTOP);
}

// The settings are filled before they are stored, and the base call that closes the dialog with
// IDOK comes last, so the caller finds the new form when DoModal returns.
void FormEditor::OnOK() {
    m_settings.form = FormText(Rows());
    m_settings.addSoh = IsDlgButtonChecked(IDC_ADD_SOH) == BST_CHECKED;
    StoreFormAndSoh(Program::Get().programNo, m_settings);
    TDialog::OnOK();
}

} // namespace olza::handover
