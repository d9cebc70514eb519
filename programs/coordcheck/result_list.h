#pragma once
// The check-point result list of the automatic measurement (1029) and the results (1032): 14
// columns, one row per check point in list order with its index as item data, and beside it the
// view of each row.

#include "programs/coordcheck/check_geometry.h"

#include "platform/mfc/list_ctrl.h"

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
    const std::vector<CheckPointView>& views() const { return m_views; }
    CListCtrl* list() const { return m_list; }

private:
    void SetRow(int i);
    CListCtrl* m_list = nullptr;
    std::vector<CheckPointView> m_views;
};

} // namespace olza::coordcheck
