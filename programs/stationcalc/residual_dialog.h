#pragma once
// The residual screen (134): the angle residual of every known point, and its horizontal and
// vertical residuals where it was measured with a distance and entered with its Z.

#include "programs/stationcalc/resection.h"
#include "programs/stationcalc/screen_base.h"

#include "platform/mfc/list_ctrl.h"

namespace olza::stationcalc {

class ResidualDialog : public StationScreen {
public:
    ResidualDialog(CWnd* parent, const StationWork& work, const Resection& result);
    BOOL OnInitDialog() override;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    const StationWork& m_work;
    const Resection& m_result;
    CListCtrl m_list;
};

} // namespace olza::stationcalc
