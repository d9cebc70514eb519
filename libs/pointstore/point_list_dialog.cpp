/*
 * Fills a four-column list with the stored points and hands back the number of the one picked.
 * Rows carry only a record index; their texts are made on demand, when the control's
 * LVN_GETDISPINFO reaches column_text. Sorting and picking rest on column_text too: ZaListSorter
 * compares its results, and OnOK parses the number out of the row's text. Columns must exist
 * before rows, since insert_rows sets texts on the later subitems. The last choice is kept for the
 * process, while sort directions and cached names belong to one dialog object.
 */
#include "libs/pointstore/point_list_dialog.h"

#include "libs/formkit/numbered_name.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"
#include "libs/pointstore/records.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/mfc/data_exchange.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wait_cursor.h"
#include "platform/user/position.h"

#include <algorithm>
#include <array>

namespace olza::pointstore {
namespace {

constexpr int kTextBuffer = 260;
constexpr int kNameLength = 16;

struct ColumnDef {
    const char16_t* header;
    int format;
    const char16_t* sample; // the column is as wide as this text
};
// A column's position here is its subitem index and the case number in column_text, so both change
// together.
constexpr std::array<ColumnDef, 4> kColumns = {{
    {u"XY", LVCFMT_LEFT, u"OOOOO"},
    {u"Z", LVCFMT_LEFT, u"OOOOO"},
    {u"No ", LVCFMT_RIGHT, u"OOOOOOOO"},
    {u" 名称", LVCFMT_LEFT, u"OOOOOOOOOOOOOOOOOOOO"},
}};
constexpr int kNumberColumn = 2;

// A record index, not a point number. Only OnOK writes it, so closing the dialog another way keeps
// the earlier choice.
int g_last_chosen = -1;

// One sort of the list by one column. The rows' item data are their record indexes, and a row's
// text follows from its record alone, so the texts are taken from the records directly rather
// than by finding each row first.
class ZaListSorter {
public:
    ZaListSorter(ZaZhyListDialog& list, int column, bool descending)
        : m_list(list), m_column(column), m_descending(descending) {}

    // The control passes the item data of two rows, which are record indexes, and the sorter's
    // address as the third argument.
    static int compare(LPARAM first, LPARAM second, LPARAM self) {
        auto* sorter = reinterpret_cast<ZaListSorter*>(self);
        int order = olza::formkit::CompareNumberedName(sorter->text(first), sorter->text(second));
        return sorter->m_descending ? -order : order;
    }

private:
    std::u16string text(LPARAM record) { return m_list.column_text(static_cast<int>(record), m_column); }

    ZaZhyListDialog& m_list;
    int m_column;
    bool m_descending;
};

// The integer at the start of a text, after blanks (0 when there is none).
int leading_number(const CString& text) {
    const WCHAR* p = text.GetString();
    while (*p == u' ')
        ++p;
    int value = 0;
    // The bound is tested before each digit is added, so value never exceeds 999999 and cannot
    // overflow, however long the digit run is.
    for (; *p >= u'0' && *p <= u'9' && value <= 99999; ++p)
        value = value * 10 + (*p - u'0');
    return value;
}

} // namespace

BEGIN_MESSAGE_MAP(ZaZhyListDialog, TDialog)
ON_NOTIFY(LVN_GETDISPINFO, IDC_ZA_LIST, OnGetDispInfo)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_ZA_LIST, OnColumnClick)
ON_NOTIFY(NM_DBLCLK, IDC_ZA_LIST, OnDoubleTap)
END_MESSAGE_MAP()

ZaZhyListDialog::ZaZhyListDialog(int* number) : TDialog(IDD_ZA_POINT_LIST), m_out(number) {}

int ZaZhyListDialog::last_chosen() {
    return g_last_chosen;
}

void ZaZhyListDialog::DoDataExchange(CDataExchange* pDX) {
    TDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ZA_LIST, m_list);
}

BOOL ZaZhyListDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Instrument reports wait while the list is filled.
    TSLINKProcessEnable(0);
    insert_columns();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    {
        CWaitCursor wait;
        // Redrawing stays off during the inserts, so the list is painted once at the end instead
        // of after every row.
        m_list.SetRedraw(FALSE);
        int row = insert_rows();
        if (row >= 0) {
            m_list.EnsureVisible(row, FALSE);
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            // OK takes the row of the selection mark, so the row chosen last is taken as it is.
            m_list.SetSelectionMark(row);
        }
        m_list.SetRedraw(TRUE);
        m_list.Invalidate();
    }
    TSLINKProcessEnable(1);
    ShowWindow(SW_SHOWMAXIMIZED);
    // Must follow the maximising, because the list is sized from the client area as it is then.
    fit_list();
    return TRUE;
}

void ZaZhyListDialog::fit_list() {
    // The template's margin around the list, on the whole screen the dialog now fills.
    RECT margin{2, 2, 0, 0};
    // Converts dialog units to pixels. If 2 units become 4 pixels, an 800 by 480 client area gives
    // a list of 792 by 472 at (4, 4).
    MapDialogRect(&margin);
    RECT client{};
    GetClientRect(&client);
    m_list.MoveWindow(margin.left, margin.top, client.right - 2 * margin.left,
                      client.bottom - 2 * margin.top);
}

void ZaZhyListDialog::insert_columns() {
    for (int c = 0; c < static_cast<int>(kColumns.size()); ++c) {
        const ColumnDef& def = kColumns[static_cast<size_t>(c)];
        std::u16string header(def.header);
        // LVCOLUMN takes a pointer to non-const text, so the constant header is copied into a
        // buffer that lives until InsertColumn returns.
        LVCOLUMN column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = def.format;
        column.cx = m_list.GetStringWidth(def.sample);
        column.pszText = header.data();
        column.iSubItem = c;
        m_list.InsertColumn(c, &column);
    }
}

int ZaZhyListDialog::insert_rows() {
    // Both caches are indexed by record and sized here, before any row exists that could ask for
    // its name.
    m_names.assign(kRecords, std::u16string());
    m_name_read.assign(kRecords, false);
    int chosen_row = -1;
    int rows = 0;
    for (int record = JZaFindFirst(1); record >= 0; record = JZaFindNext(record, 1)) {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = rows;
        item.pszText = LPSTR_TEXTCALLBACK;
        item.cchTextMax = kTextBuffer;
        item.lParam = record;
        // A failed insert leaves rows unchanged, so the next record is tried at the same position.
        int row = m_list.InsertItem(&item);
        if (row < 0)
            continue;
        // Every column's text comes from the record when it is shown.
        for (int c = 1; c < static_cast<int>(kColumns.size()); ++c)
            m_list.SetItemText(row, c, LPSTR_TEXTCALLBACK);
        if (record == g_last_chosen)
            chosen_row = row;
        ++rows;
    }
    return chosen_row;
}

std::u16string ZaZhyListDialog::column_text(int record, int column) {
    switch (column) {
    case 0:
        // A result of 0 means the record has the coordinates, so the circle marks a stored value
        // and a blank a lacking one.
        return JZaHasXY(record) == 0 ? u"○" : u"";
    case 1:
        return JZaHasZ(record) == 0 ? u"○" : u"";
    case kNumberColumn: {
        int number = 0;
        if (JZaGetNo(record, &number) != 0)
            return {};
        CString text;
        // Right-aligned to five places, so 12 becomes three blanks and "12"; leading_number skips
        // those blanks when OnOK reads the text back.
        text.Format(u"%5ld", static_cast<long>(number));
        return std::u16string(text.GetString());
    }
    case 3: {
        if (record < 0 || record >= kRecords)
            return {};
        auto at = static_cast<size_t>(record);
        if (at < m_name_read.size() && !m_name_read[at]) {
            WCHAR name[kNameLength + 1] = {};
            if (JZaGetName(record, name) == 0)
                m_names[at] = name;
            // Set even when the read failed, so a failing record is not read again at each
            // comparison and its name stays empty.
            m_name_read[at] = true;
        }
        return at < m_names.size() ? m_names[at] : std::u16string();
    }
    default:
        return {};
    }
}

void ZaZhyListDialog::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    LVITEM& item = info->item;
    if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
        std::u16string text = column_text(static_cast<int>(item.lParam), item.iSubItem);
        // One place is kept for the NUL: a buffer of 260 takes at most 259 characters and longer
        // text is cut.
        size_t n = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
        std::copy_n(text.begin(), n, item.pszText);
        item.pszText[n] = u'\0';
    }
    *pResult = 0;
}

void ZaZhyListDialog::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int column = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    // Rejecting other indexes also keeps the shift below within the width of the mask.
    if (column < 0 || column >= static_cast<int>(kColumns.size()))
        return;
    const uint32_t bit = 1u << column;
    TSLINKProcessEnable(0);
    {
        CWaitCursor wait;
        m_list.SetRedraw(FALSE);
        ZaListSorter sorter(*this, column, (m_descending & bit) != 0);
        // The direction flips only after a successful sort. For column 2 the bit is 4: the first
        // tap sorts ascending and sets it, the second sorts descending and clears it. Other
        // columns keep their own bits. The sorter may live on the stack because SortItems finishes
        // before returning.
        if (m_list.SortItems(&ZaListSorter::compare, reinterpret_cast<DWORD_PTR>(&sorter)))
            m_descending ^= bit;
        m_list.SetRedraw(TRUE);
        m_list.Invalidate();
    }
    TSLINKProcessEnable(1);
}

void ZaZhyListDialog::OnDoubleTap(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    OnOK();
}

void ZaZhyListDialog::OnOK() {
    // With nothing selected the dialog stays open and neither the output nor the last choice
    // changes.
    if (m_list.GetSelectedCount() == 0)
        return;
    int row = m_list.GetSelectionMark();
    // The selection mark can be missing or rest on a row that is no longer selected; the first
    // selected row is taken then.
    if (row < 0 || (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0)
        row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    // The caller owns the target, which must outlive the dialog; a null pointer means the number
    // is not wanted.
    if (m_out != nullptr)
        *m_out = leading_number(m_list.GetItemText(row, kNumberColumn));
    g_last_chosen = static_cast<int>(m_list.GetItemData(row));
    EndDialog(IDOK);
}

} // namespace olza::pointstore
