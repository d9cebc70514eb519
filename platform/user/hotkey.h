#pragma once
// Hot keys: a key with exact modifiers that goes to one window as WM_HOTKEY, whichever window
// has the focus. WM_HOTKEY is posted to the registering window (or, for hwnd NULL, to the
// registering thread) with wParam = id and lParam = MAKELPARAM(modifiers, vk); the key press
// itself is not delivered. With MOD_KEYUP the release also posts WM_HOTKEY (MOD_KEYUP set in
// the low word of lParam) and is not delivered either; without it the release goes to the focus
// window as usual. Keys injected with keybd_event go through the same check.

#include "platform/core/types.h"

#define MOD_ALT 0x0001u
#define MOD_CONTROL 0x0002u
#define MOD_SHIFT 0x0004u
#define MOD_WIN 0x0008u
#define MOD_KEYUP 0x1000u

// A key and modifiers belong to whoever registered them first: registering them again fails
// with ERROR_HOTKEY_ALREADY_REGISTERED until they are unregistered. The window must belong to
// the calling thread; its hot keys go when it is destroyed.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
// FALSE with ERROR_HOTKEY_NOT_REGISTERED when the window has no hot key with that id.
BOOL UnregisterHotKey(HWND hwnd, int id);
