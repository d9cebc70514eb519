#pragma once
// Timers on the clock (platform/kernel/clock.h): under the manual clock a 500 ms timer fires
// when a test has advanced the clock by 500 ms and pumps.
//
// A timer is due `elapse` ms after it was set or last fired. WM_TIMER is made when the queue is
// otherwise empty (queue.h), at most one per timer however long it is overdue; taking it (with
// PM_REMOVE) starts the next period. Timers keep firing in every nested message loop (message
// boxes, modal dialogs, popup menus), since those loops take messages like any other, and a
// 1 ms timer never starves posted messages, input or painting, which come first.

#include "platform/user/messages.h"

// Ids are per window: setting an id that the window has already restarts that timer with the
// new period and callback. Periods below 1 ms count as 1 ms. With hwnd NULL the id argument is
// ignored unless it names an existing timer of the thread, and a new id is returned. The window
// must belong to the calling thread. With a callback, WM_TIMER carries it in lParam and
// DispatchMessage calls it instead of the window procedure. Returns the id, 0 on failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback);
// Removes the timer; no WM_TIMER of it is taken afterwards. FALSE when there is no such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);
