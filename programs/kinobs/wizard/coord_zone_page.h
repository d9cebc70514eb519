#pragma once
// The second step of the environment wizard (159): the plane coordinate zone, 1 to 19.

#include "programs/kinobs/wizard/env_page.h"

#include "programs/gnss-common/formats.h"

#include "platform/mfc/combo_box.h"

namespace olza::kinobs {

// The zone's entry: full-width digits, one to nine led by an ideographic space ("　９系").
using gnsscommon::ZoneText;

class CoordZonePage : public EnvPage {
public:
    CoordZonePage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;

private:
    CComboBox m_zones;
};

} // namespace olza::kinobs
