#pragma once
// Coordinate registration (141), opened modally from the measuring screen's 座標 menu: the point
// last measured there stored under a new number and name. Until the measuring screen has a
// measured point there is nothing to store: the coordinates stay empty and 登録 is off.

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tdialog.h"

namespace olza::stake {

// A measured point: flags bit 0 X and Y, bit 1 Z (0: none measured yet).
struct StakeMeasuredPoint {
    double x = 0, y = 0, z = 0;
    int flags = 0;
};

// The screen's template and fields: the coordinate stakeout's (141) or the alignment stakeout's
// (144, X and Y always shown with three decimals).
struct StakeCoordRegForm {
    int dialog, no, name, x, y, z, zLabel;
    bool threeDecimals;
};
extern const StakeCoordRegForm kStakeCoordReg141, kStakeCoordReg144;

class StakeCoordRegDialog : public TDialog {
public:
    StakeCoordRegDialog(const StakeMeasuredPoint& measured, CWnd* parent,
                        const StakeCoordRegForm& form = kStakeCoordReg141);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    StakeCoordRegForm m_form;
    StakeMeasuredPoint m_point;
    TEditPno m_no;
    TEditPnm m_name;
};

} // namespace olza::stake
