#pragma once
// The name of the work record to save (558): "新規登録" for a new work record, "上書き登録"
// when the current one is written again; OK stores the name in the program state.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_str.h"

#include <string>

namespace olza::tableobs {

class PartNameDialog : public TDialog {
public:
    PartNameDialog(bool fresh, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    bool m_fresh;
    TEditStr m_name;
};

} // namespace olza::tableobs
