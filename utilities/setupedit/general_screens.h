#pragma once
// The small screens of the general settings: the operation mode (134), the observation status
// (131) and the registered characters (132). Each reads its values as it opens and writes them
// all on OK only.

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_str.h"
#include "platform/mfc/combo_box.h"

#include <array>

namespace olza::setupedit {

class ModeScreen : public TDialog {
public:
    ModeScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class ObsStatusScreen : public TDialog {
public:
    ObsStatusScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnTakeModel();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_weather, m_wind;
    TEditStr m_observer, m_model, m_serial;
};

class TorokuScreen : public TDialog {
public:
    static constexpr int kCount = 24;
    static constexpr int kPerPage = 12;

    TorokuScreen();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnTabChange(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int page);

    formkit::BgTabCtrl m_tab;
    std::array<TEditStr, kCount> m_fields;
    int m_page = 0;
};

} // namespace olza::setupedit
