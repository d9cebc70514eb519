#pragma once
// The date-time range screen: ten fields for the start and the end of the safety-log records
// to use. OK with an empty field puts the focus there and stays; so does OK with an end before the
// start, after a box that says so.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

#include <array>

namespace olza::restorer {

class RecoveryRangeDialog : public TDialog {
public:
    explicit RecoveryRangeDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::array<TEditInt, 10> m_fields;
};

} // namespace olza::restorer
