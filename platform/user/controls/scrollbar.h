#pragma once
// The "ScrollBar" control (SBS_HORZ, SBS_VERT) and the scroll-bar calls for it (SB_CTL).
//
// The bar shows a range, a position and a page as two arrows and a thumb; it never moves by
// itself. A tap on an arrow or the track, or a drag of the thumb, sends WM_VSCROLL (SBS_VERT) or
// WM_HSCROLL to the parent with MAKEWPARAM(code, position) and the bar in lParam: SB_LINEUP /
// SB_LINEDOWN for the arrows and SB_PAGEUP / SB_PAGEDOWN for the track (repeated while the
// stylus is held: after 400 ms, then every 100 ms), SB_THUMBTRACK while the thumb is dragged
// and SB_THUMBPOSITION where it is let go, then SB_ENDSCROLL. With the focus the arrow keys,
// Page Up/Down, Home and End do the same. The parent sets the new position (SetScrollPos).
// Colours come from the parent's WM_CTLCOLORSCROLLBAR. WM_GETDLGCODE: DLGC_WANTARROWS.
//
// The window scroll bars of WS_HSCROLL / WS_VSCROLL are not kept by the window layer: these
// calls take SB_CTL only, and fail with ERROR_NOT_SUPPORTED for SB_HORZ and SB_VERT.

#include "platform/user/messages.h"

#define WC_SCROLLBAR u"ScrollBar"

// Scroll codes (WM_HSCROLL, WM_VSCROLL, EM_SCROLL).
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

// Which bar.
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_LTUP 0x0001
#define ESB_DISABLE_LEFT 0x0001
#define ESB_DISABLE_UP 0x0001
#define ESB_DISABLE_RTDN 0x0002
#define ESB_DISABLE_RIGHT 0x0002
#define ESB_DISABLE_DOWN 0x0002
#define ESB_DISABLE_BOTH 0x0003

#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
static_assert(sizeof(SCROLLINFO) == 28);
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// The position is kept within nMin .. nMax - max(nPage - 1, 0). Return the (new) position.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
// Returns the previous position.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
