#pragma once
// The stake list (132), modal over the selection: every stake of the route in one list per side
// (centre, left, right) under three tabs, the selected stake shown; OK or a double tap makes the
// chosen row the program's selection.

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::align {

class ListScreen : public TDialog {
public:
    explicit ListScreen(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnTabChange(NMHDR*, LRESULT* result);
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ShowTab(int tab);

    formkit::BgTabCtrl m_tab;
    CListCtrl m_lists[3];
    int m_current = 0;
};

} // namespace olza::align
