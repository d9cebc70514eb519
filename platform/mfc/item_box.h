#pragma once
// What the list box and combo box wrappers share: the message results as int, a text as the
// message parameter, an item's text read into a CString, and the owner-drawn item messages
// handed to the control's DrawItem and MeasureItem.

#include "platform/mfc/cstring.h"
#include "platform/mfc/wnd.h"

namespace olza::mfc_detail {

inline int as_int(LRESULT r) {
    return static_cast<int>(r);
}

inline LPARAM text_param(LPCTSTR text) {
    return reinterpret_cast<LPARAM>(text);
}

// The item text of the given length, copied by get(buffer); empty for a length of 0 or less.
template <typename Get>
void read_item_text(CString& rString, int length, Get get) {
    if (length <= 0) {
        rString.Empty();
        return;
    }
    LPTSTR buffer = rString.GetBufferSetLength(length);
    const int copied = get(buffer);
    rString.ReleaseBuffer(copied < 0 ? 0 : copied);
}

// WM_DRAWITEM and WM_MEASUREITEM sent back to the control: handled (the result TRUE); false for
// any other message.
template <typename Box>
bool reflect_owner_draw(Box& box, UINT message, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM)
        box.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else if (message == WM_MEASUREITEM)
        box.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    else
        return false;
    if (pResult != nullptr)
        *pResult = TRUE;
    return true;
}

} // namespace olza::mfc_detail
