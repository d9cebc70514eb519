// The phone book list view.

#include "libs/gnssprefs/phone_list.h"

namespace olza::gnssprefs {

// Returns what InsertItem returns: the new row's position, or -1 when the insert fails.
int PhoneList::append(LPARAM id) {
    return InsertItem(LVIF_TEXT | LVIF_STATE | LVIF_PARAM, GetItemCount(), u"",
                      INDEXTOSTATEIMAGEMASK(kUnticked), LVIS_STATEIMAGEMASK, 0, id);
}

void PhoneList::put(int row, const TelEntry& entry, int image) {
    set_image(row, image);
    SetItemText(row, 0, entry.name.c_str());
    SetItemText(row, 1, entry.number.c_str());
    SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void PhoneList::select(int row) {
    // Item -1 addresses every row. Clearing them all first keeps a row selected earlier from
    // staying selected beside the new one.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetSelectionMark(row);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(row, FALSE);
}

TelEntry PhoneList::entry(int row) const {
    return {GetItemText(row, 0).GetString(), GetItemText(row, 1).GetString()};
}

int PhoneList::image(int row) const {
    // The state image index sits in bits 12 to 15 of the item state: kTicked is held as 0x2000,
    // and 0x2000 >> 12 gives 2 again.
    return static_cast<int>((GetItemState(row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12);
}

void PhoneList::set_image(int row, int image) {
    SetItemState(row, INDEXTOSTATEIMAGEMASK(image), LVIS_STATEIMAGEMASK);
}

void PhoneList::untick_all() {
    for (int row = 0, n = GetItemCount(); row < n; ++row)
        set_image(row, kUnticked);
}

bool PhoneList::any_ticked() const {
    for (int row = 0, n = GetItemCount(); row < n; ++row)
        if (image(row) == kTicked)
            return true;
    return false;
}

int PhoneList::find(LPARAM id) const {
    LVFINDINFO info{};
    // The search compares item data, not text, so rows with equal names are still told apart.
    info.flags = LVFI_PARAM;
    info.lParam = id;
    return FindItem(&info);
}

int PhoneList::state_image_at(POINT point) const {
    int row = HitTest(CPoint(point));
    if (row < 0)
        return -1;
    RECT icon{};
    GetItemRect(row, &icon, LVIR_ICON);
    // The state image is drawn to the left of the icon area, so a hit on the row at x = icon.left
    // or beyond is not on the box.
    return point.x < icon.left ? row : -1;
}

} // namespace olza::gnssprefs
