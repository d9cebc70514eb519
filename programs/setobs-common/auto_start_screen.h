#pragma once
// The automatic set's start (8011 in 350, 8013 in 351 and 352): semi- or full-automatic, what is left to
// observe, the lock-off switch, and the refusals of a full-automatic start. On OK the caller's semi-automatic
// flag and the lock-off setting take the surveyor's choice.

#include "libs/formkit/tdialog.h"

#include <cstdint>

namespace olza::setobs {

class AutoStartScreen : public TDialog {
public:
    explicit AutoStartScreen(uint8_t* semiAutomatic, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ShowMode(bool full);
    bool Full() const;

    uint8_t* m_semiAutomatic;
};

} // namespace olza::setobs
