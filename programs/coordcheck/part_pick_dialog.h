#pragma once
// The work-record picker (132): the work records of the own program and of the radial
// coordinate collection, without the current one.

#include "programs/coordcheck/screen_base.h"

#include "platform/mfc/list_ctrl.h"

namespace olza::coordcheck {

class PartPickDialog : public CheckScreen {
public:
    explicit PartPickDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    int chosen() const { return m_chosen; }
    CListCtrl& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_list;
    int m_chosen = 0;
};

} // namespace olza::coordcheck
