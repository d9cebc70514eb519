#pragma once
// Stake by number (130), modal over the selection: a point that is not on the route, with its
// angle and distance from the set-up. Ends with 1 when its stakeout is to start.

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"

namespace olza::align {

class NumberScreen : public TDialog {
public:
    explicit NumberScreen(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override {}

protected:
    void OnPointLeft();
    void OnPointXY();
    void OnStart();
    DECLARE_MESSAGE_MAP()

private:
    void ShowTarget();

    TEditPno m_no;
    TEditPnm m_name;
};

} // namespace olza::align
