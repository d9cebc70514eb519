#pragma once
// The observation method (131): link, loop or open, with the start and arrival BM. 次へ> and
// 測点登録 store the header first; a refused field or write keeps the screen.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

namespace olza::profobs {

class MethodScreen : public TDialog {
public:
    MethodScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnMethod();
    void OnNext();
    void OnStations();
    void OnEnd();
    DECLARE_MESSAGE_MAP()

private:
    int Method();
    bool Save();

    TEditStr m_startName, m_arrivalName;
    TEditDbl m_startHeight, m_arrivalHeight;
};

} // namespace olza::profobs
