#pragma once
// Message queues: one per thread, made the first time the thread creates a window or calls a
// message function (PeekMessage(..., PM_NOREMOVE) is the usual way for a worker to make one).
//
// Retrieval order, whatever the call (GetMessage, PeekMessage, a nested modal loop):
//   1. messages sent from other threads (served at once: their procedures run inside the call);
//   2. posted messages, first in first out;
//   3. input (stylus, keys, characters), routed when it is taken (input.h);
//   4. WM_QUIT, once PostQuitMessage was called and nothing posted or input is left;
//   5. WM_PAINT, for a window with an update region or a dirty frame, parents before their
//      children (it stays until the window is validated, normally by BeginPaint);
//   6. WM_TIMER of a due timer, one per timer however long it is overdue (timer.h).
// A filter (window, first and last message) skips what it excludes; hwnd (HWND)-1 takes only
// thread messages (hwnd NULL).
//
// SendMessage to a window of the calling thread calls its procedure at once, re-entrantly. To a
// window of another thread it queues the message there and blocks until the owner has handled
// it; meanwhile the sender serves messages sent to itself, so two threads sending to each other
// do not deadlock. The owner handles incoming sends whenever it is inside GetMessage,
// PeekMessage, MsgWaitForMultipleObjects or its own cross-thread SendMessage, and therefore in
// every nested message loop; a plain WaitForSingleObject does not handle them. A send to a
// window that is destroyed, or whose thread ends, before it is handled returns 0 at once.

#include "platform/user/messages.h"

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u
#define PM_NOYIELD 0x0002u

// What MsgWaitForMultipleObjects waits for.
#define QS_KEY 0x0001u
#define QS_MOUSEMOVE 0x0002u
#define QS_MOUSEBUTTON 0x0004u
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_POSTMESSAGE 0x0008u
#define QS_TIMER 0x0010u
#define QS_PAINT 0x0020u
#define QS_SENDMESSAGE 0x0040u
#define QS_HOTKEY 0x0080u
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_ALLEVENTS | QS_SENDMESSAGE)

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Safe from any thread. FALSE with ERROR_INVALID_WINDOW_HANDLE for a stale window; hwnd NULL
// posts to the calling thread's queue.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// FALSE with ERROR_INVALID_THREAD_ID when the thread has no queue.
BOOL PostThreadMessage(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam);
void PostQuitMessage(int exit_code);

// Waits for a message. Returns 0 for WM_QUIT, -1 (ERROR_INVALID_WINDOW_HANDLE) for a bad window
// filter, else TRUE.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
// Looks without waiting; PM_REMOVE takes the message out. WM_PAINT stays until validated.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Calls the procedure of msg->hwnd (or, for a WM_TIMER with a TIMERPROC, that callback) and
// returns its result. 0 with ERROR_INVALID_WINDOW_HANDLE for a destroyed window.
LRESULT DispatchMessage(const MSG* msg);
// For WM_KEYDOWN of a key that types a character, posts WM_CHAR (input.h). TRUE for key messages.
BOOL TranslateMessage(const MSG* msg);
// TRUE while the thread handles a message sent from another thread.
BOOL InSendMessage();

// Waits for one of the handles (wait any; wait_all must be FALSE: ERROR_INVALID_PARAMETER) or
// for a message in the queue that wake_mask asks for. Messages sent from other threads are
// served during the wait and do not end it. Returns WAIT_OBJECT_0 + i for a handle,
// WAIT_OBJECT_0 + count when a message is there, WAIT_TIMEOUT, or WAIT_FAILED. A message counts
// whenever one is waiting, not only when it arrived since the last look, so a loop that drains
// the queue with PeekMessage before it waits never misses one.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds,
                                DWORD wake_mask);
