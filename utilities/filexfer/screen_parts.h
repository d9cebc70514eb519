#pragma once
// What the utility's screens share: combo boxes filled from a list of texts, and the list of
// point-number ranges (two number fields, add and remove buttons and a two-column list).

#include "utilities/filexfer/file_runs.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

#include <initializer_list>

namespace olza::filexfer {

void FillCombo(CWnd* dialog, int id, std::initializer_list<const char16_t*> entries, int selected);
int ComboIndex(CWnd* dialog, int id);
void EnableItem(CWnd* dialog, int id, bool on);

class RangeList {
public:
    struct Ids {
        int from, to, add, remove, list;
    };
    // Links the fields (1 to 99999, five digits, empty) and sets up the list's columns.
    void Attach(TDialog* dialog, Ids ids);
    // Both fields empty: false. One filled: that number; both: the smaller to the larger. The
    // row goes at the end and shows; the fields are emptied and "From" takes the focus.
    bool Add();
    // Removes the selected row, when one is selected.
    void RemoveSelected();
    int rows() const;
    // The rows as ranges (a row without a last number gives last = first).
    Ranges Read() const;
    void Clear();
    // The fields, the list and its two buttons.
    void Enable(bool on);

private:
    HWND List() const;
    TDialog* m_dialog = nullptr;
    Ids m_ids{};
    TEditInt m_from;
    TEditInt m_to;
};

} // namespace olza::filexfer
