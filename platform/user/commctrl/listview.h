#pragma once
// "SysListView32": rows of items with subitem columns (LVS_REPORT) or a name list in columns
// (LVS_LIST; LVS_ICON and LVS_SMALLICON are laid out the same way), switched at run time by
// changing the style.
//
// Items hold a text per column (or LPSTR_TEXTCALLBACK: asked of the parent with
// LVN_GETDISPINFO whenever it is drawn or read, with the item's lParam filled in), an image of
// the small image list, a state and an lParam. The state holds LVIS_SELECTED, LVIS_FOCUSED and
// a state image index in bits 12-15 (INDEXTOSTATEIMAGEMASK); state image i is picture i - 1 of
// the LVSIL_STATE list, drawn left of the icon. Without LVS_EX_CHECKBOXES the list never changes
// state images itself: the suite's own check boxes are toggled by the parent on NM_CLICK through
// LVM_HITTEST.
//
// LVS_EX_CHECKBOXES turned on makes a state image list of two 16 x 16 check boxes (state image 1
// clear, 2 ticked) unless the list already has one, whose pictures 1 and 2 then serve, and sets
// every item to state image 1, without notifications; items inserted later get state image 1
// when they come without one. A tap on an item's state image and the space key on the focused
// item switch between 1 and 2 (state image 0 has no box and stays) as a state change: the parent
// may refuse it in LVN_ITEMCHANGING. The tap changes neither the selection nor the focus; NM_CLICK
// still follows it, and each tap of a double tap on the box counts. Turning the style off drops
// the list the control made; the items keep their state images.
//
// A value in a right-aligned or centred column (LVCFMT_RIGHT, LVCFMT_CENTER; column 0 is always
// left-aligned) is never cut: before rows are drawn, the column grows to hold each text it shows
// with its inset, so that a number too wide for a column given in pixels shows whole instead of
// losing its leading digits. A column at width 0 stays hidden; left-aligned texts are cut at
// their right as before.
//
// The header is drawn inside the control (no SysHeader32 window, LVM_GETHEADER answers NULL):
// a tap on a column head sends LVN_COLUMNCLICK (not with LVS_NOSORTHEADER), and dragging a
// divider resizes the column. LVS_NOCOLUMNHEADER hides it.
//
// Notifications go to the parent as WM_NOTIFY. A state change, by the user or by LVM_SETITEM /
// LVM_SETITEMSTATE, sends LVN_ITEMCHANGING (a non-zero answer keeps the old state) and
// LVN_ITEMCHANGED with the whole old and new state; so does a change of an item's text, image or
// lParam (uChanged says which). Inserting sends nothing. One item has the focus, and with
// LVS_SINGLESEL one the selection: the item that takes them sends LVN_ITEMCHANGING, then the old
// holders give them up (each with its own pair of notifications), then it sends LVN_ITEMCHANGED.
// A tap selects and focuses the item under it and moves the selection mark there (a plain tap
// keeps one item selected, LVS_SINGLESEL or not; the other items lose their selection first);
// NM_CLICK follows when the stylus is lifted, NM_DBLCLK on a double tap. Keys send
// LVN_KEYDOWN first; Up, Down, Page Up, Page Down, Home and End then move the focus and the
// selection the same way (Left and Right between the columns of LVS_LIST), Enter sends NM_RETURN.
// Focus changes send NM_SETFOCUS and NM_KILLFOCUS.
//
// LVM_SORTITEMS sorts with a merge sort that stays within bounds and keeps equal items in
// order whatever the comparison answers, so comparisons that are not a strict weak order (the
// suite's "equal numbers never compare equal") still give a permutation of the items. While it
// runs the items stay where they were, so a comparison may read them with LVM_FINDITEM and
// LVM_GETITEMTEXT. Selection, focus and the selection mark follow their items.
//
// LVM_EDITLABEL (and, with LVS_EDITLABELS, a second tap on the focused item's label) puts an
// "Edit" child over the label and sends LVN_BEGINLABELEDIT (non-zero: no editing). Enter or the
// loss of focus ends it with the typed text, Esc with NULL, in LVN_ENDLABELEDIT; a non-zero
// answer to a text makes it the item's label. The parent may start a new edit from
// LVN_ENDLABELEDIT.
//
// LVS_OWNERDATA lists keep only the count (LVM_SETITEMCOUNT) and each item's state; every text
// comes from LVN_GETDISPINFO. LVS_OWNERDRAWFIXED report views ask the parent for the row height
// with WM_MEASUREITEM (at creation, on WM_SETFONT and on WM_WINDOWPOSCHANGED) and have every row
// drawn with WM_DRAWITEM (ODT_LISTVIEW; ODS_SELECTED, ODS_FOCUS). Rows are otherwise as high as
// the font plus 2 pixels, or the small or state pictures when those are higher. The image lists
// are destroyed with the control unless it has LVS_SHAREIMAGELISTS.
//
// Scroll bars of the control's own (vertical in LVS_REPORT, horizontal when the columns are
// wider than the control or, in LVS_LIST, when the items need more columns) show when needed;
// taps on their arrows and track, dragging the thumb and WM_VSCROLL / WM_HSCROLL sent to the
// control scroll it. WM_SETREDRAW FALSE holds painting until it is turned on again.

#include "platform/user/messages.h"
#include "platform/user/queue.h"

#define WC_LISTVIEW u"SysListView32"

// Colours of LVM_SETBKCOLOR and friends beside RGB values.
#ifndef CLR_NONE
#define CLR_NONE 0xFFFFFFFFu
#endif
#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000u
#endif

// Window styles.
#define LVS_ICON 0x0000u
#define LVS_REPORT 0x0001u
#define LVS_SMALLICON 0x0002u
#define LVS_LIST 0x0003u
#define LVS_TYPEMASK 0x0003u
#define LVS_SINGLESEL 0x0004u
#define LVS_SHOWSELALWAYS 0x0008u
#define LVS_SHAREIMAGELISTS 0x0040u
#define LVS_EDITLABELS 0x0200u
#define LVS_OWNERDRAWFIXED 0x0400u
#define LVS_OWNERDATA 0x1000u
#define LVS_NOCOLUMNHEADER 0x4000u
#define LVS_NOSORTHEADER 0x8000u

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE); the others are kept and change nothing.
#define LVS_EX_CHECKBOXES 0x00000004u
#define LVS_EX_FULLROWSELECT 0x00000020u

#define LVM_FIRST 0x1000u
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_GETEDITCONTROL (LVM_FIRST + 24)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_FINDITEMW (LVM_FIRST + 83)
#define LVM_GETSTRINGWIDTHW (LVM_FIRST + 87)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
#define LVM_EDITLABELW (LVM_FIRST + 118)
#define LVM_GETITEM LVM_GETITEMW
#define LVM_SETITEM LVM_SETITEMW
#define LVM_INSERTITEM LVM_INSERTITEMW
#define LVM_FINDITEM LVM_FINDITEMW
#define LVM_GETSTRINGWIDTH LVM_GETSTRINGWIDTHW
#define LVM_GETCOLUMN LVM_GETCOLUMNW
#define LVM_SETCOLUMN LVM_SETCOLUMNW
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNW
#define LVM_GETITEMTEXT LVM_GETITEMTEXTW
#define LVM_SETITEMTEXT LVM_SETITEMTEXTW
#define LVM_EDITLABEL LVM_EDITLABELW

// LVITEM::mask.
#define LVIF_TEXT 0x0001u
#define LVIF_IMAGE 0x0002u
#define LVIF_PARAM 0x0004u
#define LVIF_STATE 0x0008u
#define LVIF_INDENT 0x0010u

// Item states.
#define LVIS_FOCUSED 0x0001u
#define LVIS_SELECTED 0x0002u
#define LVIS_CUT 0x0004u
#define LVIS_DROPHILITED 0x0008u
#define LVIS_OVERLAYMASK 0x0F00u
#define LVIS_STATEIMAGEMASK 0xF000u
#define INDEXTOSTATEIMAGEMASK(i) (static_cast<UINT>(i) << 12)

// A text the parent gives on demand (LVN_GETDISPINFO).
#define LPSTR_TEXTCALLBACKW (reinterpret_cast<LPWSTR>(static_cast<intptr_t>(-1)))
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW

// LVCOLUMN::mask and fmt. Column 0 is always drawn left-aligned.
#define LVCF_FMT 0x0001u
#define LVCF_WIDTH 0x0002u
#define LVCF_TEXT 0x0004u
#define LVCF_SUBITEM 0x0008u
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003

// LVM_SETCOLUMNWIDTH: the widest text of the column, or that and the header's text (the last
// column then reaches the right edge).
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

// LVM_GETNEXTITEM.
#define LVNI_ALL 0x0000u
#define LVNI_FOCUSED 0x0001u
#define LVNI_SELECTED 0x0002u
#define LVNI_ABOVE 0x0100u
#define LVNI_BELOW 0x0200u

// LVM_FINDITEM.
#define LVFI_PARAM 0x0001u
#define LVFI_STRING 0x0002u
#define LVFI_PARTIAL 0x0008u
#define LVFI_WRAP 0x0020u

// LVM_HITTEST flags. LVHT_ABOVE shares its bit with LVHT_ONITEMSTATEICON, as it always has.
#define LVHT_NOWHERE 0x0001u
#define LVHT_ONITEMICON 0x0002u
#define LVHT_ONITEMLABEL 0x0004u
#define LVHT_ONITEMSTATEICON 0x0008u
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVHT_ABOVE 0x0008u
#define LVHT_BELOW 0x0010u
#define LVHT_TORIGHT 0x0020u
#define LVHT_TOLEFT 0x0040u

// LVM_SETIMAGELIST / LVM_GETIMAGELIST.
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

// LVM_GETITEMRECT: RECT::left on the way in.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

// LVM_SETITEMCOUNT flags (lParam); accepted and not needed here.
#define LVSICF_NOINVALIDATEALL 0x0001u
#define LVSICF_NOSCROLL 0x0002u

// LVM_INSERTITEM, LVM_SETITEM, LVM_GETITEM: the fields named by mask count. LVM_GETITEM and
// LVM_GETITEMTEXT copy at most cchTextMax - 1 units into pszText and terminate.
struct LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
static_assert(offsetof(LVITEMW, iSubItem) == 8 && offsetof(LVITEMW, stateMask) == 16);
static_assert(offsetof(LVITEMW, pszText) == 24 && offsetof(LVITEMW, cchTextMax) == 32);
static_assert(offsetof(LVITEMW, iImage) == 36 && offsetof(LVITEMW, lParam) == 40);
static_assert(offsetof(LVITEMW, iIndent) == 48 && sizeof(LVITEMW) == 56);
using LVITEM = LVITEMW;
using LPLVITEM = LVITEMW*;

struct LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
static_assert(offsetof(LVCOLUMNW, cx) == 8 && offsetof(LVCOLUMNW, pszText) == 16);
static_assert(offsetof(LVCOLUMNW, cchTextMax) == 24 && offsetof(LVCOLUMNW, iSubItem) == 28);
static_assert(sizeof(LVCOLUMNW) == 40);
using LVCOLUMN = LVCOLUMNW;
using LPLVCOLUMN = LVCOLUMNW*;

struct LVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
static_assert(offsetof(LVFINDINFOW, psz) == 8 && offsetof(LVFINDINFOW, lParam) == 16);
static_assert(offsetof(LVFINDINFOW, pt) == 24 && sizeof(LVFINDINFOW) == 40);
using LVFINDINFO = LVFINDINFOW;

struct LVHITTESTINFO {
    POINT pt; // client coordinates
    UINT flags;
    int iItem;
    int iSubItem;
};
static_assert(offsetof(LVHITTESTINFO, flags) == 8 && offsetof(LVHITTESTINFO, iSubItem) == 16);
static_assert(sizeof(LVHITTESTINFO) == 20);
using LPLVHITTESTINFO = LVHITTESTINFO*;

// LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_COLUMNCLICK (iItem -1, iSubItem the column).
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
static_assert(offsetof(NMLISTVIEW, iItem) == 24 && offsetof(NMLISTVIEW, uNewState) == 32);
static_assert(offsetof(NMLISTVIEW, uChanged) == 40 && offsetof(NMLISTVIEW, ptAction) == 44);
static_assert(offsetof(NMLISTVIEW, lParam) == 56 && sizeof(NMLISTVIEW) == 64);
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;

// NM_CLICK, NM_DBLCLK: the item and subitem under the stylus (-1 when none) and the point.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
static_assert(offsetof(NMITEMACTIVATE, ptAction) == 44 && offsetof(NMITEMACTIVATE, lParam) == 56);
static_assert(offsetof(NMITEMACTIVATE, uKeyFlags) == 64 && sizeof(NMITEMACTIVATE) == 72);
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

// LVN_GETDISPINFO (fill item.pszText up to cchTextMax, or point it at a text of the parent's),
// LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT (item.pszText NULL when editing was cancelled).
struct NMLVDISPINFOW {
    NMHDR hdr;
    LVITEMW item;
};
static_assert(offsetof(NMLVDISPINFOW, item) == 24 && sizeof(NMLVDISPINFOW) == 80);
using NMLVDISPINFO = NMLVDISPINFOW;
using LV_DISPINFO = NMLVDISPINFOW;

// LVN_KEYDOWN. Byte-packed: flags follows wVKey directly.
#pragma pack(push, 1)
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
#pragma pack(pop)
static_assert(offsetof(NMLVKEYDOWN, wVKey) == 24 && offsetof(NMLVKEYDOWN, flags) == 26);
static_assert(sizeof(NMLVKEYDOWN) == 30);
using LPNMLVKEYDOWN = NMLVKEYDOWN*;
using LV_KEYDOWN = NMLVKEYDOWN;

using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// The check-box helpers, as functions rather than macros (each argument is evaluated once).
// LVM_SETITEMSTATE with only state and stateMask filled; item -1 sets every item.
inline void ListView_SetItemState(HWND hwnd, int i, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    SendMessage(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
}
// 1 ticked (state image 2), 0 clear (state image 1), (UINT)-1 without a state image.
inline UINT ListView_GetCheckState(HWND hwnd, int i) {
    return (static_cast<UINT>(
                SendMessage(hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_STATEIMAGEMASK)) >>
            12) -
           1;
}
inline void ListView_SetCheckState(HWND hwnd, int i, BOOL check) {
    ListView_SetItemState(hwnd, i, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}
