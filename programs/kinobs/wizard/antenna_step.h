#pragma once
// The wizard's antenna step (153): the rover antenna's type, serial number and height with their
// histories, stored as the menu's antenna page stores them.

#include "programs/kinobs/wizard/wiz_page.h"

#include "programs/gnss-common/antenna_fields.h"

namespace olza::kinobs {

class WizAntennaDialog : public WizPage {
public:
    WizAntennaDialog();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnGnss(WPARAM code) override;
    void OnSerialDrop() { m_fields.OnSerialDrop(); }
    void OnHeightDrop() { m_fields.OnHeightDrop(); }
    void OnSerialChosen() { m_fields.OnSerialChosen(); }
    void OnHeightChosen() { m_fields.OnHeightChosen(); }
    void OnGuide() { m_fields.Guide(); }
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    gnsscommon::AntennaFields m_fields;
};

} // namespace olza::kinobs
