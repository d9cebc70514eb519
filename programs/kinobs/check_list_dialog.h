#pragma once
// The data inspection screen (141): what was observed under the current base station, in one
// list (simple mode) or four tabs (points with their check, inspection and remeasurements, or
// the indirect baselines with their returns and remeasures); deleting measurements of a point
// and the inspection of the indirect baselines.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/tab_ctrl.h"

#include <array>

namespace olza::kinobs {

class InspectDialog : public TDialog {
public:
    explicit InspectDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    void OnTabChange(NMHDR* header, LRESULT* result);
    void OnDelete();
    void OnInspect();
    void OnDetail();
    void OnRedraw();
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void FillSimple();
    void FillDirect();
    void FillIndirect();
    void ShowTab(int tab);

    CTabCtrl m_tab;
    std::array<CListCtrl, 4> m_lists;
    CListCtrl m_simple;
    int m_current = 0;
    bool m_indirect = false;
};

} // namespace olza::kinobs
