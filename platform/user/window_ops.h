#pragma once
// Private to platform/user: operations that several calls share. None of these is called with
// the layer lock held; they send messages. The window must belong to the calling thread.

#include "platform/user/user_state.h"

namespace olza::user {

// WINDOWPOS flags that the default handling of WM_WINDOWPOSCHANGED reads: the client area kept
// its size, or its place.
inline constexpr UINT kNoClientSize = 0x0800u;
inline constexpr UINT kNoClientMove = 0x1000u;

// SetWindowPos on the owning thread.
BOOL set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
// Makes hwnd (a top-level window, or NULL) the active window; false when it cannot be.
bool activate(HWND hwnd, WORD how);
// The active window `leaving` goes away: its owner, else the topmost other window that can be
// active, becomes active, or nothing.
void activate_next(HWND leaving);
HWND set_focus(HWND hwnd);
// After a window was hidden, and before it is destroyed: activation, focus and capture leave
// it (the focus of a child goes to the child's parent).
void leave_window(HWND hwnd);

} // namespace olza::user
