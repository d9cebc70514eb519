#pragma once
// The fourth step of the environment wizard (161): the correction-link device and, for VRS, the
// correction provider. The device saved here decides the path of the next two steps.

#include "programs/kinobs/wizard/env_page.h"

#include "platform/mfc/combo_box.h"

namespace olza::kinobs {

class LinkDevicePage : public EnvPage {
public:
    LinkDevicePage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;

private:
    CComboBox m_devices, m_providers;
};

} // namespace olza::kinobs
