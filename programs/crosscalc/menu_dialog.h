#pragma once
// The main menu (129): the work record's name and the choice of method. Each method button
// saves the work record and ends with the method's screen code; "検索" opens the search and,
// when it picks an entry, saves and ends with 100; "終了" ends the program.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_str.h"

namespace olza::crosscalc {

class CalcMenuDialog : public TDialog {
public:
    CalcMenuDialog();
    BOOL OnInitDialog() override;
    // Enter and the cancel action leave the menu open.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnMethod(UINT id);
    void OnEnd();
    void OnSearch();
    DECLARE_MESSAGE_MAP()

private:
    // Stores the typed name in the work record, creating it first when there is none; false
    // after the write-error box.
    bool Save();

    TEditStr m_name;
};

} // namespace olza::crosscalc
