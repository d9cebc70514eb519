#pragma once
// GnssInputEdit: the edit field of the GNSS window's dialogs. Enter moves on to the next field
// like Tab, with the Enter flag set while the field is left; a double tap shows or hides the
// soft input panel.

#include "platform/mfc/edit.h"

namespace olza::gnss {

class GnssInputEdit : public CEdit {
public:
    bool EnterFlag() const { return m_enter; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool m_enter = false;
};

// Turns the soft input panel on when off and off when on; -1 and no change while it is locked.
int ToggleInputPanel();

} // namespace olza::gnss
