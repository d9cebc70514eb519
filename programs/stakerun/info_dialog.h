#pragma once
// Stake point information (142): coordinates and aim values of a stake point picked on the video
// (list mode 1) or of the current stake point (mode 0); 旋回 turns to it, 測設開始 makes it
// current and closes with IDOK. The opener holds the instrument keyboard around the run.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/combo_box.h"

#include <string>

namespace olza::stakerun {

inline constexpr int kInfoCurrentPoint = 0;
inline constexpr int kInfoVideoPicks = 1;

class StakerunObjDialog : public TDialog {
public:
    StakerunObjDialog(double targetHeight, int listMode, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The information text of a list index (the stake-list size stands for the backsight).
    static std::u16string InfoText(int index);

protected:
    void OnSelChange();
    void OnTurn();
    DECLARE_MESSAGE_MAP()

private:
    void ShowInfo();

    double m_targetHeight;
    int m_mode;
    int m_selected = 0;
    CComboBox m_list;
};

} // namespace olza::stakerun
