#pragma once
// The wizard's settings check (152): a summary of the datum, zone, geoid, correction link and
// registration conditions, 設定変更 to the environment wizard, and 次へ (while the receiver is
// connected) opening the work record and the antenna step.

#include "programs/kinobs/wizard/wiz_page.h"

#include "platform/mfc/list_ctrl.h"

#include <string>
#include <utility>
#include <vector>

namespace olza::kinobs {

// The summary's rows (item, setting) from the settings as they are now; every index into a
// fixed list is clamped to the list.
std::vector<std::pair<std::u16string, std::u16string>> SettingsSummary();

class WizSettingsDialog : public WizPage {
public:
    WizSettingsDialog();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnGnss(WPARAM code) override;
    void OnChange() { Nav(kNavAlt); }
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    void EnableNext();
    CListCtrl m_summary;
};

} // namespace olza::kinobs
