#pragma once
// The search of the point-by-point screen (144): every check point of the work record in index
// order, on the tab of face left and, with two faces, face right; gives back the chosen index and
// face, or a new point at the end.

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::fixobs {

class SearchDialog : public TDialog {
public:
    // `index` and `face` come in as the current ones and go back as the choice (result 1).
    SearchDialog(CWnd* parent, int* index, int* face);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnNew();
    void OnTab(NMHDR*, LRESULT* result);
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Highlight(int tab);

    int* m_index;
    int* m_face;
    int m_shown = 0;
    formkit::BgTabCtrl m_tab;
    CListCtrl m_list;
};

} // namespace olza::fixobs
