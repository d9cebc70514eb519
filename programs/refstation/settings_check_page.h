#pragma once
// The settings confirmation page (141), first of the set-up wizard: the environment settings the
// base is set up with, one row each, and "設定変更" to change them. An RTK base goes on only
// while a receiver is connected.

#include "programs/refstation/page.h"

#include "platform/mfc/list_ctrl.h"

#include <string>
#include <utility>
#include <vector>

namespace olza::refstation {

// The rows the page shows: item and setting, from the settings snapshot and, for an RTK base,
// the base station's radio settings.
std::vector<std::pair<std::u16string, std::u16string>> SettingsRows(bool rtk);

class SettingsCheckPage : public BasePage {
public:
    SettingsCheckPage();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnGnss(WPARAM code, LPARAM datum) override;
    void OnChange();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    void EnableNext();
    CListCtrl m_list;
};

} // namespace olza::refstation
