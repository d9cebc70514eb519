// The list view's WM_NOTIFY records.

#include "platform/user/commctrl/listview_internal.h"

#include <string>
#include <vector>

namespace olza::commctrl::lv {

// Builds the records the list view sends through WM_NOTIFY and hands each to send_notify. A record
// starts zeroed, gets the fields its notification carries, and goes out by its leading NMHDR, from
// which the receiver gets back to the whole structure. Most senders return the handler's answer,
// while ask_text reads the reply out of the record itself.
LRESULT notify_simple(HWND hwnd, UINT code) {
    NMHDR header{};
    return send_notify(hwnd, code, &header);
}

LRESULT notify_item(HWND hwnd, UINT code, int index, int subitem, UINT new_state, UINT old_state,
                    UINT changed, LPARAM param) {
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.iSubItem = subitem;
    nm.uNewState = new_state;
    nm.uOldState = old_state;
    nm.uChanged = changed;
    nm.lParam = param;
    return send_notify(hwnd, code, &nm.hdr);
}

LRESULT notify_activate(HWND hwnd, UINT code, const LVHITTESTINFO& hit, LPARAM param) {
    NMITEMACTIVATE nm{};
    nm.iItem = hit.iItem;
    nm.iSubItem = hit.iSubItem;
    nm.ptAction = hit.pt;
    nm.lParam = param;
    return send_notify(hwnd, code, &nm.hdr);
}

LRESULT notify_key(HWND hwnd, WORD vk) {
    NMLVKEYDOWN nm{};
    nm.wVKey = vk;
    nm.flags = 0;
    return send_notify(hwnd, LVN_KEYDOWN, &nm.hdr);
}

// The answer is copied into out before the local buffer goes away. With no text supplied, out is
// emptied and the result is false.
bool ask_text(HWND hwnd, int index, int column, LPARAM param, UINT state, std::u16string* out) {
    // The suite's handlers fill the buffer or point pszText at their own text; a last unit
    // kept zero ends a text that filled the buffer without its terminator.
    std::vector<char16_t> buffer(261, 0);
    NMLVDISPINFOW nm{};
    nm.item.mask = LVIF_TEXT;
    nm.item.iItem = index;
    nm.item.iSubItem = column;
    nm.item.state = state;
    nm.item.pszText = buffer.data();
    // The handler is told 260 units of the 261, so the last one stays ours for the terminator.
    nm.item.cchTextMax = static_cast<int>(buffer.size()) - 1;
    nm.item.lParam = param;
    send_notify(hwnd, LVN_GETDISPINFO, &nm.hdr);
    buffer.back() = 0;
    const char16_t* text = nm.item.pszText;
    if (!text || text == LPSTR_TEXTCALLBACK) {
        out->clear();
        return false;
    }
    *out = text;
    return true;
}

LRESULT notify_label(HWND hwnd, UINT code, int index, LPWSTR text, LPARAM param) {
    NMLVDISPINFOW nm{};
    nm.item.mask = LVIF_TEXT | LVIF_PARAM;
    nm.item.iItem = index;
    nm.item.iSubItem = 0;
    nm.item.pszText = text;
    // The length counts the terminator: "abc" gives 4, and a null text gives 0.
    nm.item.cchTextMax = text ? static_cast<int>(std::char_traits<char16_t>::length(text)) + 1 : 0;
    nm.item.lParam = param;
    return send_notify(hwnd, code, &nm.hdr);
}

} // namespace olza::commctrl::lv
