#pragma once
// The check results (149): one row per check point of the chosen data set, and the same table
// written to a Shift-JIS CSV file chosen by the surveyor.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

#include <string>

namespace olza::fixobs {

class ResultsScreen : public TDialog {
public:
    ResultsScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

protected:
    void OnCsv();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void WriteCsv();

    CListCtrl m_list;
    std::u16string m_path;
};

} // namespace olza::fixobs
