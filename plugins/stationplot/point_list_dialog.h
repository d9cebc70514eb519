#pragma once
// Dialog 605: every map point in a list, modal; the row chosen last is selected again.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

#include <cstdint>
#include <string>

namespace olza::stationplot {

class PointListDialog : public TDialog {
public:
    explicit PointListDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnCellText(NMHDR* notify, LRESULT* result);
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_list;
    std::u16string m_cell; // the text handed out last
};

} // namespace olza::stationplot
