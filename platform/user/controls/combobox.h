#pragma once
// The "ComboBox" control: CBS_DROPDOWN (an edit field, child id 1001, with a list that drops
// down) and CBS_DROPDOWNLIST (a selection field with the list). The device has no CBS_SIMPLE
// combo boxes; one is made a drop-down combo box.
//
// The height the combo box is created with (or moved to) is its dropped height: the box itself
// keeps the height of its field, and the list opens below it (above when the screen ends) as a
// pop-up of that height at most. A tap on the button (on the whole box for a drop-down list), F4,
// or CB_SHOWDROPDOWN opens the list: the parent hears CBN_DROPDOWN first. In the open list a tap
// on an item, or Enter on the highlighted one, takes it: the list closes, the field shows it and
// the parent hears CBN_SELENDOK, CBN_CLOSEUP and, when the selection changed, CBN_SELCHANGE; a
// tap elsewhere, Esc or losing the focus closes it with CBN_SELENDCANCEL and CBN_CLOSEUP. With
// the list closed, Up and Down (and typed characters in a drop-down list) change the selection
// at once with CBN_SELCHANGE. CB_SETCURSEL never notifies. The edit field's EN_CHANGE and
// EN_UPDATE reach the parent as CBN_EDITCHANGE and CBN_EDITUPDATE; focus changes as
// CBN_SETFOCUS and CBN_KILLFOCUS. Items keep item data; CBS_SORT sorts them without regard to
// case. Owner-drawn combo boxes (CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE) are measured and
// drawn by the parent (ODT_COMBOBOX; the field with ODS_COMBOBOXEDIT). Colours come from the
// parent's WM_CTLCOLOREDIT (field) and WM_CTLCOLORLISTBOX (list).

#include "platform/user/controls/listbox.h"
#include "platform/user/messages.h"

#define WC_COMBOBOX u"ComboBox"

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_GETTOPINDEX 0x015B
#define CB_SETTOPINDEX 0x015C
#define CB_INITSTORAGE 0x0161

// The child id of a drop-down combo box's edit field.
#define IDC_COMBO_EDIT 1001
