#pragma once
// The input panel host: the window that shows the input panel while it is on (sip.h). It is a
// plain strip docked at the bottom of the work area, kSipPanelHeight high, topmost, that never
// takes the activation or the focus away from the window being typed into; it shows the current
// input method's name.
//
// The shell starts it on its GUI thread, next to the taskbar (taskbar.h). Without it the Sip*
// calls keep their state but nothing appears on the screen.

#include "platform/core/types.h"

#define SIP_WINDOW_CLASS u"SipWndClass"

namespace olza {

// Registers the window class, makes the (hidden) panel window on the calling thread and links
// it to the panel's state; shows it at once when the panel is on. Calling it again only makes a
// new window when the old one was destroyed.
void start_input_panel_host();
// Unlinks the host and destroys its window.
void stop_input_panel_host();
// The panel window; nullptr when the host is not running.
HWND input_panel_window();

} // namespace olza
