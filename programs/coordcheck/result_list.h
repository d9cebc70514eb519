#pragma once
// The check-point result list of the automatic measurement (1029) and the results (1032): 14
// columns, one row per check point in list order (a row's index is its check point's), and beside
// it the view and the name of each row; the texts are given when the list asks for them.

#include "programs/coordcheck/check_geometry.h"

#include "platform/mfc/list_ctrl.h"
#include "platform/user/commctrl/listview.h"

#include <string>

#include <vector>

namespace olza::coordcheck {

class ResultList {
public:
    // Columns and one row per check point of the program's list, drawing suspended meanwhile.
    void Fill(CListCtrl& list);
    // Builds the view of check point i anew and rewrites its row.
    void Refresh(int i);
    // Selected and focused, and scrolled into view.
    void Select(int i);
    // LVN_GETDISPINFO of the list: the cell's text.
    void DispInfo(NMLVDISPINFO* info);
    // The view of every row, those not shown yet built now (for the CSV file).
    const std::vector<CheckPointView>& views();
    int count() const { return static_cast<int>(m_views.size()); }
    CListCtrl* list() const { return m_list; }

private:
    CListCtrl* m_list = nullptr;
    CListCtrl* m_columnsOn = nullptr; // the list that has the columns already
    // Built when a row is first shown: the coordinate list is read for the rows in view only.
    void Build(size_t i);
    std::vector<CheckPointView> m_views;
    std::vector<std::u16string> m_names;
    std::vector<bool> m_built;
    std::u16string m_text; // the text last given
};

} // namespace olza::coordcheck
