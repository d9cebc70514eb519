// Changes of an item with LVN_ITEMCHANGING and LVN_ITEMCHANGED, and the rules that keep one
// focus item (and, with LVS_SINGLESEL, one selected item).

#include "platform/user/commctrl/listview_internal.h"

namespace olza::commctrl::lv {
namespace {

// Applies changes to items, asking the parent first and telling it afterwards. State changes,
// including those select_only makes, go through change_item, which calls itself by way of
// change_state to take selection or focus from other items. Because handlers run in between, it
// works from indexes and looks at the list again after they return. It also keeps the list's focus
// index and selection mark in step with the item states.
bool same_text(const Item& item, LPCWSTR in) {
    const Text* now = item.texts.empty() ? nullptr : &item.texts.front();
    if (in == LPSTR_TEXTCALLBACK)
        return now && now->callback;
    std::u16string_view text = in ? std::u16string_view(in) : std::u16string_view();
    if (!now)
        return text.empty();
    return !now->callback && now->text == text;
}

// Bits outside the mask keep their old value: state 3 with value 0 and mask 2 gives 1.
UINT apply(UINT state, UINT value, UINT mask) {
    return (state & ~mask) | (value & mask);
}

} // namespace

// The order follows the item's own change: LVN_ITEMCHANGING for it, then the other items lose
// the selection (LVS_SINGLESEL) and the old focus item its focus, each with its own pair of
// notifications, and last LVN_ITEMCHANGED for it. Every notification may change the list, so
// the item is looked up again after each.
bool change_item(HWND hwnd, ListView& l, int index, const LVITEMW& in) {
    if (!valid(l, index))
        return false;
    bool od = owner_data(hwnd);
    const Item& before = l.items[static_cast<size_t>(index)];
    UINT changed = 0;
    // An owner-data list takes only state changes here; text, image, param and indent are passed
    // over.
    if (!od) {
        if ((in.mask & LVIF_TEXT) && !same_text(before, in.pszText))
            changed |= LVIF_TEXT;
        if ((in.mask & LVIF_IMAGE) && in.iImage != before.image)
            changed |= LVIF_IMAGE;
        if ((in.mask & LVIF_PARAM) && in.lParam != before.param)
            changed |= LVIF_PARAM;
    }
    UINT mask = (in.mask & LVIF_STATE) ? in.stateMask : 0;
    UINT old_state = before.state;
    UINT new_state = apply(old_state, in.state, mask);
    if (new_state != old_state)
        changed |= LVIF_STATE;
    // An indent change is stored at once and sends no notification, so a refusal further down does
    // not undo it.
    if (!od && (in.mask & LVIF_INDENT) && in.iIndent != before.indent) {
        l.items[static_cast<size_t>(index)].indent = in.iIndent;
        invalidate_item(hwnd, l, index);
    }
    // Setting what is already there succeeds without notifying, which also spares handlers that
    // set the same state again.
    if (!changed)
        return true;
    // A nonzero answer refuses the whole change, not just one field of it.
    if (notify_item(hwnd, LVN_ITEMCHANGING, index, 0, new_state, old_state, changed, before.param) != 0)
        return false;
    if (!IsWindow(hwnd) || !valid(l, index))
        return false;
    // Compared with the state as it is now, since the handler may already have changed it.
    UINT gained = new_state & ~l.items[static_cast<size_t>(index)].state;
    if ((gained & LVIS_SELECTED) && (style_of(hwnd) & LVS_SINGLESEL))
        for (int i = 0; i < count(l); ++i)
            if (i != index && (l.items[static_cast<size_t>(i)].state & LVIS_SELECTED))
                change_state(hwnd, l, i, 0, LVIS_SELECTED);
    // The validity test also covers a focus of -1, where no item has it.
    if ((gained & LVIS_FOCUSED) && l.focus != index && valid(l, l.focus))
        change_state(hwnd, l, l.focus, 0, LVIS_FOCUSED);
    if (!IsWindow(hwnd) || !valid(l, index))
        return false;
    Item& item = l.items[static_cast<size_t>(index)];
    if (changed & LVIF_TEXT) {
        if (item.texts.empty())
            item.texts.emplace_back();
        Text& t = item.texts.front();
        t.callback = in.pszText == LPSTR_TEXTCALLBACK;
        // A null text is stored as an empty string, which same_text treats as equal to null.
        t.text = (t.callback || !in.pszText) ? std::u16string() : std::u16string(in.pszText);
    }
    if (changed & LVIF_IMAGE)
        item.image = in.iImage;
    if (changed & LVIF_PARAM) {
        item.param = in.lParam;
        // The sort index has to be rebuilt once a param differs.
        l.sort_index_ready = false;
    }
    old_state = item.state;
    // Applied to the current state, so bits outside the mask that handlers changed meanwhile are
    // kept.
    item.state = apply(item.state, in.state, mask);
    if (item.state & LVIS_FOCUSED)
        l.focus = index;
    else if (l.focus == index)
        l.focus = -1;
    // The first item selected becomes the mark; a mark already set stays.
    if ((item.state & ~old_state & LVIS_SELECTED) && l.mark < 0)
        l.mark = index;
    invalidate_item(hwnd, l, index);
    notify_item(hwnd, LVN_ITEMCHANGED, index, 0, item.state, old_state, changed, item.param);
    return true;
}

bool change_state(HWND hwnd, ListView& l, int index, UINT state, UINT mask) {
    LVITEMW in{};
    in.mask = LVIF_STATE;
    in.iItem = index;
    in.state = state;
    in.stateMask = mask;
    return change_item(hwnd, l, index, in);
}

void select_only(HWND hwnd, ListView& l, int index) {
    for (int i = 0; i < count(l) && IsWindow(hwnd); ++i)
        if (i != index && (l.items[static_cast<size_t>(i)].state & LVIS_SELECTED))
            change_state(hwnd, l, i, 0, LVIS_SELECTED);
    // An index outside the list, such as -1, just clears the selection.
    if (!IsWindow(hwnd) || !valid(l, index))
        return;
    l.mark = index;
    // Selection and focus go in one call, so the item gets a single pair of notifications for
    // both.
    change_state(hwnd, l, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

} // namespace olza::commctrl::lv
