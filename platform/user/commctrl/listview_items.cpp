// The list view's items: insertion, fields, deletion, search and sorting.

#include "platform/user/commctrl/listview_internal.h"

#include "platform/core/text.h"

#include <algorithm>
#include <numeric>

namespace olza::commctrl::lv {
namespace {

// Keeps the items in one vector, where an item's position is its index. Insertion, deletion and
// sorting change positions, so they also correct the focus, the mark and the edited item's index,
// which are plain numbers with a negative value for none. Texts are stored as a string or as a
// callback mark, and item_text reads both, going through ask_text when the list holds no text
// itself. Such a call can change the list, so indexes are checked again after it. While a sort
// runs its comparison can call back in, and requests that would change the number of items are
// refused.
Text text_from(LPCWSTR in) {
    Text t;
    if (in == LPSTR_TEXTCALLBACK)
        t.callback = true;
    else if (in)
        t.text = in;
    return t;
}

// The capacity counts the terminator but the result does not: ten characters into a buffer of 4
// copy three, put the 0 at out[3] and return 3.
int copy_text(const std::u16string& text, LPWSTR out, int capacity) {
    if (!out || capacity <= 0)
        return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::copy_n(text.begin(), n, out);
    out[n] = 0;
    return static_cast<int>(n);
}

// Index bookkeeping when an item comes in at `index` (delta 1) or leaves it (delta -1).
void shift(int& at, int index, int delta) {
    // A negative value means there is no such item, and it must stay that way whatever moves.
    if (at < 0)
        return;
    // Only a deletion can lose the tracked item itself. Otherwise 5 becomes 6 after an insertion
    // at 5 and 4 after a deletion at 3.
    if (delta < 0 && at == index)
        at = -1;
    else if (at >= index)
        at += delta;
}

// A bounded, stable bottom-up merge sort. Whatever the comparison answers, every step stays
// inside its two runs, so the result is always a permutation; an item moves before an earlier
// one only when the comparison says it follows it (answer > 0).
template <typename Compare>
void merge_sort(std::vector<int>& order, Compare compare) {
    size_t n = order.size();
    std::vector<int> buffer(n);
    // Runs of 1, 2, 4 and so on are merged in pairs. With fewer than two items no pass runs and
    // the comparison is never called.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            // Both ends are cut to n for a short tail: with n = 5 and width = 2, the pair at lo =
            // 4 has mid = hi = 5, an empty second run, and is simply copied.
            size_t mid = std::min(lo + width, n);
            size_t hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                buffer[k++] = compare(order[i], order[j]) > 0 ? order[j++] : order[i++];
            while (i < mid)
                buffer[k++] = order[i++];
            while (j < hi)
                buffer[k++] = order[j++];
        }
        // The merged pass becomes the input of the next one, and the old order serves as scratch
        // space.
        order.swap(buffer);
    }
}

// Marks the list as sorting, and clears that and the sort's find index however the sort ends.
struct Sorting {
    // The find index is marked stale here, so the first lookup by param during this sort builds it
    // afresh.
    explicit Sorting(ListView& l) : m_list(l) {
        m_list.sorting = true;
        m_list.sort_index_ready = false;
    }
    ~Sorting() {
        m_list.sorting = false;
        m_list.sort_index_ready = false;
        m_list.sort_index.clear();
    }
    // A copy would clear the flag when it died, while the real sort was still running.
    Sorting(const Sorting&) = delete;
    Sorting& operator=(const Sorting&) = delete;
    ListView& m_list;
};

} // namespace

int count(const ListView& l) {
    return static_cast<int>(l.items.size());
}

bool valid(const ListView& l, int index) {
    return index >= 0 && index < count(l);
}

bool owner_data(HWND hwnd) {
    return (style_of(hwnd) & LVS_OWNERDATA) != 0;
}

// With LVS_OWNERDATA the text is always asked for. Otherwise a column without a stored text gives
// an empty string, and only callback texts are asked for.
std::u16string item_text(HWND hwnd, ListView& l, int index, int column) {
    if (!valid(l, index) || column < 0)
        return {};
    const Item& item = l.items[static_cast<size_t>(index)];
    bool od = owner_data(hwnd);
    if (!od) {
        if (column >= static_cast<int>(item.texts.size()))
            return {};
        const Text& t = item.texts[static_cast<size_t>(column)];
        if (!t.callback)
            return t.text;
    }
    // Taken by value before asking, because the item reference may dangle once the call has
    // changed the list.
    LPARAM param = od ? 0 : item.param;
    UINT state = item.state;
    std::u16string out;
    ask_text(hwnd, index, column, param, state, &out);
    return out;
}

// Returns the index the item really got, or -1.
LRESULT insert_item(HWND hwnd, ListView& l, const LVITEMW* in) {
    if (!in || in->iSubItem != 0 || in->iItem < 0 || owner_data(hwnd) || l.sorting)
        return -1;
    // An index past the end appends: 100 in a list of three items becomes 3.
    int index = std::min(in->iItem, count(l));
    Item item;
    if (in->mask & LVIF_TEXT)
        item.texts.push_back(text_from(in->pszText));
    if (in->mask & LVIF_IMAGE)
        item.image = in->iImage;
    if (in->mask & LVIF_PARAM)
        item.param = in->lParam;
    if (in->mask & LVIF_INDENT)
        item.indent = in->iIndent;
    // Only bits named in stateMask count, and without LVIF_STATE none do.
    UINT state = (in->mask & LVIF_STATE) ? in->state & in->stateMask : 0;
    // Selection and focus are held back here because they affect other items too; they are applied
    // below, once the item is in place.
    item.state = initial_check(l, state & ~(LVIS_SELECTED | LVIS_FOCUSED));
    l.items.insert(l.items.begin() + index, std::move(item));
    // These must move before the new item can take the focus. With the focus on 2 and an insertion
    // at 0, it becomes 3, so the code below clears the bit on the right item.
    shift(l.focus, index, 1);
    shift(l.mark, index, 1);
    shift(l.edit_item, index, 1);
    // Selection and focus given with the item follow the usual rules, without notifications.
    if (state & LVIS_FOCUSED) {
        if (valid(l, l.focus))
            l.items[static_cast<size_t>(l.focus)].state &= ~LVIS_FOCUSED;
        l.focus = index;
        l.items[static_cast<size_t>(index)].state |= LVIS_FOCUSED;
    }
    // The new item does not carry the bit yet, so single selection can clear the whole list first
    // and then set it here.
    if (state & LVIS_SELECTED) {
        if (style_of(hwnd) & LVS_SINGLESEL)
            for (Item& other : l.items)
                other.state &= ~LVIS_SELECTED;
        l.items[static_cast<size_t>(index)].state |= LVIS_SELECTED;
        if (l.mark < 0)
            l.mark = index;
    }
    redraw(hwnd);
    return index;
}

LRESULT set_item(HWND hwnd, ListView& l, const LVITEMW* in) {
    if (!in || !valid(l, in->iItem))
        return FALSE;
    int column = in->iSubItem;
    // Column 0 is accepted even when the list has no columns; higher ones must exist.
    if (column < 0 || (column > 0 && column >= static_cast<int>(l.columns.size())))
        return FALSE;
    if (column == 0)
        return change_item(hwnd, l, in->iItem, *in) ? TRUE : FALSE;
    // Subitems hold a text only, and changing it says nothing.
    if (owner_data(hwnd))
        return FALSE;
    if (in->mask & LVIF_TEXT) {
        Item& item = l.items[static_cast<size_t>(in->iItem)];
        // Texts grow on demand: setting column 3 of an item with one text makes four, and the
        // skipped ones stay empty.
        if (item.texts.size() <= static_cast<size_t>(column))
            item.texts.resize(static_cast<size_t>(column) + 1);
        item.texts[static_cast<size_t>(column)] = text_from(in->pszText);
        invalidate_item(hwnd, l, in->iItem);
    }
    return TRUE;
}

LRESULT get_item(HWND hwnd, ListView& l, LVITEMW* out) {
    if (!out || !valid(l, out->iItem) || out->iSubItem < 0)
        return FALSE;
    if (out->iSubItem > 0 && out->iSubItem >= static_cast<int>(l.columns.size()))
        return FALSE;
    if (out->mask & LVIF_TEXT) {
        std::u16string text = item_text(hwnd, l, out->iItem, out->iSubItem);
        copy_text(text, out->pszText, out->cchTextMax);
        // Fetching the text may have removed items, so the index is checked again before a
        // reference is taken.
        if (!valid(l, out->iItem))
            return FALSE;
    }
    const Item& item = l.items[static_cast<size_t>(out->iItem)];
    // Only the item itself has an image; a subitem reports 0.
    if (out->mask & LVIF_IMAGE)
        out->iImage = out->iSubItem == 0 ? item.image : 0;
    if (out->mask & LVIF_PARAM)
        out->lParam = owner_data(hwnd) ? 0 : item.param;
    if (out->mask & LVIF_STATE)
        out->state = item.state & out->stateMask;
    if (out->mask & LVIF_INDENT)
        out->iIndent = item.indent;
    return TRUE;
}

// Returns the number of characters copied, which is less than the text's length when the buffer is
// short.
LRESULT get_item_text(HWND hwnd, ListView& l, int index, LVITEMW* out) {
    if (!out)
        return 0;
    if (!valid(l, index) || out->iSubItem < 0) {
        // The buffer is still terminated, so the caller does not read old content as the item's
        // text.
        copy_text(std::u16string(), out->pszText, out->cchTextMax);
        return 0;
    }
    return copy_text(item_text(hwnd, l, index, out->iSubItem), out->pszText, out->cchTextMax);
}

LRESULT set_item_text(HWND hwnd, ListView& l, int index, const LVITEMW* in) {
    if (!in || owner_data(hwnd))
        return FALSE;
    // Packed as a text-only item so that set_item does the index and column checks and column 0
    // takes the same path as a full change.
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.iSubItem = in->iSubItem;
    item.pszText = in->pszText;
    return set_item(hwnd, l, &item);
}

LRESULT set_item_state(HWND hwnd, ListView& l, int index, const LVITEMW* in) {
    if (!in)
        return FALSE;
    if (index != -1)
        return valid(l, index) && change_state(hwnd, l, index, in->state, in->stateMask) ? TRUE : FALSE;
    // -1: every item.
    for (int i = 0; i < count(l); ++i)
        change_state(hwnd, l, i, in->state, in->stateMask);
    // The answer is TRUE whatever the single changes returned, and for an empty list too.
    return TRUE;
}

LRESULT delete_item(HWND hwnd, ListView& l, int index) {
    if (!valid(l, index) || l.sorting)
        return FALSE;
    // The edit has to end while its item still exists and edit_item still points to it.
    if (l.edit && l.edit_item == index)
        end_edit(hwnd, l, false);
    // Ending the edit may have changed the list.
    if (!valid(l, index))
        return FALSE;
    l.items.erase(l.items.begin() + index);
    // The mark on a deleted item goes away rather than landing on a neighbour the user never
    // chose (the suite deletes "the entry at the selection mark").
    shift(l.focus, index, -1);
    shift(l.mark, index, -1);
    // An edit on another item goes on under its new index: editing 7 while 3 is deleted leaves 6.
    shift(l.edit_item, index, -1);
    // A shorter list may no longer reach the old scroll position.
    clamp_scroll(hwnd, l);
    redraw(hwnd);
    return TRUE;
}

LRESULT delete_all_items(HWND hwnd, ListView& l) {
    if (l.sorting)
        return FALSE;
    if (l.edit)
        end_edit(hwnd, l, false);
    l.items.clear();
    l.focus = -1;
    l.mark = -1;
    l.top = 0;
    redraw(hwnd);
    return TRUE;
}

LRESULT set_item_count(HWND hwnd, ListView& l, int n) {
    if (n < 0 || l.sorting)
        return FALSE;
    // For ordinary lists this only reserves memory; the number of items stays the same.
    if (!owner_data(hwnd)) {
        l.items.reserve(static_cast<size_t>(n));
        return TRUE;
    }
    if (l.edit)
        end_edit(hwnd, l, false);
    size_t before = l.items.size();
    // Owner-data lists keep an Item per row as well, since state such as selection is stored there
    // while the text is asked for.
    l.items.resize(static_cast<size_t>(n));
    for (size_t i = before; i < l.items.size(); ++i)
        l.items[i].state = initial_check(l, 0);
    // Shrinking from 100 to 10 drops a focus on 40 instead of moving it to another row.
    if (l.focus >= n)
        l.focus = -1;
    if (l.mark >= n)
        l.mark = -1;
    clamp_scroll(hwnd, l);
    redraw(hwnd);
    return TRUE;
}

int next_item(const ListView& l, int start, UINT flags) {
    // LVNI_FOCUSED and LVNI_SELECTED are the state bits they look for.
    UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED);
    bool backwards = (flags & LVNI_ABOVE) != 0;
    int step = backwards ? -1 : 1;
    // The start item itself is not examined: from 4 the search begins at 5, or at 3 with
    // LVNI_ABOVE. A negative start takes in the whole list from the matching end.
    int i = start < 0 ? (backwards ? count(l) - 1 : 0) : start + step;
    for (; valid(l, i); i += step)
        if ((l.items[static_cast<size_t>(i)].state & want) == want)
            return i;
    // With neither state flag given, want is 0 and any item matches, so this is reached only when
    // the search runs off the list.
    return -1;
}

int find_item(HWND hwnd, ListView& l, int start, const LVFINDINFOW* info) {
    int n = count(l);
    if (!info || n == 0)
        return -1;
    bool by_param = (info->flags & LVFI_PARAM) != 0;
    if (by_param && owner_data(hwnd))
        return -1;
    // A comparison often looks up items by param, and a scan each time would be slow. The indexes
    // stay usable because sort_items does not move the items until the comparisons are over.
    if (by_param && start < 0 && l.sorting) {
        if (!l.sort_index_ready) {
            l.sort_index.clear();
            for (int i = 0; i < n; ++i)
                l.sort_index.emplace(l.items[static_cast<size_t>(i)].param, i);
            l.sort_index_ready = true;
        }
        auto it = l.sort_index.find(info->lParam);
        return it == l.sort_index.end() ? -1 : it->second;
    }
    if (!by_param && !(info->flags & (LVFI_STRING | LVFI_PARTIAL)))
        return -1;
    if (!by_param && !info->psz)
        return -1;
    int first = start < 0 ? 0 : start + 1;
    bool wrap = (info->flags & LVFI_WRAP) != 0;
    // With n = 5 and start = 3, wrapping tries 4, 0, 1, 2 and finally 3 itself; without it only 4
    // is tried.
    int tries = wrap ? n : std::max(0, n - first);
    size_t len = by_param ? 0 : wcslen(info->psz);
    for (int k = 0; k < tries; ++k) {
        int i = (first + k) % n;
        if (by_param) {
            if (l.items[static_cast<size_t>(i)].param == info->lParam)
                return i;
            continue;
        }
        std::u16string text = item_text(hwnd, l, i, 0);
        // Both forms ignore case. A partial match compares only the first len characters, so a
        // shorter text cannot match.
        bool match = (info->flags & LVFI_PARTIAL)
                         ? text.size() >= len && _wcsnicmp(text.c_str(), info->psz, len) == 0
                         : _wcsicmp(text.c_str(), info->psz) == 0;
        if (match)
            return i;
        n = count(l); // a callback text may have changed the list
        // An empty list would also make the % n above divide by zero.
        if (n == 0)
            return -1;
    }
    return -1;
}

int selected_count(const ListView& l) {
    return static_cast<int>(std::count_if(l.items.begin(), l.items.end(),
                                          [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; }));
}

// Sorts a list of indexes first and moves the items only after the last comparison, so lookups
// made by the comparison see the old order throughout.
LRESULT sort_items(HWND hwnd, ListView& l, LPARAM sort_param, PFNLVCOMPARE compare) {
    if (!compare || owner_data(hwnd) || l.sorting)
        return FALSE;
    size_t n = l.items.size();
    // The comparison gets its values from this copy, not from the items, which its own calls may
    // alter.
    std::vector<LPARAM> params(n);
    for (size_t i = 0; i < n; ++i)
        params[i] = l.items[i].param;
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    {
        Sorting sorting(l);
        merge_sort(order, [&](int a, int b) {
            return compare(params[static_cast<size_t>(a)], params[static_cast<size_t>(b)], sort_param);
        });
    }
    // The comparison is the caller's code and may have destroyed the window or changed the item
    // count. The computed order then no longer fits, so nothing is moved.
    if (!IsWindow(hwnd) || l.items.size() != n)
        return FALSE;
    std::vector<Item> sorted;
    sorted.reserve(n);
    // The inverse of order, from old index to new. For order {2, 0, 1} it holds {1, 2, 0}, so a
    // focus on old item 2 becomes 0.
    std::vector<int> where(n);
    for (size_t k = 0; k < n; ++k) {
        sorted.push_back(std::move(l.items[static_cast<size_t>(order[k])]));
        where[static_cast<size_t>(order[k])] = static_cast<int>(k);
    }
    l.items.swap(sorted);
    // Focus, mark and edit stay with their items, not with their positions.
    for (int* at : {&l.focus, &l.mark, &l.edit_item})
        if (*at >= 0 && *at < static_cast<int>(n))
            *at = where[static_cast<size_t>(*at)];
    redraw(hwnd);
    return TRUE;
}

} // namespace olza::commctrl::lv
