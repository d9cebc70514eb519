#pragma once
// The check-point registration (134): check points taken from the coordinate list with their
// reference coordinates and target heights, kept on the screen until OK stores them as the
// reference data of the open work record.

#include "common/records/fix_records.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "platform/mfc/list_ctrl.h"

#include <vector>

namespace olza::fixobs {

class RegisterScreen : public TDialog {
public:
    RegisterScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnAddRange();
    void OnAddAll();
    void OnDelete();
    void OnDeleteAll();
    void OnTarget();
    void OnDoubleTap(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    enum class Added { yes, skipped, full };
    Added Add(int number);
    void AddRow(const records::FixPointRecord& r);
    void ShowTarget(int row);
    void ShowAdded();
    void ShowCount();
    void Leave();
    int Find(int number) const;

    // The rows in list order.
    std::vector<records::FixPointRecord> m_rows;
    TEditStr m_part;
    TEditInt m_from, m_to;
    CListCtrl m_list;
};

} // namespace olza::fixobs
