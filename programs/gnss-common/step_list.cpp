#include "programs/gnss-common/step_list.h"

#include "libs/formkit/column_width.h"

#include "platform/mfc/dc.h"
#include "platform/user/metrics.h"

namespace olza::gnsscommon {

void StepList::SetUp() {
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    ShowWholeRows();
    RECT client{};
    GetClientRect(&client);
    int width = client.right - client.left;
    // A list shorter than its steps scrolls: leave room for the bar it is about to get, so that
    // the column never needs a horizontal one.
    if (!(GetStyle() & WS_VSCROLL) && GetCountPerPage() < GetItemCount())
        width -= GetSystemMetrics(SM_CXVSCROLL);
    SetColumnWidth(0, width);
}

void StepList::ShowWholeRows() {
    formkit::ShowWholeRows(GetSafeHwnd());
    // The current step stays in sight.
    const int current = GetNextItem(-1, LVNI_SELECTED);
    if (current >= 0)
        EnsureVisible(current, FALSE);
}

void StepList::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC* dc = CDC::FromHandle(item->hDC);
    RECT r = item->rcItem;
    dc->FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
    r.left += 2;
    COLORREF text = GetSysColor(item->itemData != 0 ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    if (item->itemState & ODS_SELECTED) {
        dc->FillSolidRect(&r, GetSysColor(COLOR_HIGHLIGHT));
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    r.left += 2;
    const COLORREF oldColour = dc->SetTextColor(text);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CString label = GetItemText(static_cast<int>(item->itemID), 0);
    dc->DrawText(label.GetString(), label.GetLength(), &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

} // namespace olza::gnsscommon
