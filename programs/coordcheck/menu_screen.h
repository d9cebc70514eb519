#pragma once
// The work menu (129): the work-record name and the five works.

#include "programs/coordcheck/screen_base.h"

#include "libs/formkit/tedit_str.h"

namespace olza::coordcheck {

class MenuScreen : public ModelessScreen {
public:
    MenuScreen();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM, LPARAM) { return 0; }
    void OnEnd();
    void OnWork(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    TEditStr m_name;
};

} // namespace olza::coordcheck
