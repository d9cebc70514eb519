#pragma once
// The first step of the environment wizard (158): world or Japanese geodetic datum.

#include "programs/kinobs/wizard/env_page.h"

namespace olza::kinobs {

class CoordDatumPage : public EnvPage {
public:
    CoordDatumPage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;
};

} // namespace olza::kinobs
