#pragma once
// The control functions that the fake instrument library exports besides the instrument
// functions, shared by the fake and fake_instrument.h. Tests reach them through
// GetProcAddress on the module the proxy loaded.

#include "platform/core/types.h"

#define FAKEINST_API extern "C" __attribute__((visibility("default")))

// One TSLINKSetInpDialog call, in the order received.
struct FakeInpDialogCall {
    HWND wnd;
    int on;
};

// Clears every count and record and the window TSLINKHwnd answers (not the TSLINKInit target).
FAKEINST_API void fakeinst_reset(void);
// Holds now in effect: 0 adds one, any other value releases one (never below 0).
FAKEINST_API int fakeinst_command_holds(void);
FAKEINST_API int fakeinst_keybd_holds(void);
FAKEINST_API int fakeinst_process_holds(void);
// The most holds that were in effect at once since the last reset.
FAKEINST_API int fakeinst_command_holds_peak(void);
FAKEINST_API int fakeinst_keybd_holds_peak(void);
FAKEINST_API int fakeinst_process_holds_peak(void);
// Releases that came while no hold was in effect (an unbalanced caller).
FAKEINST_API int fakeinst_unbalanced_releases(void);
// How many times the named instrument function ("TSLINKCommandEnable", ...) was called.
FAKEINST_API int fakeinst_call_count(const char* name);
// TSLINKSetInpDialog calls: how many, and the i-th (false when out of range).
FAKEINST_API int fakeinst_inp_dialog_calls(void);
FAKEINST_API BOOL fakeinst_inp_dialog_call(int i, FakeInpDialogCall* out);
// Whether wnd is registered now (registered with 1 and not removed with 0 since).
FAKEINST_API BOOL fakeinst_inp_dialog_registered(HWND wnd);
// The window TSLINKHwnd answers (null after a reset).
FAKEINST_API void fakeinst_set_hwnd(HWND wnd);
// The target TSLINKInit received.
FAKEINST_API HWND fakeinst_init_target(void);
