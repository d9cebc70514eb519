#pragma once
// "msctls_updown32": a pair of arrows that step a position, usually shown in a buddy window.
//
// A tap on an arrow (or, with UDS_ARROWKEYS, the up and down keys in the control or its buddy)
// asks the parent first: WM_NOTIFY UDN_DELTAPOS with an NMUPDOWN holding the current position
// and the step (+1 up, -1 down; reversed when the range runs downwards, as the default 100..0
// does). A non-zero answer refuses the step; the parent may also change iDelta. Then the
// position moves, wrapping to the other end with UDS_WRAP or stopping at the end without; with
// UDS_SETBUDDYINT the buddy gets the new text (WM_SETTEXT); then the parent gets WM_VSCROLL
// (UDS_HORZ: WM_HSCROLL) with MAKEWPARAM(SB_THUMBPOSITION, position) and the control in lParam.
// Holding an arrow repeats the step (after 400 ms, then every 100 ms); lifting the stylus
// sends SB_ENDSCROLL the same way.
//
// Buddy text: base 10 groups thousands with "," unless UDS_NOTHOUSANDS; base 16 is "0x" and at
// least four upper-case digits. With UDS_SETBUDDYINT the position is read back from the buddy
// before each step and by UDM_GETPOS, which answers a non-zero high word when the text is not
// a number in range (the position is then the last good one).
//
// UDS_AUTOBUDDY takes the previous sibling as the buddy when the control is made;
// UDS_ALIGNRIGHT and UDS_ALIGNLEFT move the control beside the buddy and narrow the buddy by
// the control's width.

#include "platform/user/messages.h"

#define UPDOWN_CLASS u"msctls_updown32"

#define UD_MAXVAL 0x7fff
#define UD_MINVAL (-UD_MAXVAL)

#define UDS_WRAP 0x0001u
#define UDS_SETBUDDYINT 0x0002u
#define UDS_ALIGNRIGHT 0x0004u
#define UDS_ALIGNLEFT 0x0008u
#define UDS_AUTOBUDDY 0x0010u
#define UDS_ARROWKEYS 0x0020u
#define UDS_HORZ 0x0040u
#define UDS_NOTHOUSANDS 0x0080u

#define UDM_SETRANGE (WM_USER + 101) // lParam MAKELONG(upper, lower), 16 bits signed each
#define UDM_GETRANGE (WM_USER + 102) // MAKELONG(upper, lower)
#define UDM_SETPOS (WM_USER + 103)   // lParam MAKELONG(position, 0); returns the old position
#define UDM_GETPOS (WM_USER + 104)   // MAKELONG(position, error)
#define UDM_SETBUDDY (WM_USER + 105) // wParam the buddy; returns the old one
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETBASE (WM_USER + 109) // wParam 10 or 16; returns the old base, 0 for another base
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111) // wParam lower, lParam upper
#define UDM_GETRANGE32 (WM_USER + 112) // wParam int* lower, lParam int* upper
#define UDM_SETPOS32 (WM_USER + 113)   // lParam position; returns the old position
#define UDM_GETPOS32 (WM_USER + 114)   // lParam BOOL* error (may be NULL)

struct NMUPDOWN {
    NMHDR hdr;
    int iPos;   // the position before the step
    int iDelta; // the step; the parent may change it
};
static_assert(offsetof(NMUPDOWN, iPos) == 24 && offsetof(NMUPDOWN, iDelta) == 28 && sizeof(NMUPDOWN) == 32);
using LPNMUPDOWN = NMUPDOWN*;
