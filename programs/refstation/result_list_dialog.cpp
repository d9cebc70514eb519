/*
 * Lets the user pick a result file, reads it completely and shows its points in a list from which
 * one row is copied out. The list holds no texts: it is told the number of rows and asks for each
 * text by notification, which ResultColumnText answers from the rows. A list position is therefore
 * also an index into the caller's vector, which must outlive the dialog and keep its order. Column
 * sizing uses the same notification, with m_sizingRow steering the answer.
 */
#include "programs/refstation/result_list_dialog.h"

#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "programs/gnss-common/formats.h"

#include "libs/filepick/filepick.h"
#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wait_cursor.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace olza::refstation {

namespace {

// The order of the entries must match the case numbers in ResultColumnText, as the list hands a
// column's position back as iSubItem.
struct Column {
    const char16_t* header;
    int format;
};
constexpr Column kColumns[] = {
    {u"Seq", LVCFMT_LEFT},   {u"点No", LVCFMT_RIGHT}, {u"点名称", LVCFMT_LEFT},
    {u"緯度", LVCFMT_RIGHT}, {u"経度", LVCFMT_RIGHT}, {u"楕円体高", LVCFMT_RIGHT},
};

// Cuts the text at 63 characters and widens it byte by byte, so the format may produce ASCII only.
std::u16string Printed(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// A text's width in half-width characters: full-width ones count two.
int TextUnits(const std::u16string& text) {
    int units = 0;
    // 0xFF61 to 0xFF9F are the half-width katakana, which count one like ASCII: "P1" is 2 units,
    // "点1" is 3.
    for (char16_t c : text)
        units += c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
    return units;
}

} // namespace

// A row or column outside the table gives an empty text. Seq counts from 1, so row 0 shows "   1".
// Names are filled up with spaces to 16 characters and heights padded on the left to 9, so a
// height of 6 characters gets three spaces in front.
std::u16string ResultColumnText(const std::vector<ResultRow>& rows, int row, int column) {
    if (row < 0 || static_cast<size_t>(row) >= rows.size())
        return {};
    const ResultRow& r = rows[static_cast<size_t>(row)];
    switch (column) {
    case 0:
        return Printed("%4d", row + 1);
    case 1:
        return Printed("%5ld", static_cast<long>(r.number));
    case 2: {
        std::u16string name = r.name;
        if (name.size() < 16)
            name.resize(16, u' ');
        return name;
    }
    case 3:
        return gnsscommon::FormatLatLon(r.latitude);
    case 4:
        return gnsscommon::FormatLatLon(r.longitude);
    case 5: {
        const std::u16string h = gnsscommon::FormatFixed(r.height, 3);
        return h.size() < 9 ? std::u16string(9 - h.size(), u' ') + h : h;
    }
    default:
        return {};
    }
}

BEGIN_MESSAGE_MAP(ResultListDialog, TDialog)
ON_NOTIFY(LVN_GETDISPINFO, IDC_RESULT_LIST, OnGetDispInfo)
ON_NOTIFY(NM_DBLCLK, IDC_RESULT_LIST, OnDoubleTap)
END_MESSAGE_MAP()

ResultListDialog::ResultListDialog(const std::vector<ResultRow>& rows, CWnd* parent)
    : TDialog(IDD_RESULT_LIST, parent), m_rows(rows) {}

BOOL ResultListDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_RESULT_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Drawing stays off until the real row count is set, because SizeColumns works with a list of
    // one row that stands in for others.
    m_list.SetRedraw(FALSE);
    int column = 0;
    for (const Column& c : kColumns)
        m_list.InsertColumn(column++, c.header, c.format);
    SizeColumns(column);
    // Must follow SizeColumns, which leaves the count at 1 when there are rows.
    m_list.SetItemCount(static_cast<int>(m_rows.size()));
    m_list.SetRedraw(TRUE);
    return TRUE;
}

// Each column as wide as its widest text. Measuring every text of a long file costs far too much,
// so only the few texts that are widest by their characters are measured, each shown alone as
// the list's one row while the list sizes the column to it.
void ResultListDialog::SizeColumns(int columns) {
    // With no text to measure, the headers decide the widths.
    if (m_rows.empty()) {
        for (int c = 0; c < columns; ++c)
            m_list.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
        return;
    }
    constexpr size_t kCandidates = 8;
    m_list.SetItemCount(1);
    for (int c = 0; c < columns; ++c) {
        std::vector<std::pair<int, int>> widest; // (estimated width, row), widest first
        for (size_t row = 0; row < m_rows.size(); ++row) {
            const int units = TextUnits(ResultColumnText(m_rows, static_cast<int>(row), c));
            // Once eight are held, a text no wider than the narrowest of them is passed over, so
            // among equals the earlier rows stay. The Seq texts of rows 0 to 9998 all count 4
            // units, for instance, which leaves rows 0 to 7.
            if (widest.size() == kCandidates && units <= widest.back().first)
                continue;
            if (widest.size() == kCandidates)
                widest.pop_back();
            const std::pair<int, int> entry{units, static_cast<int>(row)};
            // Goes in behind entries of equal width, which keeps the order descending: a 19 added
            // to 20, 18, 18 lands second, and back() remains the narrowest.
            widest.insert(std::upper_bound(widest.begin(), widest.end(), entry,
                                           [](const auto& a, const auto& b) { return a.first > b.first; }),
                          entry);
        }
        int width = 0;
        for (const auto& [units, row] : widest) {
            // Set before the list measures: it asks for its row 0 and OnGetDispInfo answers with
            // this row instead. Units are only an estimate, so the widest of the measured pixel
            // widths wins.
            m_sizingRow = row;
            m_list.SetColumnWidth(c, LVSCW_AUTOSIZE);
            width = std::max(width, m_list.GetColumnWidth(c));
        }
        // Autosizing left the column at the width of the last candidate, not the widest.
        m_list.SetColumnWidth(c, width);
    }
    // Left at a row, this would make the whole list show that row's texts.
    m_sizingRow = -1;
}

// Without a valid row nothing happens and the dialog stays open. The choice is noted before the
// base class ends the dialog.
void ResultListDialog::OnOK() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return;
    m_chosen = row;
    TDialog::OnOK();
}

void ResultListDialog::OnGetDispInfo(NMHDR* notify, LRESULT* result) {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(notify);
    if ((info->item.mask & LVIF_TEXT) && info->item.cchTextMax > 0) {
        const int row = m_sizingRow >= 0 ? m_sizingRow : info->item.iItem;
        m_text = ResultColumnText(m_rows, row, info->item.iSubItem);
        // cchTextMax includes the terminator: a buffer of 10 takes nine characters and the zero,
        // and a longer text is cut.
        const size_t n = std::min(m_text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
        std::copy_n(m_text.c_str(), n, info->item.pszText);
        info->item.pszText[n] = 0;
    }
    *result = 0;
}

void ResultListDialog::OnDoubleTap(NMHDR* notify, LRESULT* result) {
    formkit::ListDblClkOk(GetSafeHwnd(), notify, result);
}

int ChooseResultRow(HWND owner, ResultRow* out) {
    // Goes in as the file pattern and is read afterwards as the name of the picked file.
    WCHAR name[MAX_PATH] = u"*.txt";
    WCHAR folder[MAX_PATH] = {};
    if (JFileListOpen(name, folder, u"成果数値ﾌｧｲﾙ(*.txt)|すべてのﾌｧｲﾙ(*.*)") != 0)
        return 0;
    return ListResultFile(owner, std::u16string(folder) + u"\\" + name, out);
}

int ListResultFile(HWND owner, const std::u16string& path, ResultRow* out) {
    std::vector<ResultRow> rows;
    bool read = false, opened = false;
    {
        // The block ends the wait cursor before a message or the list appears.
        CWaitCursor wait;
        read = ReadResultFile(path, &rows, &opened);
    }
    if (!read) {
        // Silence here would look like a file without points, or with only those before the
        // failed read.
        ShowBox(owner,
                (opened ? u"ファイルを読み込む事ができませんでした。\n"
                        : u"ファイルを開く事ができませんでした。\n") +
                    path,
                u"成果参照", MB_ICONHAND);
        return 0;
    }
    // The dialog refers to this local vector, so the chosen row is copied out before returning.
    // *out stays untouched whenever 0 is returned.
    ResultListDialog dialog(rows, owner != nullptr ? CWnd::FromHandle(owner) : nullptr);
    if (dialog.DoModal() != IDOK || dialog.Chosen() < 0)
        return 0;
    *out = rows[static_cast<size_t>(dialog.Chosen())];
    return 1;
}

} // namespace olza::refstation
