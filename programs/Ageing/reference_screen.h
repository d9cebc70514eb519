#pragma once
// The reference direction screen (131): the horizontal circle reading the test lays its
// directions off from, taken with the instrument's record key.

#include "programs/Ageing/program.h"

#include "libs/formkit/tedit_dms.h"

namespace olza::ageing {

class ReferenceScreen : public AgeingScreen {
public:
    ReferenceScreen();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    void OnNext();
    void OnEnd();
    DECLARE_MESSAGE_MAP()

private:
    TEditDms m_direction;
};

} // namespace olza::ageing
