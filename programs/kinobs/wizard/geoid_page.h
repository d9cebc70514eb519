#pragma once
// The third step of the environment wizard (160): geoid correction on or off; on only when the
// current datum's geoid file is there.

#include "programs/kinobs/wizard/env_page.h"

namespace olza::kinobs {

class GeoidPage : public EnvPage {
public:
    GeoidPage();
    BOOL OnInitDialog() override;

protected:
    bool Save() override;
};

} // namespace olza::kinobs
