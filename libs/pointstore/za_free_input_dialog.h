#pragma once
// "座標入力" without a given point (JZaZhyInput): number, name, X, Y and, with "Ｚ値入力" ticked, Z.
// "確定" stores the point and proposes the next one; the screen stays open until it is closed.
// In name input (the shared setting "InpHoho" 1) the number follows the name.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

namespace olza::pointstore {

class ZaZhyInputDialog : public TDialog {
public:
    ZaZhyInputDialog();

    BOOL OnInitDialog() override;

protected:
    void OnZInputClicked();
    void OnNumberKillFocus();
    void OnNameKillFocus();
    void OnCommit();

    DECLARE_MESSAGE_MAP()

private:
    bool z_ticked() const;
    void show_z(bool show);
    // X, Y and Z of a record (empty where it has none).
    void show_coordinates(int record);
    void clear_coordinates();
    // Moves on to the next point after a commit.
    void propose_next(int number);

    bool m_name_input = false;
    TEditInt m_number;
    TEditStr m_name;
    TEditDbl m_x;
    TEditDbl m_y;
    TEditDbl m_z;
};

} // namespace olza::pointstore
