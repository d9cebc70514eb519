#pragma once
// Focus, activation, enabling and capture.
//
// SetFocus(new): the focus changes first (GetFocus answers `new` from then on), the old window
// gets WM_KILLFOCUS(new), and then, unless a handler of WM_KILLFOCUS moved the focus elsewhere
// meanwhile (a message box opened from EN_KILLFOCUS, say), `new` gets WM_SETFOCUS(old). Every
// window sees WM_SETFOCUS and WM_KILLFOCUS strictly in turn: one that never got WM_SETFOCUS gets
// no WM_KILLFOCUS. Focusing a window in an inactive top-level window activates that first,
// except in one that takes no activation (WS_EX_NOACTIVATE): while another window is active,
// SetFocus there changes nothing and returns NULL, so a tap on its buttons leaves the keys with
// the active window. Disabled windows (or windows under a disabled ancestor) cannot take the focus.
//
// Activation (top-level windows only): the new window is raised (WM_WINDOWPOSCHANGING,
// WM_WINDOWPOSCHANGED if its place changes), the old one gets WM_NCACTIVATE(FALSE) and
// WM_ACTIVATE(WA_INACTIVE, new), the new one WM_NCACTIVATE(TRUE) and WM_ACTIVATE(WA_ACTIVE or
// WA_CLICKACTIVE, old); DefWindowProc's WM_ACTIVATE then gives the new window the focus. If the
// focus is still inside the old window afterwards, it is removed (WM_KILLFOCUS(NULL)).
//
// EnableWindow: disabling removes the focus from inside the window (WM_KILLFOCUS) and releases
// capture held inside it, then sends WM_ENABLE(FALSE); enabling sends WM_ENABLE(TRUE).
// Disabled windows get no stylus or key input.
//
// The answers of GetFocus, GetActiveWindow and GetCapture are NULL on threads that do not own
// the window concerned.

#include "platform/user/messages.h"

HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Returns the previously active window; NULL (and no change) for a disabled window or a child.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// On this single-screen device the foreground window is the active window.
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

// Returns whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// The previous capture window gets WM_CAPTURECHANGED(0, new).
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
