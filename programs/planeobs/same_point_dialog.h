#pragma once
// The same-point list (140): a measured direction fits several observed points; the surveyor
// picks the one observed.

#include "programs/planeobs/obs_math.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::planeobs {

class SamePointDialog : public TDialog {
public:
    SamePointDialog(const std::vector<Candidate>& candidates, int* selected);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnDoubleTap(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    const std::vector<Candidate>& m_candidates;
    int* m_selected;
    CListCtrl m_list;
};

} // namespace olza::planeobs
