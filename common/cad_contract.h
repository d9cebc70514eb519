#pragma once
// What a map plug-in exports for the plane-table program, looked up by these exact names, and the
// requests it posts back. The host loads the library from the "CadCmd" folder beside the main
// program, calls JCadMain once (host window, command id, command name valid during the call only,
// sub-command, slot) and keeps the library until it is closed. JCadEvent, JCadEnable and
// JCadClose are looked up at every use, JCadMessage once at load; all but JCadMain are optional.
//
// Requests are posted (never sent) to the host window as WM_COMMAND, the id in the low word of
// wParam: kCadClose with lParam slot << 16 closes the plug-in; kCadEvent with lParam
// (slot << 16) | n has the host call that slot's JCadEvent(n) later; kCadEvent with lParam
// kCadButtonState + k sets a button of the host (0 TS off, 1 TS on, 2 GPS off, 3 GPS on).

#include "platform/core/types.h"

using JCadMainFn = int (*)(HWND host, int command, const WCHAR* name, int subCommand, int slot);
using JCadEventFn = int (*)(int code);
using JCadEnableFn = int (*)(BOOL on);
using JCadCloseFn = int (*)(void);
using JCadMessageFn = int (*)(int code, int data);

inline constexpr int kCadClose = 6000;        // WM_COMMAND from a plug-in: close my slot
inline constexpr int kCadEvent = 6001;        // WM_COMMAND from a plug-in: a deferred event or a button state
inline constexpr int kCadPick = 6003;         // map element picks
inline constexpr int kCadPickXY = 6004;       // map coordinate picks
inline constexpr int kCadEventReshow = 6002;  // JCadEvent: show your windows again
inline constexpr int kCadEventTsButton = 5;   // JCadEvent: the TS button was pressed
inline constexpr int kCadEventGpsButton = 15; // JCadEvent: the GPS button was pressed
inline constexpr LPARAM kCadButtonState = 0x30000;
