#pragma once
// "msctls_progress32": a bar filled from the left (PBS_VERTICAL: from the bottom) in
// proportion to the position within the range.
//
// Positions are kept inside the range: PBM_SETPOS and PBM_DELTAPOS clamp, and a new range
// clamps the position into it. PBM_STEPIT wraps instead: a step past the upper end starts again
// from the lower end by the amount it went over (so a transfer that steps exactly onto the end
// shows a full bar). A range whose lower end is not below its upper end is refused (the old
// range stays), so the bar never divides by zero. Every setter returns the previous value
// (PBM_SETRANGE the previous range as MAKELONG(low, high)).

#include "platform/user/messages.h"

#define PROGRESS_CLASS u"msctls_progress32"

#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000u
#endif

#define PBS_SMOOTH 0x01u
#define PBS_VERTICAL 0x04u

#define PBM_SETRANGE (WM_USER + 1) // lParam MAKELPARAM(low, high), 0..65535 each
#define PBM_SETPOS (WM_USER + 2)   // wParam position
#define PBM_DELTAPOS (WM_USER + 3) // wParam signed amount
#define PBM_SETSTEP (WM_USER + 4)  // wParam signed step (10 at first)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6) // wParam low, lParam high
#define PBM_GETRANGE                                                                                         \
    (WM_USER + 7) // wParam TRUE: answer the low end, else the high end; lParam PBRANGE* or NULL
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9) // lParam COLORREF, CLR_DEFAULT for the system's
#define CCM_FIRST 0x2000u
#define CCM_SETBKCOLOR (CCM_FIRST + 1) // lParam COLORREF, CLR_DEFAULT for the system's
#define PBM_SETBKCOLOR CCM_SETBKCOLOR

struct PBRANGE {
    int iLow;
    int iHigh;
};
static_assert(sizeof(PBRANGE) == 8);
using PPBRANGE = PBRANGE*;
