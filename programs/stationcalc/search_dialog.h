#pragma once
// The search screen (132): the stored observations, to jump to one or to start a new one.
// Returns 1 with the chosen (or new) index in *index, 2 when cancelled.

#include "programs/stationcalc/screen_base.h"
#include "programs/stationcalc/station_work.h"

#include "platform/mfc/list_ctrl.h"

namespace olza::stationcalc {

class KnownPointSearchDialog : public StationScreen {
public:
    KnownPointSearchDialog(CWnd* parent, const StationWork& work, int* index);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { EndDialog(2); }

protected:
    void OnNew();
    void OnRowChanged(NMHDR*, LRESULT* result);
    void OnDoubleTap(NMHDR*, LRESULT* result);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowCount();

    const StationWork& m_work;
    int* m_index;
    CListCtrl m_list;
};

} // namespace olza::stationcalc
