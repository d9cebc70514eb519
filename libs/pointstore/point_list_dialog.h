#pragma once
// "点NO/名称一覧" (JZaZhyList): every point of the coordinate list with marks for stored XY and
// Z, its number and its name. A tap on a column head sorts by that column (ascending first,
// then descending, in the numbered-name order); OK or a double tap picks the selected point.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace olza::pointstore {

class ZaZhyListDialog : public TDialog {
public:
    // The chosen number goes to *number when the screen ends with IDOK.
    explicit ZaZhyListDialog(int* number);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The record chosen last in this process (-1 before the first choice); the next opening
    // selects its row.
    static int last_chosen();

    // The text of a row's column, as the list shows it (column 0 XY mark, 1 Z mark, 2 number,
    // 3 name).
    std::u16string column_text(int record, int column);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDoubleTap(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void insert_columns();
    // The list fills the maximised screen.
    void fit_list();
    // Rows in record order; the row of the record chosen last, or -1.
    int insert_rows();

    int* m_out;
    uint32_t m_descending = 0; // bit c: the next sort of column c is descending
    CListCtrl m_list;
    // Names read once per opening: the list asks for its texts often while it sorts.
    std::vector<std::u16string> m_names;
    std::vector<bool> m_name_read;
};

} // namespace olza::pointstore
