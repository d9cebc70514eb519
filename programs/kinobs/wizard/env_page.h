#pragma once
// EnvPage: a step of the rover environment wizard. Its caption, the list of the seven steps with
// its own selected, 設定中止, <前へ and 次へ>; a step saves its values on 次へ and only then moves on.

#include "programs/kinobs/page.h"

#include "programs/gnss-common/step_list.h"

namespace olza::kinobs {

class EnvPage : public RoverPage {
public:
    EnvPage(UINT resource, int slot) : RoverPage(resource, slot) {}
    BOOL OnInitDialog() override;

protected:
    // Checks and stores the page's values; false (its message shown) keeps the page.
    virtual bool Save() = 0;
    // The last step ends the wizard instead of moving on.
    virtual int NextCode() const { return kNavNext; }
    void OnBack() { Nav(kNavBack); }
    void OnNextButton();
    DECLARE_MESSAGE_MAP()

private:
    gnsscommon::StepList m_steps;
};

// The caption of every step: "VRS移動局の環境設定" or "RTK移動局の環境設定".
const char16_t* EnvCaption();

} // namespace olza::kinobs
