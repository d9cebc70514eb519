#pragma once
// TgtHeightDialog: the registered point (the number and name the next stored point gets) and
// the target height, with its five-entry history (list mode) or the in-memory height of the
// pages opened from the functions menu (plain mode).

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

class TgtHeightDialog : public TDialog {
public:
    TgtHeightDialog();

    // Set before DoModal: who hears of a new target height, and the two modes.
    void SetOwner(CWnd* owner) { m_owner = owner; }
    void SetModes(int showPoint, int plainMode) {
        m_showPoint = showPoint;
        m_plainMode = plainMode;
    }
    BOOL OnInitDialog() override;
    void OnOK() override;
    // 0 when everything was taken (the dialog then ends), -1 after an input error.
    int Apply();

private:
    CWnd* m_owner = nullptr;
    TEditPno m_number;
    TEditPnm m_name;
    TComboDbl m_list;
    TEditDbl m_plain;
    int m_showPoint = 1;
    int m_plainMode = 0;
};
