#include "libs/gnsslink/face/input_edit.h"

#include "platform/core/constants.h"
#include "platform/device/sip.h"
#include "platform/user/user.h"

namespace olza::gnss {

int ToggleInputPanel() {
    SIPINFO info{};
    info.cbSize = sizeof info;
    SipGetInfo(&info);
    if (info.fdwFlags & SIPF_LOCKED)
        return -1;
    SipShowIM((info.fdwFlags & SIPF_ON) ? SIPF_OFF : SIPF_ON);
    return 0;
}

LRESULT GnssInputEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        // The field is left as by Tab; what runs while it loses the focus sees the flag.
        m_enter = true;
        ::SendMessage(::GetParent(GetSafeHwnd()), WM_NEXTDLGCTL, 0, 0);
        m_enter = false;
        return 0;
    }
    if (message == WM_CHAR && wParam == VK_RETURN)
        return 0;
    if (message == WM_LBUTTONDBLCLK) {
        ToggleInputPanel();
        return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

} // namespace olza::gnss
