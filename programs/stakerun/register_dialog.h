#pragma once
// Stake point registration (130): the stake list built from ranges of point numbers or the whole
// coordinate list, rows removed one by one or all, a range radius; OK stores the list as shown.

#include "programs/stakerun/stake_table.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

namespace olza::stakerun {

class RegisterDialog : public TDialog {
public:
    explicit RegisterDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Adds the numbers from..to as the range add does (to below from: from alone); none when
    // from is empty (999999999).
    void AddRange(int from, int to);
    void AddAll();
    StakeTable& Table() { return m_table; }

protected:
    void OnRange();
    void OnRadiusLeft();
    void OnRefresh();
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnColumnClick(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyRange();
    double Radius();
    // Adds one number when it qualifies; false once the table is full (after the box).
    bool TryAdd(int number);
    void AfterAdding(int lastRow);

    StakeTable m_table;
    TEditDbl m_radius;
    TEditInt m_from, m_to;
    records::StakeSetupRecord m_setup;
};

} // namespace olza::stakerun
