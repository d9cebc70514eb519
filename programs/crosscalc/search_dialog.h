#pragma once
// The calculation search (136): every stored calculation of the work record in one list ("Seq",
// the shown result point, the method), sorted by a column on a header tap. A tap picks a row,
// a double tap or OK picks it and ends with IDOK; "新規交点計算へ" ends with 4. The caller's
// index follows every pick and is to be taken only on IDOK.

#include "programs/crosscalc/entry_list.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::crosscalc {

inline constexpr int kSearchNew = 4;

class CalcSearchDialog : public TDialog {
public:
    CalcSearchDialog(int& index, const EntryList& entries);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnListClick(NMHDR* notify, LRESULT* result);
    void OnListDoubleClick(NMHDR* notify, LRESULT* result);
    void OnColumnClick(NMHDR* notify, LRESULT* result);
    void OnNew();
    DECLARE_MESSAGE_MAP()

private:
    // Takes the selection mark's "Seq" into the index; false without a selected row.
    bool Pick();
    void WriteCounter();

    int& m_index;
    const EntryList& m_entries;
    CListCtrl m_list;
    unsigned m_sort = 0; // a set bit: the column's next sort is descending
};

} // namespace olza::crosscalc
