#include "programs/setobs-common/auto_progress_screen.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_screen.h"
#include "programs/setobs-common/setobs_resource.h"

#include "platform/core/constants.h"
#include "platform/user/commctrl/progress.h"

namespace olza::setobs {

namespace {

// The controls of 350's template and of 351/352's; the banner is 1000 in both.
struct ProgressIds {
    int counter, target, state, bar;
};
const ProgressIds& Ids() {
    static constexpr ProgressIds ctrl{IDC_AP_COUNTER, IDC_AP_TARGET, IDC_AP_STATE, IDC_AP_PROGRESS};
    static constexpr ProgressIds spur{IDC_SAP_COUNTER, IDC_SAP_TARGET, IDC_SAP_STATE, IDC_SAP_PROGRESS};
    return Ctx().control() ? ctrl : spur;
}

} // namespace

AutoProgressScreen::AutoProgressScreen()
    : TDialog(Ctx().control() ? IDD_AUTO_PROGRESS : IDD_SPUR_AUTO_PROGRESS) {
    m_banner.m_state = formkit::ColorIndicator::kRed;
}

BOOL AutoProgressScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    m_banner.SubclassDlgItem(IDC_AP_BANNER, this);
    m_banner.m_state = formkit::ColorIndicator::kBlue;
    return TRUE;
}

void AutoProgressScreen::Place() {
    // Over the observation screen, its bottom just above the screen's row of buttons.
    CWnd* owner = GetParent();
    if (owner == nullptr)
        return;
    RECT area{}, buttons{}, self{};
    owner->GetWindowRect(&area);
    if (CWnd* row = owner->GetDlgItem(IDC_BUTTON0))
        row->GetWindowRect(&buttons);
    else
        buttons.top = area.bottom;
    GetWindowRect(&self);
    const int height = self.bottom - self.top;
    SetWindowPos(nullptr, area.left + 2, buttons.top - height - 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AutoProgressScreen::Reset(int total) {
    Place();
    m_driver.Reset(total);
    SendDlgItemMessage(Ids().bar, PBM_SETRANGE32, 0, total);
    ShowProgress();
}

int AutoProgressScreen::Next() {
    const int result = m_driver.Next();
    ShowProgress();
    return result;
}

void AutoProgressScreen::ShowProgress() {
    const AutoProgress& p = m_driver.progress();
    const ProgressIds& ids = Ids();
    SetDlgItemText(ids.counter, p.counter.c_str());
    SetDlgItemText(ids.target, p.target.c_str());
    SetDlgItemText(ids.state, p.state.c_str());
    SendDlgItemMessage(ids.bar, PBM_SETPOS, static_cast<WPARAM>(p.count), 0);
    if (!p.visible)
        ShowWindow(SW_HIDE);
}

void AutoProgressScreen::OnCancel() {
    ShowWindow(SW_HIDE);
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_AUTOSTEP, Ctx().control() ? 4 : 3, 0);
}

} // namespace olza::setobs
