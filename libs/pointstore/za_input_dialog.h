#pragma once
// "座標入力" for one given point (JZaInput): X and Y, and Z when asked for. OK stores them in the
// point's record, appending the point first when the list does not hold its number yet.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

#include <string>

namespace olza::pointstore {

class ZaInputDialog : public TDialog {
public:
    // with_z: the Z field is shown and required.
    ZaInputDialog(int number, std::u16string name, bool with_z);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnYKillFocus();
    void OnZKillFocus();

    DECLARE_MESSAGE_MAP()

private:
    int m_number;
    std::u16string m_name;
    bool m_with_z;
    TEditDbl m_x;
    TEditDbl m_y;
    TEditDbl m_z;
};

} // namespace olza::pointstore
