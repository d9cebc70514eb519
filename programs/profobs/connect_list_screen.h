#pragma once
// The connection check (138): the stored line-connection results in a list beside the profile
// figure (ground height over added distance); a picked point selects its row.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::profobs {

class ConnectListDialog : public TDialog {
public:
    ConnectListDialog();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_list;
};

} // namespace olza::profobs
