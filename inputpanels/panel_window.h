#pragma once
// The panel window an input method puts into the host's input-panel window: it shows the
// current page of the panel picture, turns taps into keys typed through the host's callback,
// switches pages from the left strip and lets the user drag the panel by its handle.

#include "inputpanels/panel_kind.h"

#include "platform/user/messages.h"

namespace olza::panels {

// WM_USER+100 tells the panel window about its method's state; wParam is one of these.
inline constexpr UINT kPanelNotify = WM_USER + 100;
inline constexpr WPARAM kNotifyCallback = 0; // lParam: the host's IIMCallback
inline constexpr WPARAM kNotifyInfo = 1;     // lParam: the method's IMINFO
inline constexpr WPARAM kNotifySipInfo = 2;  // fill the parent's client area
inline constexpr WPARAM kNotifyCancel = 100; // drag cancelled

// The panel picture's bitmap resource: one 238 x 78 band per page, stacked.
inline constexpr int kPictureResource = 201;

LRESULT CALLBACK panel_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// The library's module, for its window class and resources.
HINSTANCE panel_instance();

} // namespace olza::panels
