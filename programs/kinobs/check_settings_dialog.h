#pragma once
// Check-function settings (131): the differences display with its limits, the distance warning
// with its limit distance, the initialisation message and the initialisation check. OK puts
// them into the program state and writes the nine check settings; Cancel discards everything,
// the limits changed in dialog 132 too.

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/settings.h"

#include "libs/formkit/tdialog.h"

namespace olza::kinobs {

class CheckSettingsDialog : public TDialog {
public:
    explicit CheckSettingsDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnDiffBox() { OnBox(IDC_CHK_DIFF); }
    void OnDistanceBox() { OnBox(IDC_CHK_DISTANCE); }
    void OnInitMsgBox() { OnBox(IDC_CHK_INIT_MSG); }
    void OnInitCheckBox() { OnBox(IDC_CHK_INIT_CHECK); }
    void OnLimits();
    void OnBeepTest();
    void OnSpin(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void OnBox(int box);
    void Explain(int box);
    void Enable();
    bool Ticked(int id) const;

    int m_xy = 0, m_z = 0; // the dialog's copies of the difference limits
};

} // namespace olza::kinobs
