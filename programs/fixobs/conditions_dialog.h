#pragma once
// The observation conditions (130): a tab control over three pages (131 common, 133 automatic
// observation, 132 face-right observation). OK writes every page's settings; Cancel writes none.

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "platform/mfc/dialog.h"

#include <array>

namespace olza::fixobs {

// Page 131: counts, backsight setting, scale and projection corrections.
class ConditionsCommonPage : public CDialog {
public:
    ConditionsCommonPage();
    BOOL OnInitDialog() override;
    void Save();

protected:
    void OnScale();
    void OnProjection();
    DECLARE_MESSAGE_MAP()

private:
    TEditDbl m_scale, m_elevation;
};

class ConditionsDialog : public TDialog {
public:
    ConditionsDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();

protected:
    void OnTabChange(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int tab);

    formkit::BgTabCtrl m_tab;
    ConditionsCommonPage m_common;
    CDialog m_auto, m_faceRight;
};

} // namespace olza::fixobs
