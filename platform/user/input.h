#pragma once
// Input from a front end or a test: the stylus and keys, and what the suite reads back.
//
// Everything goes into one input stream, in order, and is routed when a message loop takes it:
// - The stylus goes to the window under the point: the topmost visible top-level window there
//   (a disabled one swallows the tap, as the owner of a modal dialog does), then down its visible
//   children to the deepest one under the point. Disabled children are passed over, so a tap on
//   a disabled control reaches what lies below it, usually the parent. Each candidate of the
//   thread is asked WM_NCHITTEST; HTTRANSPARENT passes it over too (group boxes, static texts).
//   With capture (focus.h) every stylus message goes to the capture window instead. Client
//   points become WM_LBUTTONDOWN/WM_MOUSEMOVE/WM_LBUTTONUP in client coordinates; points on the
//   frame become WM_NCLBUTTONDOWN and friends with the hit code and screen coordinates (the
//   caption buttons work that way). A tap on a top-level window that is not active activates it
//   first (WA_CLICKACTIVE), unless it has WS_EX_NOACTIVATE.
// - A second tap within GetDoubleClickTime() ms and SM_CXDOUBLECLK x SM_CYDOUBLECLK pixels of
//   the first, on the same window, is WM_LBUTTONDBLCLK when the window's class has CS_DBLCLKS
//   (else a plain WM_LBUTTONDOWN); a third tap starts over.
// - Keys go to the focus window, or to the active window when nothing has the focus; with
//   neither they are dropped. A key that matches a registered hot key becomes WM_HOTKEY instead
//   (hotkey.h). Keys are routed when they are taken, so a key typed after a Tab reaches the
//   window that the Tab moved the focus to.
// Consecutive stylus moves are merged into the last one.

#include "platform/user/messages.h"

#define KEYEVENTF_KEYUP 0x0002u

// The device's keyboard entry: a key press or release into the input stream.
void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extra_info);
// 0x8000 while the key is down now (as injected, not as taken); the low bit is not used.
SHORT GetAsyncKeyState(int vk);
// The key's state as of the key message the thread took last: 0x8000 while down; the low bit
// toggles with each press (VK_CAPITAL: caps lock on).
SHORT GetKeyState(int vk);
// The last stylus position.
BOOL GetCursorPos(LPPOINT point);
// 500 ms.
UINT GetDoubleClickTime();

namespace olza {

// Stylus events in screen pixels.
void input_stylus_down(int x, int y);
void input_stylus_move(int x, int y);
void input_stylus_up(int x, int y);
// Key presses and releases (VK_LSHIFT and friends also count as VK_SHIFT and so on).
void input_key_down(BYTE vk);
void input_key_up(BYTE vk);
// A typed character straight to the focus window as WM_CHAR (what an input panel sends).
void input_char(WCHAR ch);

} // namespace olza
