#pragma once
// The stake point list (132): the stake list read-only; OK or a double tap makes the chosen
// row's point the current stake point.

#include "programs/stakerun/stake_table.h"

#include "libs/formkit/tdialog.h"

namespace olza::stakerun {

class ListDialog : public TDialog {
public:
    // shownNumber: the point shown on the selection screen, selected at the start.
    explicit ListDialog(int shownNumber, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    StakeTable& Table() { return m_table; }

protected:
    void OnColumnClick(NMHDR* notify, LRESULT* result);
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    StakeTable m_table;
    int m_shown;
};

} // namespace olza::stakerun
