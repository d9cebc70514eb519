#pragma once
// The two small limit dialogs: 132 ("較差制限設定") edits the plane and height limits of the
// differences (0 to 999 mm), 145 ("間接基線較差点検") the horizontal and vertical limits of the
// indirect-baseline check (1 to 9999 mm). OK stores each edit's value into its limit; an empty
// edit, or a value outside the range, keeps the old one.

#include "libs/formkit/tdialog.h"

namespace olza::kinobs {

class LimitsDialog : public TDialog {
public:
    // Dialog 132 on the two limits.
    static LimitsDialog Differences(int* xy, int* z, CWnd* parent = nullptr);
    // Dialog 145 on the given limits (the program state's baseline limits).
    static LimitsDialog Baselines(int* ne, int* u, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnSpin(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    struct Form {
        UINT dialog;
        int edits[2], spins[2];
        int low, high;         // what may be typed and stored
        int digits;            // at most this many
        int spinLow, spinHigh; // the spin's own range
        int stepHigh;          // a step clamps to 0..stepHigh
    };
    LimitsDialog(const Form& form, int* a, int* b, CWnd* parent);

    Form m_form;
    int* m_values[2];
};

} // namespace olza::kinobs
