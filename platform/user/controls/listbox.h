#pragma once
// The "ListBox" control: a list of texts (or owner-drawn rows) with item data, one selected item
// (or several with LBS_MULTIPLESEL / LBS_EXTENDEDSEL), sorted with LBS_SORT (without regard to
// case), and a scroll bar of its own inside it with WS_VSCROLL when the rows do not all fit.
//
// A tap selects the row under it, Up, Down, Page Up, Page Down, Home and End move the
// selection, and a typed character selects the next row starting with it. With LBS_NOTIFY the
// parent hears LBN_SELCHANGE when the user (never a message) changes the selection and
// LBN_DBLCLK on a double tap; LBN_SETFOCUS and LBN_KILLFOCUS always. Rows are as high as the
// font (LB_SETITEMHEIGHT changes it); without LBS_NOINTEGRALHEIGHT the list's height is a whole
// number of rows (its foot moves up to the last whole row). Owner-drawn lists (LBS_OWNERDRAWFIXED,
// LBS_OWNERDRAWVARIABLE) ask the parent with WM_MEASUREITEM (once, or per row) and have each
// row drawn with WM_DRAWITEM (ODT_LISTBOX; ODS_SELECTED, ODS_FOCUS). Colours come from the
// parent's WM_CTLCOLORLISTBOX. WM_GETDLGCODE: DLGC_WANTARROWS | DLGC_WANTCHARS.

#include "platform/user/messages.h"

#define WC_LISTBOX u"ListBox"

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_INITSTORAGE 0x01A8
#define LB_ITEMFROMPOINT 0x01A9

#define LBN_ERRSPACE (-2)
#define LBN_SELCANCEL 3

// The selection field of an owner-drawn combo box (DRAWITEMSTRUCT::itemState).
#define ODS_COMBOBOXEDIT 0x1000
