#pragma once
// The search screen (133): the stored sides with their points' names and methods, sorted by a
// tap on a column heading; the chosen side goes back through *index (result 1).

#include "programs/boundobs/bound_work.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::boundobs {

class SideSearchDialog : public TDialog {
public:
    SideSearchDialog(const BoundWork& work, int* index);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void BeginModalState() override { EnableWindow(FALSE); }
    void EndModalState() override { EnableWindow(TRUE); }

protected:
    void OnTapRow(NMHDR*, LRESULT* result);
    void OnDoubleTap(NMHDR*, LRESULT* result);
    void OnColumn(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The side of a row, from its Seq text; -1 without a selection.
    int SelectedSide();
    void ShowPosition(int side);

    const BoundWork& m_work;
    int* m_index;
    unsigned m_sortState = 0;
    CListCtrl m_list;
};

} // namespace olza::boundobs
