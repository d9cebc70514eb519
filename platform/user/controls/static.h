#pragma once
// The "Static" control: text (SS_LEFT, SS_CENTER, SS_RIGHT, SS_LEFTNOWORDWRAP, SS_SIMPLE), an
// icon (SS_ICON) or a bitmap (SS_BITMAP), plain rectangles and frames, and owner-drawn statics
// (WM_DRAWITEM with ODT_STATIC).
//
// Text and pictures are drawn over the brush the parent answers to WM_CTLCOLORSTATIC, text in
// the DC's colours and background mode as the parent left them (grey when disabled).
// SS_CENTERIMAGE centres a single line of text vertically, and centres a picture in the control
// instead of sizing the control to the picture. An icon or bitmap named in a dialog template
// (ICON 101, ...) is loaded from the dialog's module when the control is made.
//
// Without SS_NOTIFY a static is transparent to the stylus (HTTRANSPARENT), so taps reach what
// lies beneath; with it, a tap sends STN_CLICKED and a double tap STN_DBLCLK. WM_GETDLGCODE
// answers DLGC_STATIC.

#include "platform/user/messages.h"

#define WC_STATIC u"Static"

#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3
