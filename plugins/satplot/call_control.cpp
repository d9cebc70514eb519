/*
 * Starts or ends a call for a screen. The caster path finishes inside Call, while the dial path
 * leaves the screen and host disabled until Notified sees a closing code.
 */
#include "plugins/satplot/call_control.h"

#include "plugins/satplot/gnss_calls.h"
#include "plugins/satplot/plugin_state.h"

#include "platform/mfc/wnd.h"

namespace olza::satplot {

void CallControl::Call(CWnd* screen, int radio, bool connect) {
    if (radio == 3) {
        if (Gnss().ntripConnect(screen->GetSafeHwnd(), connect ? 1 : 0) == 0)
            plugin().callUp = connect ? 1 : 0;
        return;
    }
    if ((connect ? Gnss().dialup() : Gnss().dialcut()) != 0)
        return;
    m_waiting = true;
    screen->EnableWindow(FALSE);
    EnableHost(false);
}

void CallControl::Notified(CWnd* screen, WPARAM code) {
    // Code 1 counts only while waiting, so a link lost outside a call does not enable the host
    // here.
    if ((code >= 101 && code <= 104) || (code == 1 && m_waiting)) {
        m_waiting = false;
        EnableHost(true);
        screen->EnableWindow(TRUE);
    }
}

} // namespace olza::satplot
