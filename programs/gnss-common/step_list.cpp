#include "programs/gnss-common/step_list.h"

#include "platform/mfc/dc.h"
#include "platform/user/metrics.h"

namespace olza::gnsscommon {

void StepList::SetUp() {
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    RECT client{};
    GetClientRect(&client);
    SetColumnWidth(0, client.right - client.left);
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
