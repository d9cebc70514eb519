#pragma once
// "座標入力": points keyed in one after the other, by number or (with InpHoho 1) by name, the
// next number and name prepared after each stored point.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

namespace olza::filexfer {

class ZhyInputDialog : public TDialog {
public:
    ZhyInputDialog();
    BOOL OnInitDialog() override;
    // Enter only moves between the fields; "確定" stores.
    void OnOK() override {}

protected:
    void OnZFlag();
    void OnNumberLeft();
    void OnNameLeft();
    void OnStore();
    DECLARE_MESSAGE_MAP()

private:
    void ShowZ(bool on);
    // Name and coordinates of a record; a missing XY or Z empties those fields.
    void ShowPoint(int record);
    void EmptyCoordinates();

    TEditInt m_no;
    TEditStr m_name;
    TEditDbl m_x;
    TEditDbl m_y;
    TEditDbl m_z;
    bool m_byName = false;
};

} // namespace olza::filexfer
