#pragma once
// The menu (129): the work-record name and the choice between the station's XYZ from known
// points and its Z alone from a point of known elevation.

#include "programs/stationcalc/screen_base.h"

#include "libs/formkit/tedit_str.h"

namespace olza::stationcalc {

class MenuScreen : public ModelessScreen {
public:
    MenuScreen();
    BOOL OnInitDialog() override;

protected:
    void OnXYZ();
    void OnZ();
    void OnEnd();
    DECLARE_MESSAGE_MAP()

private:
    // Makes or renames the work record; false (reported) when the store refused.
    bool SaveWork();

    TEditStr m_name;
};

} // namespace olza::stationcalc
