#pragma once
// The sighting-point search (132): the stored observations as a list, sortable by any column;
// a row (or "新規観測へ", the first free slot) answers the slot to show.

#include "programs/coordgrab/grab_work.h"
#include "programs/coordgrab/screen_base.h"

#include "platform/mfc/list_ctrl.h"

namespace olza::coordgrab {

class SearchDialog : public GrabScreen {
public:
    // *slot: the shown slot in, the chosen one out (when DoModal answers 1).
    SearchDialog(const GrabWork& work, int* slot);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnNew();
    void OnColumn(NMHDR* header, LRESULT* result);
    void OnTapRow(NMHDR* header, LRESULT* result);
    void OnDoubleTap(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    const GrabWork& m_work;
    int* m_slot;
    unsigned m_sortState = 0;
    CListCtrl m_list;
};

} // namespace olza::coordgrab
