#pragma once
// Where windows are: rectangles and coordinates, showing and hiding, z-order, moving and sizing.
//
// A child's position is relative to its parent's client area, a top-level window's to the
// screen. The frame (non-client area) follows the styles: WS_DLGFRAME (and so WS_CAPTION) or
// WS_EX_DLGMODALFRAME give a dialog frame of SM_CXDLGFRAME pixels, else WS_BORDER a line of
// SM_CXBORDER; WS_CAPTION adds a caption bar of SM_CYCAPTION under the top frame;
// WS_EX_CLIENTEDGE adds SM_CXEDGE and WS_EX_STATICEDGE SM_CXBORDER inside that. A top-level
// window with a caption is never smaller than SM_CXMIN x SM_CYMIN, so a zero-size captioned
// window still shows its caption.
//
// Messages, in this order:
// - SetWindowPos: WM_WINDOWPOSCHANGING (the procedure may change the WINDOWPOS), WM_NCCALCSIZE
//   when the size or the frame changes, WM_WINDOWPOSCHANGED (whose default handling sends WM_MOVE
//   and WM_SIZE when the client area moved or changed size), then the activation of a top-level
//   window (focus.h) unless SWP_NOACTIVATE. Nothing is sent when nothing would change.
// - ShowWindow: WM_SHOWWINDOW when the visibility changes, then what SetWindowPos sends.
// Hiding passes the activation on (to the owner, else the next top-level window) and moves the
// focus out of a hidden child to its parent. Calls made from a thread that does not own the
// window are carried out on the owning thread, which serves them like sent messages.

#include "platform/user/messages.h"

// ShowWindow commands. The device has no minimised windows: 2, 6 and 7 hide. Besides 3, the
// device's command 11 also maximises, which fills the work area (a child: its parent's client
// area). 9 and the device's 13 restore the size a window had before it was maximised.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// SetWindowPos.
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u
#define SWP_NOCOPYBITS 0x0100u
#define SWP_NOOWNERZORDER 0x0200u
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_NOSENDCHANGING 0x0400u

#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))

// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
// The window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd);
// `insert_after` is a sibling (the window goes below it), HWND_TOP, HWND_BOTTOM, HWND_TOPMOST or
// HWND_NOTOPMOST (the last two move a top-level window between the bands). Owned windows stay
// above their owner when it is raised.
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);

// Screen coordinates.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
// Always at 0, 0.
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
// From `from`'s client coordinates to `to`'s (NULL: the screen). Returns the offset, x in the
// low word and y in the high word (0 with ERROR_INVALID_WINDOW_HANDLE on failure).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// Grows a client rectangle to the window rectangle the styles give it.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style);
