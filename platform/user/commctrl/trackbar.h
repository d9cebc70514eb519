#pragma once
// "msctls_trackbar32": a thumb that slides along a channel between the ends of a range.
//
// The user moves it and the parent hears of it with WM_HSCROLL (TBS_VERT: WM_VSCROLL), wParam
// MAKEWPARAM(code, position) and the trackbar in lParam; the position is given with
// TB_THUMBTRACK and TB_THUMBPOSITION only (0 with the other codes). Each user action is
// followed by TB_ENDTRACK (a key's release, the stylus lifted).
// - Keys: left/up TB_LINEUP (minus the line size), right/down TB_LINEDOWN, Page Up TB_PAGEUP,
//   Page Down TB_PAGEDOWN (the page size), Home TB_TOP, End TB_BOTTOM. The position moves
//   before the message is sent.
// - Stylus on the channel beside the thumb: a page towards the stylus (TB_PAGEUP or
//   TB_PAGEDOWN), repeated while it is held (after 400 ms, then every 100 ms) until the thumb
//   is under it. On the thumb: moves send TB_THUMBTRACK with the new position; lifting sends
//   TB_THUMBPOSITION after a drag.
// A code whose move would leave the position where it is (at an end) is still sent, as the
// parent may count presses. TBM_SETPOS and the range messages clamp and never notify.
//
// Ticks: TBS_AUTOTICKS puts one every TBM_SETTICFREQ steps (1 at first); TBM_SETTIC adds one
// inside the range; both ends always have one (TBM_GETNUMTICS counts them); TBS_NOTICKS shows
// none.

#include "platform/user/messages.h"

#define TRACKBAR_CLASS u"msctls_trackbar32"

#define TBS_AUTOTICKS 0x0001u
#define TBS_VERT 0x0002u
#define TBS_HORZ 0x0000u
#define TBS_NOTICKS 0x0010u

#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_GETTIC (WM_USER + 3)
#define TBM_SETTIC (WM_USER + 4)      // lParam position; FALSE outside the range
#define TBM_SETPOS (WM_USER + 5)      // wParam redraw, lParam position
#define TBM_SETRANGE (WM_USER + 6)    // wParam redraw, lParam MAKELONG(min, max)
#define TBM_SETRANGEMIN (WM_USER + 7) // wParam redraw, lParam min
#define TBM_SETRANGEMAX (WM_USER + 8) // wParam redraw, lParam max
#define TBM_CLEARTICS (WM_USER + 9)   // the ticks of TBM_SETTIC
#define TBM_GETNUMTICS (WM_USER + 16)
#define TBM_SETTICFREQ (WM_USER + 20)  // wParam frequency
#define TBM_SETPAGESIZE (WM_USER + 21) // lParam size; returns the old one
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23) // lParam size; returns the old one
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)   // lParam RECT*
#define TBM_GETCHANNELRECT (WM_USER + 26) // lParam RECT*

#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8
