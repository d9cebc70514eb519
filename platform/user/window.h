#pragma once
// Windows: classes, creation and destruction, parents, children and owners, window longs,
// texts, enumeration and lookup.
//
// A HWND names a private window object in the window layer's handle table. Handle values are
// never reused within a run, so a stale handle is always detected: IsWindow answers FALSE and
// every call fails with ERROR_INVALID_WINDOW_HANDLE instead of touching another window.
// A window belongs to the thread that created it; its procedure runs on that thread only, and
// calls that must run its procedure from another thread are sent there (see queue.h).
//
// Creation sends, in this order: WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, then
// WM_PARENTNOTIFY to the parent of a child (unless WS_EX_NOPARENTNOTIFY), then, for WS_VISIBLE,
// what ShowWindow(SW_SHOW) sends (position.h). WM_NCCREATE returning FALSE or WM_CREATE
// returning -1 fails the creation (the window then gets WM_DESTROY and WM_NCDESTROY as far as it
// came). New children go to the bottom of their siblings (so the first child created is the
// first of GW_CHILD, the dialog order); new top-level windows go to the top of their band
// (WS_EX_TOPMOST windows form the upper band).
//
// DestroyWindow, in this order: owned windows are destroyed first; a visible window is hidden
// (WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED; activation passes on and a focused child's focus
// goes to its parent); the parent of a child gets WM_PARENTNOTIFY; then WM_DESTROY goes to the
// window and its descendants top down, and WM_NCDESTROY bottom up, each child's WM_NCDESTROY
// before its parent's. Its timers and hot keys go with it. The handle turns stale after its
// WM_NCDESTROY; a window may destroy itself from one of its own handlers, and the object behind
// the handle lives until that handler has returned. Messages already posted to it stay in the
// queue and are dropped by DispatchMessage (ERROR_INVALID_WINDOW_HANDLE).
//
// When a thread ends, its windows are removed without messages (nothing can run on a thread
// that has gone); a sender waiting on them gets 0.

#include "platform/user/messages.h"
#include "platform/user/styles.h"

// Window styles (WS_*, WS_EX_*) are in styles.h, shared with the resource compiler.
// WS_EX_CAPTIONOKBTN is the device's OK button in the caption (it sends WM_COMMAND IDOK); it is
// the sign bit, and GetWindowLong(GWL_EXSTYLE) answers negative with it.

// Class styles. CS_DBLCLKS makes two quick taps a WM_LBUTTONDBLCLK (input.h).
#define CS_VREDRAW 0x0001u
#define CS_HREDRAW 0x0002u
#define CS_DBLCLKS 0x0008u
#define CS_PARENTDC 0x0080u
#define CS_NOCLOSE 0x0200u
#define CS_GLOBALCLASS 0x4000u

#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

// hbrBackground may also be "(HBRUSH)(COLOR_x + 1)", a system colour.
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra; // bytes; see GetWindowLong
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};
using WNDCLASSW = WNDCLASS;
using LPWNDCLASS = WNDCLASS*;

// GetWindowLong indexes.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_HINSTANCE GWL_HINSTANCE
#define GWLP_HWNDPARENT GWL_HWNDPARENT
#define GWLP_ID GWL_ID
#define GWLP_USERDATA GWL_USERDATA

// GetWindow.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// Class names are compared without case and are process-wide: registering a name twice fails
// with ERROR_CLASS_ALREADY_EXISTS whatever the module. Returns the class atom, 0 on failure.
ATOM RegisterClass(const WNDCLASS* wc);
// FALSE with ERROR_CLASS_DOES_NOT_EXIST, or ERROR_CLASS_HAS_WINDOWS while windows of it exist.
BOOL UnregisterClass(LPCWSTR class_name, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCWSTR class_name, WNDCLASS* wc);
// Copies the class name (cut to fit, always terminated); returns its length, 0 on failure.
int GetClassName(HWND hwnd, LPWSTR buffer, int max_count);

// `parent` is the parent of a WS_CHILD window (required: ERROR_TLW_WITH_WSCHILD without) and
// the owner of any other window (its top-level ancestor becomes the owner). `menu` is a child's
// control id. CW_USEDEFAULT places a top-level window over the work area and gives a child
// 0, 0 and no size.
HWND CreateWindowEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
inline HWND CreateWindow(LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, class_name, window_name, style, x, y, width, height, parent, menu, instance,
                          param);
}
// Only the owning thread may destroy a window (ERROR_ACCESS_DENIED otherwise).
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// What a window does with the messages its procedure leaves alone (see defwindowproc.h).
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Calls `proc` (a subclassed window's previous procedure) with the message.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Window longs. The values are pointer-sized here, so that GWL_USERDATA, GWL_WNDPROC and the
// extra bytes hold pointers as device code stores them; styles come back sign-extended (a
// window with WS_EX_CAPTIONOKBTN answers a negative GWL_EXSTYLE, as on the device). Extra
// bytes (cbWndExtra) are addressed by byte offset in steps of 4, each offset a pointer-sized
// slot of its own: offsets 0, 4, 8 of a class with cbWndExtra 12 are three independent values.
// A bad index fails with ERROR_INVALID_INDEX. SetWindowLong returns the previous value (0 with
// last error 0 when that was 0); a style change sends WM_STYLECHANGING and WM_STYLECHANGED and
// takes effect on the frame at the next paint (the client area changes only with
// SetWindowPos(SWP_FRAMECHANGED)); GWL_HWNDPARENT sets the owner of a top-level window.
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    return GetWindowLong(hwnd, index);
}
inline LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    return SetWindowLong(hwnd, index, value);
}

// The parent of a child, the owner of a WS_POPUP window, else NULL.
HWND GetParent(HWND hwnd);
// Siblings are in z-order, the top first.
HWND GetWindow(HWND hwnd, UINT command);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDesktopWindow();
// The first direct child with that id.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
// The id of the thread that owns the window; the process id of this process.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id);

// Texts. On the owning thread they go through WM_SETTEXT and WM_GETTEXT (so a subclass sees
// them); from another thread SetWindowText is sent there, and GetWindowText reads the stored
// text without waiting for that thread.
BOOL SetWindowText(HWND hwnd, LPCWSTR text);
// Copies at most max_count - 1 units and terminates; returns the units copied.
int GetWindowText(HWND hwnd, LPWSTR buffer, int max_count);
int GetWindowTextLength(HWND hwnd);

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Top-level windows in z-order (the top first), hidden ones included; stops when proc returns
// FALSE. Windows destroyed during the walk are skipped.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lparam);
// Every descendant, depth first: a child, then its own children, then the child's next sibling.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam);
// The first top-level window in z-order whose class name and title match, both compared
// without case; a NULL argument matches anything.
HWND FindWindow(LPCWSTR class_name, LPCWSTR window_name);
