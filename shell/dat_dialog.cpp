/*
 * Shows the work records of one program, or of all, and runs the user's commands on them.
 * Selecting a filter row sets the current program and refills the record list from the store; the
 * fill also rebuilds a map of column texts, which sorting and the info line read. Rows are tied to
 * records by the work-record number in their item data, since row positions change with sorting
 * and deletion. Ticks are kept only as state images in the list, so a refill clears them.
 * Recalculation and deletion work on ticked rows, correction on the selected one.
 */
#include "shell/dat_dialog.h"

#include "shell/olza_app.h"
#include "shell/resource.h"

#include "common/program_contract.h"
#include "common/shell_messages.h"
#include "libs/formkit/column_width.h"
#include "libs/formkit/message_box.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/files/find.h"
#include "platform/kernel/time.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wait_cursor.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"

#include <set>

namespace {

constexpr char16_t kPageKey[] = u"\\Dat";
constexpr int kRowHeight = 20;
// Pixels of exactly this colour in the check bitmap become transparent when it is added to the
// image list.
constexpr COLORREF kCheckTransparent = RGB(255, 0, 0);
const char16_t* const kColumns[] = {u"NO　　", u"名称　　　　", u"プログラム　", u"作成日時　　　　",
                                    u"更新日時　　　　"};

// Every part has two digits and runs from year to minute, as in "24/03/05 09:07", so within a
// century sorting these texts as characters also sorts them by time.
std::u16string file_time_text(const FILETIME& time) {
    FILETIME local{};
    SYSTEMTIME st{};
    FileTimeToLocalFileTime(&time, &local);
    FileTimeToSystemTime(&local, &st);
    return olza::format(u"%02d/%02d/%02d %02d:%02d", st.wYear % 100, st.wMonth, st.wDay, st.wHour,
                        st.wMinute);
}

// A name as the list shows it: the GNSS programs pad theirs with blanks to a fixed length, which
// would widen the name column by that much and push the dates past the list's edge.
std::u16string shown_name(std::u16string name) {
    while (!name.empty() && (name.back() == u' ' || name.back() == u'　'))
        name.pop_back();
    return name;
}

// Gets a file's times without opening the file itself. On false, the data must not be used.
bool find_file(const WCHAR* path, WIN32_FIND_DATA* data) {
    HANDLE find = FindFirstFile(path, data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

struct SortContext {
    const DatDialog* page;
    int column;
};

int CALLBACK compare_rows(LPARAM a, LPARAM b, LPARAM context) {
    auto* c = reinterpret_cast<const SortContext*>(context);
    return c->page->CompareRows(a, b, c->column);
}

} // namespace

IMPLEMENT_DYNCREATE(DatDialog, CFormView)

BEGIN_MESSAGE_MAP(DatDialog, CFormView)
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_DESTROY()
ON_NOTIFY(LVN_ITEMCHANGED, IDC_DAT_FILTER, OnFilterChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_DAT_RECORDS, OnRecordChanged)
ON_NOTIFY(NM_CLICK, IDC_DAT_RECORDS, OnRecordClick)
ON_NOTIFY(NM_DBLCLK, IDC_DAT_RECORDS, OnRecordDoubleTap)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_DAT_RECORDS, OnColumnClick)
ON_NOTIFY(LVN_KEYDOWN, IDC_DAT_RECORDS, OnRecordKey)
ON_BN_CLICKED(IDC_DAT_ALL, OnAll)
ON_BN_CLICKED(IDC_DAT_CALC, OnCalc)
ON_BN_CLICKED(IDC_DAT_DELETE, OnDelete)
ON_BN_CLICKED(IDC_DAT_CORRECT, OnCorrect)
ON_BN_CLICKED(IDC_DAT_CLEAR, OnClearAll)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
ON_MESSAGE(WM_PROGDONE, OnProgDone)
END_MESSAGE_MAP()

DatDialog::DatDialog() : CFormView(IDD_DAT_PAGE) {}

DatDialog::~DatDialog() = default;

// The order matters: both lists are subclassed and have their columns before FillFilter runs,
// because selecting the first filter row already fills the records. The stored program number
// defaults to 0, the row for all data.
void DatDialog::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    m_style.Apply(this);
    LOGFONT lf{};
    m_style.gothic.GetLogFont(&lf);
    lf.lfWeight = 700;
    m_boldFont.CreateFontIndirect(&lf);

    m_filter.SubclassDlgItem(IDC_DAT_FILTER, this);
    m_filter.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect filter_rect;
    m_filter.GetClientRect(&filter_rect);
    m_filter.InsertColumn(0, u"KEYLIST", LVCFMT_LEFT, filter_rect.Width());

    m_records.SubclassDlgItem(IDC_DAT_RECORDS, this);
    m_records.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CBitmap check_pictures;
    if (check_pictures.LoadBitmap(IDB_CHECKS)) {
        HIMAGELIST checks = ImageList_Create(16, 16, ILC_COLOR | ILC_MASK, 2, 1);
        ImageList_AddMasked(checks, static_cast<HBITMAP>(check_pictures.GetSafeHandle()), kCheckTransparent);
        // The list owns its image lists and destroys them with itself.
        m_records.SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(checks));
    }
    for (int c = 0; c < 5; ++c)
        m_records.InsertColumn(c, kColumns[c], LVCFMT_LEFT, m_records.GetStringWidth(kColumns[c]) + 12, c);

    FillFilter(static_cast<int>(olza::shell::ReadPageDef(kPageKey, 0)));
    RefreshButtons();
    m_sortDirections = {1, 1, 1, 1, 1};
}

// Builds one row for all data, with program 0, then one for each program that has records and is
// in the program table. Records of programs 31, 30 and 31 give the rows 0, 31 and 30. A
// preselected program that is no longer there falls back to row 0.
void DatDialog::FillFilter(int preselect) {
    // With no row current, the selection made below counts as a change even if it lands on the
    // same index as before.
    m_filterIndex = -1;
    m_filterProgram = 0;
    m_filter.DeleteAllItems();
    m_filter.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, u"全データ", 0, 0, 0, 0);
    COlzaApp* app = OlzaApp();
    std::set<int> seen;
    int part = 0;
    for (int found = JDbPart0first(&part, 0); found == 0; found = JDbPart0next(&part, 0)) {
        WCHAR name[32] = {};
        WCHAR title[32] = {};
        int program = 0;
        int value = 0;
        // A number goes into the set only once its record could be read, so an unreadable record
        // does not hide later ones of the same program.
        if (JDbPart0inf(part, name, &program, title, &value) != 0 || !seen.insert(program).second)
            continue;
        olza::shell::ProgramRow row;
        if (app != nullptr && app->table().GetProgramRow(program, &row))
            m_filter.InsertItem(LVIF_TEXT | LVIF_PARAM, m_filter.GetItemCount(), row.title.c_str(), 0, 0, 0,
                                program);
    }
    int select = 0;
    for (int i = 0; i < m_filter.GetItemCount(); ++i)
        if (static_cast<int>(m_filter.GetItemData(i)) == preselect)
            select = i;
    // The list sends its change notice from within this call, so OnFilterChanged has normally set
    // m_filterIndex and filled the records by the time it returns.
    m_filter.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_filter.EnsureVisible(select, FALSE);
    if (m_filterIndex != select) {
        // The list sent no change (the row was selected already): fill the records here.
        m_filterIndex = select;
        m_filterProgram = static_cast<int>(m_filter.GetItemData(select));
        FillRecords();
    }
}

void DatDialog::OnFilterChanged(NMHDR* pNotify, LRESULT* pResult) {
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNotify);
    *pResult = 0;
    // Only the step from unselected to selected counts; the notices for the row losing the
    // selection and for focus changes are dropped.
    if (!(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED) ||
        (change->uOldState & LVIS_SELECTED))
        return;
    // Choosing the current row again must not refill the list, which would lose the ticks.
    if (change->iItem == m_filterIndex)
        return;
    m_filterIndex = change->iItem;
    m_filterProgram = static_cast<int>(m_filter.GetItemData(change->iItem));
    FillRecords();
}

// Refills the list and m_rowTexts together, so that each row has its texts under its record
// number. Selection, ticks and sort order are lost; a caller that wants the selection back must
// restore it, as OnProgDone does.
void DatDialog::FillRecords() {
    m_records.SetRedraw(FALSE);
    m_records.DeleteAllItems();
    m_rowTexts.clear();
    int part = 0;
    for (int found = JDbPart0first(&part, m_filterProgram); found == 0;
         found = JDbPart0next(&part, m_filterProgram)) {
        WCHAR name[32] = {};
        WCHAR title[32] = {};
        int program = 0;
        int value = 0;
        if (JDbPart0inf(part, name, &program, title, &value) != 0)
            continue;
        std::array<std::u16string, 5> texts;
        texts[0] = olza::format(u"%3u", static_cast<unsigned>(part));
        texts[1] = name;
        texts[2] = title;
        WCHAR index_file[MAX_PATH] = {};
        WCHAR data_file[MAX_PATH] = {};
        JDbPart0fil(part, index_file, data_file);
        WIN32_FIND_DATA index{};
        // The creation time comes from the index file and the update time from the data file, or
        // from the index file if there is no data file. Without an index file both stay blank and
        // sort before any date.
        if (find_file(index_file, &index)) {
            texts[3] = file_time_text(index.ftCreationTime);
            WIN32_FIND_DATA data{};
            texts[4] =
                file_time_text(find_file(data_file, &data) ? data.ftLastWriteTime : index.ftLastWriteTime);
        }
        // The item data is the record number, by which the other handlers find the record again.
        // State image 1 is the unticked box.
        int row =
            m_records.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, m_records.GetItemCount(),
                                 texts[0].c_str(), INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK, 0, part);
        // Only the displayed name is trimmed; the map keeps the name as stored, and sorting uses
        // that one.
        for (int c = 1; c < 5; ++c)
            m_records.SetItemText(
                row, c, c == 1 ? shown_name(texts[1]).c_str() : texts[static_cast<size_t>(c)].c_str());
        m_rowTexts[part] = texts;
    }
    // The new rows are all unticked, so the box for ticking all of them must not stay checked.
    CheckDlgButton(IDC_DAT_ALL, BST_UNCHECKED);
    // The headers' full-width blanks would push the dates past the screen's edge.
    olza::formkit::FitColumnsToWords(m_records.GetSafeHwnd());
    m_records.SetRedraw(TRUE);
    m_records.Invalidate();
    RefreshButtons();
}

// The state image index sits in bits 12 to 15: a ticked row has 0x2000, which shifts down to 2,
// and an unticked one 0x1000, which gives 1.
bool DatDialog::IsChecked(int row) const {
    return (m_records.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

// The state change comes back through OnRecordChanged, which refreshes the buttons, so a handler
// that ticks a single row need not do it.
void DatDialog::SetChecked(int row, bool checked) {
    m_records.SetItemState(row, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int DatDialog::TickedCount() const {
    int count = 0;
    for (int i = 0; i < m_records.GetItemCount(); ++i)
        count += IsChecked(i) ? 1 : 0;
    return count;
}

// Recalculate and delete depend on ticks, correct on the selection, and clear on the whole store,
// so clear can be enabled while the filtered list is empty.
void DatDialog::RefreshButtons() {
    int selected = m_records.GetNextItem(-1, LVNI_SELECTED);
    std::u16string info;
    if (selected >= 0) {
        const auto& texts = m_rowTexts[static_cast<LPARAM>(m_records.GetItemData(selected))];
        info = olza::format(u"%3s:%-12s:%s", texts[0].c_str(), texts[1].c_str(), texts[2].c_str());
    }
    SetDlgItemText(IDC_DAT_INFO, info.c_str());
    bool ticked = TickedCount() > 0;
    GetDlgItem(IDC_DAT_CALC)->EnableWindow(ticked);
    GetDlgItem(IDC_DAT_DELETE)->EnableWindow(ticked);
    GetDlgItem(IDC_DAT_CORRECT)->EnableWindow(selected >= 0);
    GetDlgItem(IDC_DAT_CLEAR)->EnableWindow(JDbPart0cnt() > 0);
}

// Selection and ticks are both item states, so a change of either ends up here.
void DatDialog::OnRecordChanged(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    RefreshButtons();
}

void DatDialog::OnRecordClick(NMHDR* pNotify, LRESULT* pResult) {
    auto* click = reinterpret_cast<NMITEMACTIVATE*>(pNotify);
    *pResult = 0;
    UINT flags = 0;
    int row = m_records.HitTest(CPoint(click->ptAction), &flags);
    // Only a click on the check picture toggles the tick; one elsewhere in the row just selects
    // it.
    if (row >= 0 && (flags & LVHT_ONITEMSTATEICON))
        SetChecked(row, !IsChecked(row));
}

void DatDialog::OnRecordKey(NMHDR* pNotify, LRESULT* pResult) {
    auto* key = reinterpret_cast<NMLVKEYDOWN*>(pNotify);
    *pResult = 0;
    int selected = m_records.GetNextItem(-1, LVNI_SELECTED);
    if (key->wVKey == VK_RETURN && selected >= 0)
        SetChecked(selected, !IsChecked(selected));
}

// ENTER on the record list is the list's own key (it ticks the selected row, OnRecordKey): the
// form's dialog keys would take it for a button.
BOOL DatDialog::PreTranslateMessage(MSG* pMsg) {
    const bool key = pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP || pMsg->message == WM_CHAR;
    // FALSE lets the message loop dispatch the key to the list. Key down, character and key up are
    // all let through, so the form sees no part of the keystroke.
    if (key && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_records.GetSafeHwnd())
        return FALSE;
    return CFormView::PreTranslateMessage(pMsg);
}

void DatDialog::OnRecordDoubleTap(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // A double tap beside the rows does nothing, instead of bringing up OnCorrect's request to
    // select a record.
    if (m_records.GetNextItem(-1, LVNI_SELECTED) >= 0)
        OnCorrect();
}

// Column 0 compares the record numbers themselves, the others the texts in m_rowTexts; a row
// without texts counts as equal. For records 3 and 12 in column 0 the result is -1, and 1 once the
// direction has been reversed.
int DatDialog::CompareRows(LPARAM a, LPARAM b, int column) const {
    int result = 0;
    if (column == 0) {
        result = a < b ? -1 : (a > b ? 1 : 0);
    } else {
        auto ta = m_rowTexts.find(a);
        auto tb = m_rowTexts.find(b);
        if (ta != m_rowTexts.end() && tb != m_rowTexts.end()) {
            const auto& x = ta->second[static_cast<size_t>(column)];
            const auto& y = tb->second[static_cast<size_t>(column)];
            result = x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    return result * m_sortDirections[static_cast<size_t>(column)];
}

void DatDialog::OnColumnClick(NMHDR* pNotify, LRESULT* pResult) {
    auto* click = reinterpret_cast<NMLISTVIEW*>(pNotify);
    *pResult = 0;
    int column = click->iSubItem;
    if (column < 0 || column >= 5)
        return;
    // The context can live on the stack because SortItems finishes all comparisons before it
    // returns.
    SortContext context{this, column};
    m_records.SortItems(compare_rows, reinterpret_cast<DWORD_PTR>(&context));
    // Turned round after the sort, so the next click on the same column reverses it. Each column
    // keeps its own direction, even across a refill.
    m_sortDirections[static_cast<size_t>(column)] = -m_sortDirections[static_cast<size_t>(column)];
}

void DatDialog::OnAll() {
    bool checked = IsDlgButtonChecked(IDC_DAT_ALL) == BST_CHECKED;
    for (int i = 0; i < m_records.GetItemCount(); ++i)
        SetChecked(i, checked);
    RefreshButtons();
}

// Recalculates the ticked records in list order. kCalcNotDone is counted and the run goes on; any
// other nonzero result ends it. Results 0, kCalcNotDone, 0 process all three records and report
// one as not calculated.
void DatDialog::OnCalc() {
    if (TickedCount() == 0) {
        TMessageBox(m_hWnd, u"計算するデータをチェックしてください。", u"作業記録計算", MB_OK | MB_ICONSTOP);
        return;
    }
    if (TMessageBox(m_hWnd, u"計算を開始します。\nよろしいですか？", u"作業記録計算",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    COlzaApp* app = OlzaApp();
    int notDone = 0; // records a program left as they were, each told why already
    for (int i = 0; app != nullptr && i < m_records.GetItemCount(); ++i) {
        if (!IsChecked(i))
            continue;
        int part = static_cast<int>(m_records.GetItemData(i));
        WCHAR name[32] = {};
        WCHAR title[32] = {};
        int program = 0;
        int value = 0;
        olza::shell::ProgramRow row;
        // A record that cannot be read, or whose program is not in the table, is passed over and
        // not counted.
        if (JDbPart0inf(part, name, &program, title, &value) != 0 ||
            !app->table().GetProgramRow(program, &row))
            continue;
        const int result = app->host().RecalcWorkRecord(m_hWnd, row.library, program, title, part);
        if (result == kCalcNotDone)
            ++notDone;
        else if (result != 0)
            break;
    }
    if (notDone > 0)
        TMessageBox(m_hWnd, olza::format(u"計算されなかった作業記録が\n%d件あります。", notDone).c_str(),
                    u"作業記録計算", MB_OK | MB_ICONEXCLAMATION);
}

void DatDialog::OnDelete() {
    if (TickedCount() == 0) {
        TMessageBox(m_hWnd, u"削除するデータをチェックしてください。", u"作業記録削除", MB_OK | MB_ICONSTOP);
        return;
    }
    // Cancel is the default button, so a stray ENTER deletes nothing.
    if (TMessageBox(m_hWnd, u"チェックされたデータを削除します。\nよろしいですか？", u"作業記録削除",
                    MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        return;
    {
        CWaitCursor wait;
        m_records.SetRedraw(FALSE);
        // Runs from the bottom up because deleting a row moves the later ones up by one: going
        // down, with rows 1 and 2 ticked, deleting row 1 would put the other in its place and the
        // loop would step past it.
        for (int i = m_records.GetItemCount() - 1; i >= 0; --i) {
            if (!IsChecked(i))
                continue;
            int part = static_cast<int>(m_records.GetItemData(i));
            if (JDbPart0del(part) != 0) {
                // The record is still there: keep its row and say so.
                TMessageBox(m_hWnd, olza::format(u"作業記録 %d を削除できませんでした。", part).c_str(),
                            u"作業記録削除", MB_OK | MB_ICONSTOP);
                continue;
            }
            m_rowTexts.erase(part);
            m_records.DeleteItem(i);
        }
        m_records.SetRedraw(TRUE);
        m_records.Invalidate();
    }
    // A program left without records loses its filter row, but row 0 for all data stays. The row
    // above is selected first, which refills the records through OnFilterChanged; as the deleted
    // row lies below it, m_filterIndex stays right.
    if (m_records.GetItemCount() == 0 && m_filterIndex > 0) {
        int emptied = m_filterIndex;
        m_filter.SetItemState(emptied - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_filter.DeleteItem(emptied);
    }
    RefreshButtons();
}

void DatDialog::OnCorrect() {
    int selected = m_records.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0) {
        TMessageBox(m_hWnd, u"訂正するデータを選択してください。", u"作業記録訂正", MB_OK | MB_ICONSTOP);
        return;
    }
    COlzaApp* app = OlzaApp();
    int part = static_cast<int>(m_records.GetItemData(selected));
    WCHAR name[32] = {};
    WCHAR title[32] = {};
    int program = 0;
    int value = 0;
    olza::shell::ProgramRow row;
    if (app == nullptr || JDbPart0inf(part, name, &program, title, &value) != 0 ||
        !app->table().GetProgramRow(program, &row))
        return;
    // The record number tells the program which record to open. OnProgDone later ends the program
    // on the same host and reads the list again.
    app->host().StartProgram(m_hWnd, row.library, program, title, part);
}

void DatDialog::OnClearAll() {
    if (TMessageBox(m_hWnd, u"すべての作業記録を消去します。\nよろしいですか？", u"作業記録消去",
                    MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        return;
    CWaitCursor wait;
    JDbReset();
    // The filter rows come from the stored records, so they are rebuilt after the reset; program 0
    // puts the page back on all data.
    FillFilter(0);
    RefreshButtons();
}

LRESULT DatDialog::OnInstEvent(WPARAM wParam, LPARAM) {
    if (wParam == INSTEVENT_MEASURE_KEY)
        TSLINKStartDist();
    return 0;
}

// Reloads the records, since the program may have changed them, and selects the earlier one again
// by its number, as its row may differ. 0 stands for no selection, and a record that is gone
// leaves nothing selected.
LRESULT DatDialog::OnProgDone(WPARAM, LPARAM) {
    TSLINKStopDist();
    if (COlzaApp* app = OlzaApp())
        app->host().EndProgram();
    int selected = m_records.GetNextItem(-1, LVNI_SELECTED);
    LPARAM remembered = selected >= 0 ? static_cast<LPARAM>(m_records.GetItemData(selected)) : 0;
    FillRecords();
    if (remembered != 0)
        for (int i = 0; i < m_records.GetItemCount(); ++i)
            if (static_cast<LPARAM>(m_records.GetItemData(i)) == remembered) {
                m_records.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                m_records.EnsureVisible(i, FALSE);
            }
    return 0;
}

HBRUSH DatDialog::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    return m_style.Colour(pDC, nCtlColor);
}

// Goes by the control ID, not m_filter, because the measure message can arrive while the list is
// being created, before OnInitialUpdate has subclassed it.
void DatDialog::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (nIDCtl == IDC_DAT_FILTER)
        lpMeasureItemStruct->itemHeight = olza::shell::RowHeight(this, kRowHeight);
    else
        CFormView::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void DatDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl != IDC_DAT_FILTER) {
        CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    int row = static_cast<int>(lpDrawItemStruct->itemID);
    CString text = m_filter.GetItemText(row, 0);
    // Row 0, the entry for all data, is drawn in bold to set it off from the programs.
    HFONT font = static_cast<HFONT>((row == 0 ? m_boldFont : m_style.gothic).GetSafeHandle());
    olza::shell::DrawButtonRow(lpDrawItemStruct, text.GetString(), font, DT_LEFT);
}

void DatDialog::OnDestroy() {
    CFormView::OnDestroy();
    // Saves the program number, not the row, because filter rows depend on which records exist
    // when the page next opens.
    olza::shell::WritePageDef(kPageKey, static_cast<DWORD>(m_filterProgram));
    TSLINKStopDist();
}
