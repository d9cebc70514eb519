// The "SysListView32" control: its window procedure.

#include "platform/user/commctrl/listview.h"

#include "platform/core/text.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/commctrl/listview_internal.h"
#include "platform/user/commctrl/procedures.h"

#include <algorithm>

namespace olza::commctrl {
namespace lv {
namespace {

// Answers the messages of a list view window from the ListView record kept for that window. The
// window procedure looks the record up for each message, answers simple queries itself and hands
// the rest to helpers, which get the window and the record. Geometry is worked out in a fixed
// order: font first, then row height, then the scroll position is brought back into range, then a
// redraw is asked for. The record and the image lists it owns go in WM_NCDESTROY, the last message
// that may use them.
LRESULT item_rect(HWND hwnd, const ListView& l, int index, RECT* out) {
    if (!out || !valid(l, index))
        return FALSE;
    Layout lay = layout(hwnd, l);
    ItemRects r = item_rects(lay, l, index);
    // left carries the request code on the way in, so it is read before the rectangle is
    // overwritten. An unknown code leaves the caller's rectangle as it was.
    switch (out->left) {
    case LVIR_BOUNDS:
        *out = r.bounds;
        return TRUE;
    case LVIR_ICON:
        *out = r.icon;
        return TRUE;
    case LVIR_LABEL:
        *out = r.label;
        return TRUE;
    case LVIR_SELECTBOUNDS:
        *out = RECT{r.icon.left, r.bounds.top, r.label.right, r.bounds.bottom};
        return TRUE;
    default:
        return FALSE;
    }
}

// Gives the address of the field, so that setting and getting share one mapping. The pointer
// reaches into the record and is NULL for an unknown kind, which callers must check.
HIMAGELIST* image_slot(ListView& l, WPARAM which) {
    switch (which) {
    case LVSIL_NORMAL:
        return &l.normal_images;
    case LVSIL_SMALL:
        return &l.small_images;
    case LVSIL_STATE:
        return &l.state_images;
    default:
        return nullptr;
    }
}

// The replaced list is returned, not destroyed: from here on it is the caller's. Forgetting
// own_checks matters because destroy_image_lists would otherwise still take that handle for the
// control's own if it were set again.
LRESULT set_image_list(HWND hwnd, ListView& l, WPARAM which, HIMAGELIST list) {
    HIMAGELIST* slot = image_slot(l, which);
    if (!slot)
        return 0;
    HIMAGELIST old = *slot;
    *slot = list;
    // The check boxes the control made go to the caller with the answer.
    if (old && old == l.own_checks)
        l.own_checks = nullptr;
    clamp_scroll(hwnd, l);
    redraw(hwnd);
    return reinterpret_cast<LRESULT>(old);
}

// Image lists belong to the control unless it shares them; the check boxes it made itself
// always do.
void destroy_image_lists(HWND hwnd, ListView& l) {
    // With LVS_SHAREIMAGELISTS only the list equal to own_checks is destroyed; the others are
    // merely forgotten. own_checks is cleared after the loop, since each slot is compared with it.
    bool shared = (style_of(hwnd) & LVS_SHAREIMAGELISTS) != 0;
    for (HIMAGELIST* slot : {&l.normal_images, &l.small_images, &l.state_images}) {
        if (*slot && (!shared || *slot == l.own_checks))
            ImageList_Destroy(*slot);
        *slot = nullptr;
    }
    l.own_checks = nullptr;
}

// The value is stored as it comes, CLR_DEFAULT and CLR_NONE included.
LRESULT set_colour(HWND hwnd, COLORREF* slot, LPARAM value) {
    *slot = static_cast<COLORREF>(value);
    redraw(hwnd);
    return TRUE;
}

LRESULT set_extended_style(HWND hwnd, ListView& l, WPARAM mask, LPARAM style) {
    DWORD old = l.ex_style;
    // A mask of 0 means every bit. With old style 0x20 and style 0x04, mask 0x04 gives 0x24, while
    // mask 0 gives 0x04.
    DWORD m = mask ? static_cast<DWORD>(mask) : 0xFFFFFFFFu;
    l.ex_style = (l.ex_style & ~m) | (static_cast<DWORD>(style) & m);
    // Only a real change of the bit counts. Setting the style a second time must not run the
    // switch again, as that puts every item back to state image 1.
    if ((old ^ l.ex_style) & LVS_EX_CHECKBOXES)
        checkboxes_switched(hwnd, l, (l.ex_style & LVS_EX_CHECKBOXES) != 0);
    redraw(hwnd);
    return old;
}

// The parent is told last, so a handler that queries the control finds has_focus already up to
// date.
void focus_changed(HWND hwnd, ListView& l, bool gained) {
    l.has_focus = gained;
    redraw(hwnd);
    notify_simple(hwnd, gained ? NM_SETFOCUS : NM_KILLFOCUS);
}

// A case that returns has dealt with the message completely; one that breaks lets DefWindowProc
// see it as well.
LRESULT procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto state = Slot::for_message(hwnd, message);
    if (!state)
        return DefWindowProc(hwnd, message, wparam, lparam);
    ListView& l = *state;
    // Narrowing brings back negative values: an item of -1 cast to WPARAM is -1 again here.
    // Messages that carry something else in wparam ignore it.
    int index = static_cast<int>(wparam);
    switch (message) {
    case WM_CREATE:
        // The font comes first because the row height is derived from it.
        measure_font(l);
        measure_rows(hwnd, l);
        break;
    case WM_DESTROY:
        KillTimer(hwnd, kEditTimer);
        l.edit = nullptr; // a child, destroyed with the control
        l.edit_item = -1;
        break;
    case WM_NCDESTROY:
        // The image lists must go first, as they are found through the record. After
        // Slot::destroy, l must not be touched.
        destroy_image_lists(hwnd, l);
        Slot::destroy(hwnd);
        break;
    case WM_PAINT:
        paint(hwnd, l);
        return 0;
    case WM_ERASEBKGND:
        // Non-zero keeps DefWindowProc from filling the window with the class brush before each
        // paint.
        return 1; // WM_PAINT covers the whole client area
    case WM_SETFONT:
        l.font = reinterpret_cast<HFONT>(wparam);
        measure_font(l);
        measure_rows(hwnd, l);
        clamp_scroll(hwnd, l);
        if (lparam)
            redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(l.font);
    case WM_WINDOWPOSCHANGED:
        // Must go on to DefWindowProc, which sends WM_SIZE from this message; the scroll range is
        // then clamped with the new row height.
        measure_rows(hwnd, l);
        break;
    case WM_SIZE:
        clamp_scroll(hwnd, l);
        redraw(hwnd);
        break;
    case WM_STYLECHANGED:
        if (static_cast<int>(wparam) == GWL_STYLE) {
            // The edit box lies over a label of the old layout, so it is closed first. top counts
            // rows in a report but columns in the other views, so it cannot be carried over.
            end_edit(hwnd, l, true);
            l.top = 0;
            l.scroll_x = 0;
            measure_rows(hwnd, l);
            clamp_scroll(hwnd, l);
            redraw(hwnd);
        }
        return 0;
    case WM_SETREDRAW:
        l.redraw_off = wparam == 0;
        DefWindowProc(hwnd, message, wparam, lparam);
        if (wparam) {
            clamp_scroll(hwnd, l);
            redraw(hwnd);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        focus_changed(hwnd, l, true);
        return 0;
    case WM_KILLFOCUS:
        focus_changed(hwnd, l, false);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The class has CS_DBLCLKS, so the second press of a double tap arrives as
        // WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN and has to take the same path.
        stylus_down(hwnd, l, point_of(lparam), message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        stylus_move(hwnd, l, point_of(lparam));
        return 0;
    case WM_LBUTTONUP:
        stylus_up(hwnd, l, point_of(lparam));
        return 0;
    case WM_CAPTURECHANGED:
        // lparam is the window gaining the capture. If it is another one, no WM_LBUTTONUP can be
        // relied on, so the press is dropped here.
        if (l.press != Press::none && reinterpret_cast<HWND>(lparam) != hwnd) {
            l.press = Press::none;
            l.bar_part = ScrollPart::none;
            redraw(hwnd);
        }
        return 0;
    case WM_KEYDOWN:
        key_down(hwnd, l, wparam);
        return 0;
    case WM_TIMER:
        if (wparam == kEditTimer) {
            edit_timer(hwnd, l);
            return 0;
        }
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The thumb position is a signed 16-bit value: 0xFFFF is -1.
        scroll_by_code(hwnd, l, message == WM_VSCROLL, LOWORD(wparam), static_cast<short>(HIWORD(wparam)));
        return 0;

    case LVM_GETITEMCOUNT:
        return count(l);
    case LVM_SETITEMCOUNT:
        return set_item_count(hwnd, l, index);
    case LVM_INSERTITEMW:
        return insert_item(hwnd, l, reinterpret_cast<const LVITEMW*>(lparam));
    case LVM_SETITEMW:
        return set_item(hwnd, l, reinterpret_cast<const LVITEMW*>(lparam));
    case LVM_GETITEMW:
        return get_item(hwnd, l, reinterpret_cast<LVITEMW*>(lparam));
    case LVM_GETITEMTEXTW:
        return get_item_text(hwnd, l, index, reinterpret_cast<LVITEMW*>(lparam));
    case LVM_SETITEMTEXTW:
        return set_item_text(hwnd, l, index, reinterpret_cast<const LVITEMW*>(lparam));
    case LVM_SETITEMSTATE:
        return set_item_state(hwnd, l, index, reinterpret_cast<const LVITEMW*>(lparam));
    case LVM_GETITEMSTATE:
        // An invalid index gives 0, which ListView_GetCheckState turns into (UINT)-1, the same as
        // for an item without a state image. A ticked item gives 0x2000, so 2 - 1 = 1.
        return valid(l, index) ? l.items[static_cast<size_t>(index)].state & static_cast<UINT>(lparam) : 0;
    case LVM_DELETEITEM:
        return delete_item(hwnd, l, index);
    case LVM_DELETEALLITEMS:
        return delete_all_items(hwnd, l);
    case LVM_GETNEXTITEM:
        return next_item(l, index, static_cast<UINT>(lparam));
    case LVM_GETSELECTEDCOUNT:
        return selected_count(l);
    case LVM_GETSELECTIONMARK:
        return l.mark;
    case LVM_SETSELECTIONMARK: {
        int old = l.mark;
        int to = static_cast<int>(lparam);
        l.mark = valid(l, to) ? to : -1;
        return old;
    }
    case LVM_FINDITEMW:
        return find_item(hwnd, l, index, reinterpret_cast<const LVFINDINFOW*>(lparam));
    case LVM_SORTITEMS:
        return sort_items(hwnd, l, static_cast<LPARAM>(wparam), reinterpret_cast<PFNLVCOMPARE>(lparam));
    case LVM_ENSUREVISIBLE:
        return ensure_visible(hwnd, l, index, lparam != 0) ? TRUE : FALSE;
    case LVM_GETITEMRECT:
        return item_rect(hwnd, l, index, reinterpret_cast<RECT*>(lparam));
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lparam);
        return info ? hit_test(layout(hwnd, l), l, info) : -1;
    }
    case LVM_REDRAWITEMS:
        // The range includes its last index and is cut to the items there are: 3 to 9 in a list of
        // five redraws 3 and 4.
        for (int i = std::max(0, index); i <= static_cast<int>(lparam) && i < count(l); ++i)
            invalidate_item(hwnd, l, i);
        return TRUE;
    case LVM_GETTOPINDEX: {
        Layout lay = layout(hwnd, l);
        // Outside a report top counts columns: top 2 with 10 items per column makes item 20 the
        // first one shown.
        return lay.report ? l.top : l.top * lay.per_col;
    }
    case LVM_GETCOUNTPERPAGE: {
        Layout lay = layout(hwnd, l);
        return lay.report ? lay.per_page : lay.per_page * lay.per_col;
    }
    case LVM_INSERTCOLUMNW:
        return insert_column(hwnd, l, index, reinterpret_cast<const LVCOLUMNW*>(lparam));
    case LVM_SETCOLUMNW:
        return set_column(hwnd, l, index, reinterpret_cast<const LVCOLUMNW*>(lparam));
    case LVM_GETCOLUMNW:
        return get_column(l, index, reinterpret_cast<LVCOLUMNW*>(lparam));
    case LVM_DELETECOLUMN:
        return delete_column(hwnd, l, index);
    case LVM_GETCOLUMNWIDTH:
        return column_width(hwnd, l, index);
    case LVM_SETCOLUMNWIDTH:
        // The sign must survive the 16-bit word: LVSCW_AUTOSIZE_USEHEADER arrives as 0xFFFE and
        // becomes -2 again.
        return set_column_width(hwnd, l, index, static_cast<short>(LOWORD(lparam)));
    case LVM_GETSTRINGWIDTHW: {
        const auto* text = reinterpret_cast<const char16_t*>(lparam);
        return text ? string_width(l, text, wcslen(text)) : 0;
    }
    case LVM_SETIMAGELIST:
        return set_image_list(hwnd, l, wparam, reinterpret_cast<HIMAGELIST>(lparam));
    case LVM_GETIMAGELIST: {
        HIMAGELIST* slot = image_slot(l, wparam);
        return slot ? reinterpret_cast<LRESULT>(*slot) : 0;
    }
    case LVM_SETBKCOLOR:
        return set_colour(hwnd, &l.bk, lparam);
    case LVM_GETBKCOLOR:
        // CLR_DEFAULT is resolved at each query, so the answer follows the current system colour.
        return l.bk == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : l.bk;
    case LVM_SETTEXTCOLOR:
        return set_colour(hwnd, &l.text_colour, lparam);
    case LVM_GETTEXTCOLOR:
        return l.text_colour == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : l.text_colour;
    case LVM_SETTEXTBKCOLOR:
        return set_colour(hwnd, &l.text_bk, lparam);
    case LVM_GETTEXTBKCOLOR:
        return l.text_bk;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return set_extended_style(hwnd, l, wparam, lparam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return l.ex_style;
    case LVM_EDITLABELW:
        return reinterpret_cast<LRESULT>(edit_label(hwnd, l, index));
    case LVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(l.edit);
    case LVM_GETHEADER:
        return 0; // the header is drawn by the control itself
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace
} // namespace lv

// Gives the class table in init.cpp a way to the procedure, which is local to this file.
WNDPROC listview_procedure() {
    return guarded<lv::procedure>;
}

} // namespace olza::commctrl
