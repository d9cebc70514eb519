#pragma once
// The base-point page (135): choose the registered base station of the observation, see its
// coordinates, antenna and receiver, check it against the geoid setting, the satellites and the
// distance from here, and open or continue the observation session.

#include "programs/kinobs/page.h"

#include "libs/formkit/bg_tab_ctrl.h"
#include "platform/mfc/combo_box.h"

namespace olza::kinobs {

class BasePointPage : public RoverPage {
public:
    BasePointPage();
    BOOL OnInitDialog() override;

protected:
    void OnBaseChanged();
    void OnMethodChanged();
    void OnTabChanged(NMHDR*, LRESULT* result);
    void OnBack() { Nav(kNavBack); }
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    void ShowMethod();
    void ShowTab(int tab);
    void ShowSelected();
    // false when the user chose to stay.
    bool Ask(const std::u16string& text);

    CComboBox m_list, m_method;
    formkit::BgTabCtrl m_tab; // on the screen's green, the tab shown highlighted
    int m_shownTab = 0;
    std::vector<int> m_entries; // base list index of each list row
};

} // namespace olza::kinobs
