#pragma once
// The base list (139, "基準局一覧"): every registered base station of the program in a table;
// OK or a double tap on a row makes it the current base.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::refstation {

class BaseListDialog : public TDialog {
public:
    explicit BaseListDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_list;
};

} // namespace olza::refstation
