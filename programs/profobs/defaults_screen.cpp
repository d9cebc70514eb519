/*
 * Edits the default stations in a list control, which is the working copy: rows are loaded from
 * the store, a file or an alignment part, changed through two fields, and read back as text on OK.
 * Adding, updating, inserting and deleting all end in Propose, which fills the fields with a
 * suggestion after the last row and brings back the Add button. Tapping a row copies it to the
 * fields and shows the Update button in its place. OnOK refuses incomplete rows before it hands
 * the list to ProfStoreDefaults.
 */
#include "programs/profobs/defaults_screen.h"

#include "programs/profobs/context.h"
#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/route_read_screen.h"
#include "programs/profobs/store_io.h"
#include "programs/profobs/work_record.h"

#include "libs/filepick/filepick.h"
#include "libs/formkit/column_width.h"
#include "libs/formkit/reports_held.h"
#include "libs/pointstore/pointstore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/styles.h"

#include <cstdlib>

namespace olza::profobs {

using records::kProfNoValue;

BEGIN_MESSAGE_MAP(DefaultsDialog, TDialog)
ON_BN_CLICKED(IDC_PROF_DEF_FROM_FILE, OnSource)
ON_BN_CLICKED(IDC_PROF_DEF_FROM_PART, OnSource)
ON_BN_CLICKED(IDC_PROF_DEF_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_PROF_DEF_IMPORT, OnImport)
ON_BN_CLICKED(IDC_PROF_DEF_ADD, OnAdd)
ON_BN_CLICKED(IDC_PROF_DEF_UPDATE, OnUpdate)
ON_BN_CLICKED(IDC_PROF_DEF_INSERT, OnInsert)
ON_BN_CLICKED(IDC_PROF_DEF_DELETE, OnDelete)
ON_NOTIFY(NM_CLICK, IDC_PROF_DEF_LIST, OnRowTap)
ON_EN_KILLFOCUS(IDC_PROF_DEF_ADDED, OnLeaveAdded)
ON_EN_KILLFOCUS(IDC_PROF_DEF_NAME, OnLeaveName)
END_MESSAGE_MAP()

DefaultsDialog::DefaultsDialog() : TDialog(IDD_PROF_DEFAULTS) {}

BOOL DefaultsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    formkit::ReportsHeld busy;
    ProfObsContext& c = Context();
    const double p = c.pitches.station;
    // The limits stay one step of the fourth decimal inside the range: a station pitch of 20
    // allows -19999.9999 to 199999.9999.
    LinkEdit(m_added, IDC_PROF_DEF_ADDED, kProfNoValue, -1000 * p + 0.0001, 10000 * p - 0.0001, 4, 8);
    LinkEdit(m_name, IDC_PROF_DEF_NAME, u"", 12);
    LinkEdit(m_path, IDC_PROF_DEF_PATH, u"", 260);
    m_list.SubclassDlgItem(IDC_PROF_DEF_LIST, this);
    // A list view keeps its first column left-aligned, so an empty column of no width stands there
    // and the distance can be right-aligned in column 1. Row and SetRow rely on these column
    // numbers.
    m_list.InsertColumn(0, u"", LVCFMT_LEFT, 0);
    m_list.InsertColumn(1, u"追加距離", LVCFMT_RIGHT, formkit::ColumnWidth(84));
    m_list.InsertColumn(2, u"名称", LVCFMT_LEFT, formkit::ColumnWidth(84));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    std::vector<ProfDefaultRow> rows;
    records::ProfDefStation d;
    // Indexes are read upward from 0 until the first one that fails, so the list keeps the stored
    // order.
    for (int n = 0; ProfGetDefStation(c, n, &d) == 0; ++n)
        rows.push_back({ProfAddedText(d.added), ProfText(d.name)});
    SetRows(rows);
    for (int part = 0, r = JDbPart0first(&part, 102); r == 0; r = JDbPart0next(&part, 102)) {
        WCHAR name[64] = {}, title[64] = {};
        int program = 0, value = 0;
        JDbPart0inf(part, name, &program, title, &value);
        // The part number is put in front of the colon because OnImport reads it back from this
        // text.
        SendDlgItemMessage(IDC_PROF_DEF_PARTS, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(format(u"%3d:%s", part, name).c_str()));
    }
    CheckRadioButton(IDC_PROF_DEF_FROM_FILE, IDC_PROF_DEF_FROM_PART, IDC_PROF_DEF_FROM_FILE);
    // Checking a radio button from code sends no click, so the enabled state of the source fields
    // is set by hand.
    OnSource();
    ShowUpdate(false);
    GotoDlgCtrl(&m_added);
    // FALSE tells the dialog manager to leave the focus where GotoDlgCtrl put it.
    return FALSE;
}

void DefaultsDialog::OnSource() {
    const bool file = IsDlgButtonChecked(IDC_PROF_DEF_FROM_FILE) == BST_CHECKED;
    GetDlgItem(IDC_PROF_DEF_PATH)->EnableWindow(file);
    GetDlgItem(IDC_PROF_DEF_BROWSE)->EnableWindow(file);
    GetDlgItem(IDC_PROF_DEF_PARTS)->EnableWindow(!file);
}

void DefaultsDialog::OnBrowse() {
    const std::u16string path(m_path.GetVal().GetString());
    const size_t slash = path.rfind(u'\\');
    WCHAR folder[261] = {}, name[261] = u"*.sim";
    // The browse starts in the folder of the current path: "C:\DATA\A.sim" gives "C:\DATA". Text
    // without a backslash is taken whole as the folder.
    const std::u16string dir = slash == std::u16string::npos ? path : path.substr(0, slash);
    // At most 260 characters go into the zeroed 261-character buffer, so a terminator remains.
    std::copy_n(dir.begin(), std::min<size_t>(dir.size(), 260), folder);
    if (JFileListOpen(name, folder, u"すべてのﾌｧｲﾙ(*.*)|SIMAﾌｧｲﾙ(*.sim)") == 0)
        m_path.SetVal((std::u16string(folder) + u"\\" + name).c_str());
}

// Both sources replace the whole list instead of adding to it, and both ask first. Cancelling, or
// a part without a root, leaves the current rows in place.
void DefaultsDialog::OnImport() {
    std::vector<ProfDefaultRow> rows;
    if (IsDlgButtonChecked(IDC_PROF_DEF_FROM_FILE) == BST_CHECKED) {
        const std::u16string path(m_path.GetVal().GetString());
        if (path.empty()) {
            TMessageBox(u"ファイル名を入力してください。", u"エラー", MB_ICONHAND);
            return;
        }
        if (AccessFile(path.c_str()) != 0) {
            TMessageBox(u"ファイルが見つかりません。", u"エラー", MB_ICONHAND);
            return;
        }
        if (TMessageBox(u"取り込みを開始します。\nよろしいですか？", u"確認",
                        MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        RouteReadDialog reading(path);
        if (reading.DoModal() != IDOK)
            return;
        // Created after the question and the reading dialog have closed, so it covers just the
        // filling of the list.
        formkit::ReportsHeld busy;
        for (const records::ProfDefStation& d : reading.Points())
            rows.push_back({ProfAddedText(d.added), ProfText(d.name)});
        SetRows(rows);
        return;
    }
    const int item = static_cast<int>(SendDlgItemMessage(IDC_PROF_DEF_PARTS, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives a negative value when no part is chosen, and the import then ends
    // silently.
    if (item < 0)
        return;
    WCHAR text[128] = {};
    SendDlgItemMessage(IDC_PROF_DEF_PARTS, CB_GETLBTEXT, static_cast<WPARAM>(item),
                       reinterpret_cast<LPARAM>(text));
    std::string digits;
    // Characters outside ASCII become spaces so that atoi can work on the text; it skips leading
    // blanks and stops at the colon, so "  7:name" gives 7.
    for (char16_t ch : std::u16string(text))
        digits.push_back(ch < 0x80 ? static_cast<char>(ch) : ' ');
    const int part = std::atoi(digits.c_str());
    // A text without a number gives 0 and returns before the question is asked.
    if (part == 0 || TMessageBox(u"取り込みを開始します。\nよろしいですか？", u"確認",
                                 MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    formkit::ReportsHeld busy;
    if (ProfReadAlignmentPart(part, &rows))
        SetRows(rows);
}

int DefaultsDialog::Selected() {
    // With several rows selected this is the topmost one; -1 means none.
    return m_list.GetSelectedCount() == 0 ? -1 : m_list.GetNextItem(-1, LVNI_SELECTED);
}

int DefaultsDialog::SelectedOrRefused() {
    const int row = Selected();
    if (row < 0)
        TMessageBox(u"測点を選択してください。", u"選択エラー", MB_ICONHAND);
    return row;
}

ProfDefaultRow DefaultsDialog::Row(int index) {
    return {std::u16string(m_list.GetItemText(index, 1).GetString()),
            std::u16string(m_list.GetItemText(index, 2).GetString())};
}

void DefaultsDialog::SetRow(int index, const ProfDefaultRow& row, bool insert) {
    // Inserting moves the row at this index and those below it down by one; without it the row's
    // texts are overwritten in place. An index equal to the row count appends.
    if (insert)
        m_list.InsertItem(index, u"");
    m_list.SetItemText(index, 1, row.added.c_str());
    m_list.SetItemText(index, 2, row.name.c_str());
}

void DefaultsDialog::SetRows(const std::vector<ProfDefaultRow>& rows) {
    m_list.DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i)
        SetRow(static_cast<int>(i), rows[i], true);
}

void DefaultsDialog::ShowUpdate(bool update) {
    // One of the two buttons is visible at a time.
    GetDlgItem(IDC_PROF_DEF_ADD)->ShowWindow(update ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_PROF_DEF_UPDATE)->ShowWindow(update ? SW_SHOW : SW_HIDE);
}

void DefaultsDialog::Propose() {
    ShowUpdate(false);
    const int count = m_list.GetItemCount();
    // With no last row to continue from, the fields keep what they hold.
    if (count == 0)
        return;
    // The warning does not block: it comes from row 201 on, and the row stays in the list.
    if (count > kProfMaxDefaults)
        TMessageBox(u"最大観測点数を超えました。", u"警告", MB_ICONEXCLAMATION);
    // The proposal follows the last row even when the change was made in the middle of the list.
    const ProfDefaultRow next = ProfProposeDefault(Context().pitches, Row(count - 1));
    m_name.SetVal(next.name.c_str());
    m_added.SetVal(ProfAddedValue(next.added));
}

ProfDefaultRow DefaultsDialog::FieldRow() {
    // The value passes through ProfAddedText, so typed rows have the same four-decimal text as
    // loaded ones, and a distance without a value becomes an empty text.
    return {ProfAddedText(m_added.GetVal()), std::u16string(m_name.GetVal().GetString())};
}

bool DefaultsDialog::FieldsChecked() {
    // The name is checked before the distance, so with both missing the first message and the
    // focus concern the name.
    if (std::u16string(m_name.GetVal().GetString()).empty()) {
        TMessageBox(u"名称を入力してください。", u"入力エラー", MB_ICONHAND);
        GotoDlgCtrl(&m_name);
        return false;
    }
    if (m_added.IsNull()) {
        TMessageBox(u"追加距離を入力してください。", u"入力エラー", MB_ICONHAND);
        GotoDlgCtrl(&m_added);
        return false;
    }
    return true;
}

void DefaultsDialog::OnRowTap(NMHDR*, LRESULT* result) {
    *result = 0;
    const int row = Selected();
    // A tap outside the rows can leave nothing selected; the fields and buttons then stay as they
    // are.
    if (row < 0)
        return;
    const ProfDefaultRow r = Row(row);
    m_added.SetVal(ProfAddedValue(r.added));
    m_name.SetVal(r.name.c_str());
    GotoDlgCtrl(&m_added);
    ShowUpdate(true);
}

void DefaultsDialog::OnAdd() {
    if (!FieldsChecked())
        return;
    // The count taken before the insertion is the index of the new row.
    const int at = m_list.GetItemCount();
    SetRow(at, FieldRow(), true);
    m_list.EnsureVisible(at, FALSE);
    Propose();
    GotoDlgCtrl(&m_added);
}

void DefaultsDialog::OnUpdate() {
    const int row = SelectedOrRefused();
    if (row < 0)
        return;
    if (!FieldsChecked())
        return;
    SetRow(row, FieldRow(), false);
    // The selection is cleared because Propose returns to adding, and a later update then needs a
    // new choice of row.
    m_list.SetItemState(row, 0, LVIS_SELECTED);
    Propose();
    GotoDlgCtrl(&m_added);
}

void DefaultsDialog::OnInsert() {
    const int row = SelectedOrRefused();
    if (row < 0)
        return;
    if (!FieldsChecked())
        return;
    // The new row goes in front of the selected one.
    SetRow(row, FieldRow(), true);
    m_list.SetItemState(row, 0, LVIS_SELECTED);
    // The selection moves down with its row: inserting at 3 leaves the formerly selected row at 4,
    // so both indexes are cleared.
    m_list.SetItemState(row + 1, 0, LVIS_SELECTED);
    Propose();
    GotoDlgCtrl(&m_name);
}

void DefaultsDialog::OnDelete() {
    const int row = SelectedOrRefused();
    if (row < 0)
        return;
    m_list.DeleteItem(row);
    const int count = m_list.GetItemCount();
    if (count > 0) {
        // Deleting the last of 5 rows leaves a count of 4, so index 4 falls back to 3; deleting
        // row 2 selects the row that moved up into 2. A row stays selected, so Delete can be
        // pressed again.
        const int now = row < count ? row : count - 1; // the row that took its place, or the last
        m_list.SetItemState(now, LVIS_SELECTED, LVIS_SELECTED);
        m_list.EnsureVisible(now, FALSE);
    }
    Propose();
    GotoDlgCtrl(&m_added);
}

void DefaultsDialog::OnLeaveAdded() {
    // A name is derived just when it is missing, so one that was typed or proposed is not
    // overwritten. OnLeaveName does the same in the other direction, and with both fields filled
    // neither changes anything.
    if (m_added.IsNull() || !std::u16string(m_name.GetVal().GetString()).empty())
        return;
    const ProfPitches& p = Context().pitches;
    const ProfStationPos pos = ProfSplitStation(p, m_added.GetVal());
    m_name.SetVal(ProfStationName(p, pos.station, pos.plus).c_str());
}

void DefaultsDialog::OnLeaveName() {
    const std::u16string name(m_name.GetVal().GetString());
    if (name.empty() || !m_added.IsNull())
        return;
    m_added.SetVal(ProfParseStation(Context().pitches, name));
}

void DefaultsDialog::OnOK() {
    const int count = m_list.GetItemCount();
    std::vector<ProfDefaultRow> rows;
    for (int i = 0; i < count; ++i) {
        const ProfDefaultRow r = Row(i);
        // The check stops at the first incomplete row, before anything is stored, and loads it
        // into the fields with Update showing so it can be completed. Imported rows reach the list
        // without this check.
        if (r.added.empty() || r.name.empty()) {
            m_list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            m_list.EnsureVisible(i, FALSE);
            TMessageBox(u"名称/追加距離がない\n測点があります。", u"エラー", MB_ICONHAND);
            m_added.SetVal(ProfAddedValue(r.added));
            m_name.SetVal(r.name.c_str());
            ShowUpdate(true);
            return;
        }
        rows.push_back(r);
    }
    // The message is a notice: storing goes on, and ProfStoreDefaults takes the first 200 rows.
    if (count > kProfMaxDefaults)
        TMessageBox(u"最大観測点数を超える測点がありました。", u"確認", MB_ICONASTERISK);
    bool stored = false;
    {
        // The inner block ends this object's life before the error box or the closing of the
        // dialog.
        formkit::ReportsHeld busy;
        stored = ProfStoreDefaults(Context(), rows);
    }
    // A list the store refused is said and kept on the screen, for OK to store it again.
    if (!stored) {
        detail::WriteError(Context());
        return;
    }
    TDialog::OnOK();
}

} // namespace olza::profobs
