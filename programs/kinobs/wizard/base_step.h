#pragma once
// The wizard's base step (154): choose the registered base station, see where it is (and for
// RTK its receiver, antenna and details), then the checks before observing on it (geoid setting,
// satellites, distance from here) and the start or take-over of the observation run.

#include "programs/kinobs/wizard/wiz_page.h"

#include "platform/mfc/combo_box.h"
#include "platform/mfc/gdi_objects.h"

#include <string>
#include <vector>

namespace olza::kinobs {

// A row of the base list: the point number right-aligned in five places and the name in 16.
std::u16string BaseRowText(int32_t number, const std::u16string& name);

class WizBaseDialog : public WizPage {
public:
    WizBaseDialog();
    BOOL OnInitDialog() override;

protected:
    void OnBaseChanged() { ShowSelected(); }
    void OnDisplaySwitch();
    void OnDetail();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSelected();
    int SelectedEntry() const; // -1 without a selection
    bool Ask(const std::u16string& text);

    CComboBox m_list;
    CFont m_bold;
    std::vector<int> m_entries; // base list index of each row
    std::u16string m_detail;
};

} // namespace olza::kinobs
