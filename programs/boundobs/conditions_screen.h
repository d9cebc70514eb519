#pragma once
// The conditions screen (129): the work-record name and the conditions on three tab pages
// (observation, accuracy, tape), their defaults, the level and hilly presets, Enter moving on
// to the next page, and their acceptance into the work record. What follows acceptance and the
// end are the caller's (the program's screen switch).

#include "programs/boundobs/bound_screen.h"
#include "programs/boundobs/bound_work.h"

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

#include <functional>

namespace olza::boundobs {

class BoundConditionsDialog : public BoundScreen {
public:
    BoundConditionsDialog(BoundWork& work, std::function<void()> accepted, std::function<void()> ended);
    BOOL OnInitDialog() override;

    void ShowPage(int page);

protected:
    void OnTabChange(NMHDR*, LRESULT* result);
    void OnScaleLeft();
    void OnFixedLeft();
    void OnFlat() { Preset(2000); }
    void OnHilly() { Preset(1000); }
    void OnDefaults();
    void OnAccept();
    void OnEnd() { m_ended(); }
    DECLARE_MESSAGE_MAP()

private:
    void Preset(int divisor);
    void Fill(const BoundConditions& c);

    BoundWork& m_work;
    std::function<void()> m_accepted, m_ended;
    formkit::BgTabCtrl m_tab;
    int m_highlighted = -1;
    TEditStr m_name;
    TEditDbl m_meanElevation, m_scale, m_expansion, m_correction;
    TEditInt m_divisor, m_fixed, m_temperature;
};

} // namespace olza::boundobs
