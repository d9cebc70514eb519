#pragma once
// The data selection (145): the stored data sets eligible in the program's mode; OK (or a double
// tap on a row) goes on with the chosen one, Cancel returns to the work menu.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::fixobs {

class SelectScreen : public TDialog {
public:
    SelectScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Observe(int dataMode);

    CListCtrl m_list;
};

} // namespace olza::fixobs
