#include "utilities/setupedit/enter_selector.h"

#include "platform/core/constants.h"

namespace olza::setupedit {

BOOL EnterSelector::PreTranslateMessage(MSG* pMsg) {
    // Enter in an open list only chooses the entry; the focus stays.
    m_enter = pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !GetDroppedState();
    return CComboBox::PreTranslateMessage(pMsg);
}

} // namespace olza::setupedit
