#pragma once
// The "Button" control: push buttons (the default one drawn with a heavier frame), check boxes,
// radio buttons, group boxes and owner-drawn buttons (styles BS_* in styles.h).
//
// A tap (stylus down and up inside), Space, or BM_CLICK clicks it: an auto check box toggles, an
// auto radio button checks itself and unchecks the other radio buttons of its group, and then
// the parent gets WM_COMMAND(MAKEWPARAM(id, BN_CLICKED), hwnd). A pressed button shows pressed
// while the stylus stays on it. Push, default and owner-drawn buttons ask their parent for
// colours with WM_CTLCOLORBTN, check boxes, radio buttons and group boxes with
// WM_CTLCOLORSTATIC. An owner-drawn button is painted by its parent with WM_DRAWITEM
// (ODT_BUTTON; ODS_SELECTED while pressed, ODS_FOCUS with the focus, ODS_DISABLED).
// Checking a radio button gives it WS_TABSTOP and unchecking takes it away, so Tab enters a
// group of radio buttons at the checked one. A group box is transparent to the stylus
// (HTTRANSPARENT); the first time it is painted over siblings created after it, it goes to the
// bottom of its siblings (keeping its place in the dialog's Tab and group order), so that the
// controls it encloses are drawn over it.
//
// WM_GETDLGCODE: push DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, default push DLGC_BUTTON |
// DLGC_DEFPUSHBUTTON, owner-drawn as a push button, radio DLGC_BUTTON | DLGC_RADIOBUTTON, check
// box DLGC_BUTTON, group box DLGC_STATIC.

#include "platform/user/messages.h"

#define WC_BUTTON u"Button"

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
#define BN_DBLCLK BN_DOUBLECLICKED

// Images of BM_SETIMAGE and STM_SETIMAGE.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
