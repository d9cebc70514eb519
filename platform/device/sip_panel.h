#pragma once
// The input panel host: the window that shows the input panel while it is on (sip.h), and the
// current input method loaded into it (sip_com.h).
//
// The window is a topmost popup that never takes the activation or the focus away from the
// window being typed into. The host loads the current method as soon as there is one (shown or
// not) with CoCreateInstance, which finds its library through "InProcServer32", and calls
// Select with the window, GetInfo, ReceiveSipInfo and RegisterCallback; the method makes its
// own window inside. The panel is as large as the method's rcSipRect (the full width of the
// work area and kSipPanelHeight when it names no size), docked at the bottom of the work area
// and centred. Showing and Hiding go with the window's showing and hiding; when another method
// becomes current, or none is left, the host calls Hiding (when shown) and Deselect and lets the
// method go. A method that cannot be loaded (no server, no such class, Select or GetInfo failing)
// is passed over for the first listed one that loads, which becomes current; when none loads
// the panel cannot be shown. What methods type goes to the focus window (sip_callback.h).
// Libraries of methods stay loaded once loaded, as every in-process server does here.
//
// The shell starts it on its GUI thread, next to the taskbar (taskbar.h); the host does its work
// on that thread, whichever thread changed the panel's state. COM is initialised there as
// needed. Without it the Sip* calls keep their state but nothing appears on the screen.

#include "platform/core/types.h"

#define SIP_WINDOW_CLASS u"SipWndClass"

namespace olza {

// Registers the window class, makes the (hidden) panel window on the calling thread and links
// it to the panel's state; loads the current method and shows the panel at once when it is on.
// Calling it again only makes a new window when the old one was destroyed.
void start_input_panel_host();
// Unlinks the host, lets its method go and destroys its window.
void stop_input_panel_host();
// The panel window; nullptr when the host is not running.
HWND input_panel_window();

} // namespace olza
