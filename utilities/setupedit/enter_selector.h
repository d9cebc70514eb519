#pragma once
// A drop-down list that remembers whether Enter was the last key it took (with its list closed),
// so that a screen can tell a focus left by Enter from one left by a tap.

#include "platform/mfc/combo_box.h"

namespace olza::setupedit {

class EnterSelector : public CComboBox {
public:
    bool EnterFocus() const { return m_enter; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    bool m_enter = false;
};

} // namespace olza::setupedit
