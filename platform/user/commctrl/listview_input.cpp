// The stylus and the keys on the list view.

#include "platform/user/commctrl/listview_internal.h"

#include <algorithm>

namespace olza::commctrl::lv {
namespace {

// Turns stylus and key events into scrolling, column resizing, selection, ticks and label edits.
// stylus_down finds what was hit and records it in l.press; stylus_move and stylus_up act on that
// record, and the lift clears it. A lift after a tap on the current item's label arms a timer, and
// edit_timer opens the edit. Notifications let the parent destroy the window or change the items,
// hence the repeated IsWindow and valid tests. param_of gives 0 for an invalid index and for
// owner-data lists, which keep only states.
LPARAM param_of(HWND hwnd, const ListView& l, int index) {
    return valid(l, index) && !owner_data(hwnd) ? l.items[static_cast<size_t>(index)].param : 0;
}

// With the capture held, moves and the lift reach the control even when the stylus leaves it.
void capture(HWND hwnd) {
    if (GetCapture() != hwnd)
        SetCapture(hwnd);
}

struct Bar {
    RECT rect;
    controls::ScrollState state;
};

Bar bar_of(const Layout& lay, const ListView& l, bool vertical) {
    return vertical ? Bar{lay.vbar_rect, vbar_state(lay, l)} : Bar{lay.hbar_rect, hbar_state(lay, l)};
}

void bar_down(HWND hwnd, ListView& l, const Layout& lay, bool vertical, POINT pt) {
    Bar bar = bar_of(lay, l, vertical);
    controls::ScrollGeometry g = controls::scroll_geometry(bar.rect, vertical, bar.state);
    ScrollPart part = controls::scroll_hit(g, pt);
    // Stays -1 for the thumb, which takes no step on the press and waits for stylus_move.
    int code = -1;
    switch (part) {
    case ScrollPart::arrow_back:
        code = SB_LINEUP;
        break;
    case ScrollPart::arrow_forward:
        code = SB_LINEDOWN;
        break;
    case ScrollPart::page_back:
        code = SB_PAGEUP;
        break;
    case ScrollPart::page_forward:
        code = SB_PAGEDOWN;
        break;
    case ScrollPart::thumb:
        // A press at y 57 on a thumb starting at 50 stores 7. stylus_move subtracts it, so the
        // thumb does not jump to the stylus.
        l.bar_grab = vertical ? pt.y - g.thumb.top : pt.x - g.thumb.left;
        break;
    default:
        return;
    }
    l.press = vertical ? Press::vbar : Press::hbar;
    l.bar_part = part;
    capture(hwnd);
    if (code >= 0)
        scroll_by_code(hwnd, l, vertical, code, 0);
    redraw(hwnd);
}

void header_down(HWND hwnd, ListView& l, const Layout& lay, POINT pt) {
    // Dividers are tried before columns, so resizing works even under LVS_NOSORTHEADER, which
    // stops only the header press.
    int divider = divider_at(lay, l, pt.x);
    if (divider >= 0) {
        l.press = Press::divider;
        l.press_column = divider;
        l.press_offset = pt.x - header_rect(lay, l, divider).right;
        capture(hwnd);
        return;
    }
    int column = header_column_at(lay, l, pt.x);
    if (column < 0 || (style_of(hwnd) & LVS_NOSORTHEADER))
        return;
    l.press = Press::header;
    l.press_column = column;
    l.press_inside = true;
    capture(hwnd);
    redraw(hwnd);
}

void press_item(HWND hwnd, ListView& l, const LVHITTESTINFO& hit, bool edit_on_up) {
    // The hit is kept for the lift, so NM_CLICK reports where the stylus went down, not where it
    // came up.
    l.click = hit;
    l.press = Press::item;
    l.edit_on_up = edit_on_up;
    capture(hwnd);
}

} // namespace

void stylus_down(HWND hwnd, ListView& l, POINT pt, bool double_tap) {
    // Read before SetFocus changes it: a tap that merely brings the focus to the list must not
    // start an edit.
    bool had_focus = l.has_focus;
    // Taking the focus ends a label edit (the edit box loses it).
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    if (!IsWindow(hwnd))
        return;
    Layout lay = layout(hwnd, l);
    if (lay.vbar && contains(lay.vbar_rect, pt))
        return bar_down(hwnd, l, lay, true, pt);
    if (lay.hbar && contains(lay.hbar_rect, pt))
        return bar_down(hwnd, l, lay, false, pt);
    if (contains(lay.header, pt))
        return header_down(hwnd, l, lay, pt);
    // A new press here cancels a waiting label edit, so the second tap of a double tap does not
    // open the edit box.
    KillTimer(hwnd, kEditTimer);
    l.edit_armed = -1;
    LVHITTESTINFO hit{};
    hit.pt = pt;
    int index = hit_test(lay, l, &hit);
    bool on_box = index >= 0 && (l.ex_style & LVS_EX_CHECKBOXES) && (hit.flags & LVHT_ONITEMSTATEICON);
    // The press is held before the parent hears of the tick or the choice: a modal screen it
    // opens there ends the press (disabling the parent or moving the focus releases the
    // capture), where a capture taken after the screen closed would outlive the lifted stylus.
    if (on_box) {
        // The second tap of a double tap switches the box again but holds no press, so its lift
        // sends no NM_CLICK; NM_DBLCLK is sent below instead.
        if (!double_tap)
            press_item(hwnd, l, hit, false);
        toggle_check(hwnd, l, index);
        if (!IsWindow(hwnd))
            return;
    }
    if (double_tap) {
        notify_activate(hwnd, NM_DBLCLK, hit, param_of(hwnd, l, index));
        return;
    }
    // Ticking leaves the selection alone; NM_CLICK still follows the lift.
    if (on_box)
        return;
    // A tap on the label of the item that already has the focus and the selection edits it.
    bool current = index >= 0 && had_focus && index == l.focus && hit.iSubItem == 0 &&
                   (hit.flags & LVHT_ONITEMLABEL) &&
                   (l.items[static_cast<size_t>(index)].state & LVIS_SELECTED);
    // The edit flag is settled before select_only, which would make any tapped item the current
    // one. A tap on empty space comes here too, with index -1, and clears the selection.
    press_item(hwnd, l, hit, current && (style_of(hwnd) & LVS_EDITLABELS));
    select_only(hwnd, l, index);
    if (!IsWindow(hwnd))
        return;
    // The selection notices may have led the parent to delete the item.
    if (valid(l, index))
        ensure_visible(hwnd, l, index, false);
}

void stylus_move(HWND hwnd, ListView& l, POINT pt) {
    Layout lay = layout(hwnd, l);
    switch (l.press) {
    case Press::divider: {
        // The parent may have deleted columns during the drag.
        if (l.press_column >= static_cast<int>(l.columns.size()))
            return;
        RECT h = header_rect(lay, l, l.press_column);
        // With the column's left at 40 and its right edge at 100, a press at 103 stored an offset
        // of 3, so a move to 123 gives a width of 80. Dragging past the left edge stops at 0.
        int width = std::max(0, static_cast<int>(pt.x - l.press_offset - h.left));
        if (width == l.columns[static_cast<size_t>(l.press_column)].width)
            return;
        l.columns[static_cast<size_t>(l.press_column)].width = width;
        clamp_scroll(hwnd, l);
        redraw(hwnd);
        return;
    }
    case Press::header: {
        RECT h = header_rect(lay, l, l.press_column);
        // The test covers the header's full height; sliding off the column takes back the click,
        // and sliding on again restores it.
        h.top = lay.header.top;
        h.bottom = lay.header.bottom;
        bool inside = contains(h, pt);
        if (inside != l.press_inside) {
            l.press_inside = inside;
            redraw(hwnd);
        }
        return;
    }
    case Press::vbar:
    case Press::hbar: {
        // Arrows and page areas made their one step on the press, so only the thumb follows the
        // stylus.
        if (l.bar_part != ScrollPart::thumb)
            return;
        bool vertical = l.press == Press::vbar;
        Bar bar = bar_of(lay, l, vertical);
        controls::ScrollGeometry g = controls::scroll_geometry(bar.rect, vertical, bar.state);
        int edge = (vertical ? pt.y : pt.x) - l.bar_grab;
        scroll_by_code(hwnd, l, vertical, SB_THUMBTRACK, controls::scroll_position_at(g, bar.state, edge));
        return;
    }
    default:
        return;
    }
}

void stylus_up(HWND hwnd, ListView& l, POINT) {
    // The press is taken and cleared first, because ReleaseCapture and the notifications can run
    // other handlers, which must not find it still active.
    Press press = l.press;
    l.press = Press::none;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    switch (press) {
    case Press::header:
        redraw(hwnd);
        if (l.press_inside)
            notify_item(hwnd, LVN_COLUMNCLICK, -1, l.press_column, 0, 0, 0, 0);
        return;
    case Press::item: {
        // Copied before notifying: a new press during the parent's handling would overwrite
        // l.click.
        LVHITTESTINFO hit = l.click;
        bool edit = l.edit_on_up;
        l.edit_on_up = false;
        notify_activate(hwnd, NM_CLICK, hit, param_of(hwnd, l, hit.iItem));
        // Editing starts when no second tap came within the double-tap time.
        if (edit && IsWindow(hwnd) && valid(l, hit.iItem)) {
            l.edit_armed = hit.iItem;
            SetTimer(hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
        }
        return;
    }
    case Press::vbar:
    case Press::hbar:
        l.bar_part = ScrollPart::none;
        redraw(hwnd);
        return;
    default:
        return;
    }
}

void edit_timer(HWND hwnd, ListView& l) {
    // A timer repeats until it is killed, and this one must fire once.
    KillTimer(hwnd, kEditTimer);
    int index = l.edit_armed;
    l.edit_armed = -1;
    // Focus or selection may have moved during the wait, and then no edit starts. A disarmed -1
    // fails the valid test.
    if (valid(l, index) && index == l.focus && (l.items[static_cast<size_t>(index)].state & LVIS_SELECTED))
        edit_label(hwnd, l, index);
}

void key_down(HWND hwnd, ListView& l, WPARAM vk) {
    // The parent hears of the key first; its answer is not used.
    notify_key(hwnd, static_cast<WORD>(vk));
    if (!IsWindow(hwnd))
        return;
    if (vk == VK_RETURN) {
        notify_simple(hwnd, NM_RETURN);
        return;
    }
    if (vk == VK_SPACE) {
        if (l.ex_style & LVS_EX_CHECKBOXES)
            toggle_check(hwnd, l, l.focus);
        return;
    }
    Layout lay = layout(hwnd, l);
    int at = l.focus;
    // In list view a page of 3 columns with 8 items each moves 24 items. At least 1 keeps the
    // paging keys working when no whole row fits.
    int page = std::max(1, lay.report ? lay.per_page : lay.per_page * lay.per_col);
    int to = at;
    switch (vk) {
    case VK_UP:
        to = at < 0 ? 0 : at - 1;
        break;
    case VK_DOWN:
        // Without a focused item at is -1, so this lands on item 0.
        to = at + 1;
        break;
    case VK_PRIOR:
        to = at - page;
        break;
    case VK_NEXT:
        to = at + page;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = count(l) - 1;
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // Report view scrolls sideways and leaves the focus alone. List view moves one column
        // over: with 8 items per column, Right takes item 5 to 13.
        if (lay.report) {
            scroll_by_code(hwnd, l, false, vk == VK_LEFT ? SB_LINEUP : SB_LINEDOWN, 0);
            return;
        }
        to = at < 0 ? 0 : at + (vk == VK_LEFT ? -lay.per_col : lay.per_col);
        break;
    default:
        return;
    }
    // An empty list must leave before std::clamp, whose upper bound would be -1, below the lower
    // one.
    if (count(l) == 0)
        return;
    // With 10 items and a page of 5, Page Down from item 7 aims at 12 and stops at 9.
    to = std::clamp(to, 0, count(l) - 1);
    select_only(hwnd, l, to);
    if (IsWindow(hwnd))
        ensure_visible(hwnd, l, to, false);
}

} // namespace olza::commctrl::lv
