#pragma once
// 結線確認 (screen 131): the stored connection points listed beside their figure; a picked point
// selects its row.

#include "programs/xsecobs/section_figure.h"

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

#include <vector>

namespace olza::xsecobs {

class ConnectListScreen : public TDialog {
public:
    explicit ConnectListScreen(std::vector<records::XsecConnPoint> stored, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<records::XsecConnPoint> m_stored;
    CListCtrl m_list;
    PickTable m_picks;
};

} // namespace olza::xsecobs
