#pragma once
// "SysTabControl32": a row of tabs along the top, one of them selected.
//
// A tap on another tab sends WM_NOTIFY TCN_SELCHANGING to the parent; a non-zero answer keeps
// the old selection, otherwise the selection moves and TCN_SELCHANGE follows. The left and
// right keys do the same with the focus. TCM_SETCURSEL selects without notifying. The first
// tab inserted into an empty control becomes the selection. TCM_HIGHLIGHTITEM only changes the
// look (the suite marks the "current" page that way beside the selection).
//
// WM_PAINT draws the tabs and the border of the display area only; the inside stays as
// WM_ERASEBKGND left it, so a subclass that paints the background keeps its colour. A row wider
// than the control scrolls with two arrows at its right end; a tab they would cut is not drawn
// until they bring it into the row whole.

#include "platform/user/controls/text_place.h"
#include "platform/user/messages.h"

#define WC_TABCONTROL u"SysTabControl32"

#define TCS_BOTTOM 0x0002u
#define TCS_FIXEDWIDTH 0x0400u

#define TCM_FIRST 0x1300u
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_HIGHLIGHTITEM (TCM_FIRST + 51)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCM_GETITEM TCM_GETITEMW
#define TCM_SETITEM TCM_SETITEMW
#define TCM_INSERTITEM TCM_INSERTITEMW

#define TCIF_TEXT 0x0001u
#define TCIF_IMAGE 0x0002u
#define TCIF_PARAM 0x0008u
#define TCIF_STATE 0x0010u

#define TCIS_BUTTONPRESSED 0x0001u
#define TCIS_HIGHLIGHTED 0x0002u

#define TCHT_NOWHERE 0x0001u
#define TCHT_ONITEMICON 0x0002u
#define TCHT_ONITEMLABEL 0x0004u
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

// TCM_INSERTITEM, TCM_SETITEM and TCM_GETITEM: the fields named by mask count. TCM_GETITEM with
// TCIF_TEXT copies at most cchTextMax - 1 units into pszText and terminates.
struct TCITEM {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage; // -1: none
    LPARAM lParam;
};
static_assert(offsetof(TCITEM, pszText) == 16 && offsetof(TCITEM, cchTextMax) == 24);
static_assert(offsetof(TCITEM, iImage) == 28 && offsetof(TCITEM, lParam) == 32 && sizeof(TCITEM) == 40);
using TCITEMW = TCITEM;
using LPTCITEM = TCITEM*;

struct TCHITTESTINFO {
    POINT pt; // client coordinates
    UINT flags;
};
using LPTCHITTESTINFO = TCHITTESTINFO*;

namespace olza {
// Where a tab's label is drawn, in the row as it lies before it scrolls (a tab the row scrolls to
// shows whole): none for an item the control does not have.
std::optional<TextPlace> tab_label_place(HWND control, int item);
} // namespace olza
