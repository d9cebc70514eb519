/*
 * Moves the send settings between their stored values and the controls of two dialogs.
 * PartialRangeDialog handles the station number range, and SendDetailDialog builds on it with the
 * station mode and the point class filter. Opening a dialog loads the controls from the getters,
 * ticks only grey or free other controls, and the setters are called in OnOK alone. The derived
 * class steers the greying of the range through the virtual range_allowed.
 */
#include "programs/planesend/detail_dialogs.h"

#include "programs/planesend/planesend_resource.h"
#include "programs/planesend/send_settings.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/edit.h"

#include <string>

namespace olza::planesend {

namespace {

// Zero shows as an empty field, which number() reads back as 0.
std::u16string shown(int v) {
    if (v == 0)
        return u"";
    const std::string digits = std::to_string(v);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

BEGIN_MESSAGE_MAP(PartialRangeDialog, TDialog)
ON_BN_CLICKED(IDC_SEND_PARTIAL, OnPartialTick)
END_MESSAGE_MAP()

PartialRangeDialog::PartialRangeDialog(CWnd* parent, UINT templateId)
    : TDialog(templateId != 0 ? templateId : IDD_SEND_RANGE, parent) {}

// Reads leading digits only: "12a" gives 12, and an empty field or a leading sign gives 0. The
// bound on v ends the loop long before an int could overflow.
int PartialRangeDialog::number(int id) const {
    WCHAR text[8] = {};
    ::GetDlgItemText(GetSafeHwnd(), id, text, 8);
    int v = 0;
    for (const WCHAR* p = text; *p >= u'0' && *p <= u'9' && v < 100000; ++p)
        v = v * 10 + (*p - u'0');
    return v;
}

BOOL PartialRangeDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    int flag = 0, low = 0, high = 0;
    GetPartialRange(&flag, &low, &high);
    CheckDlgButton(IDC_SEND_PARTIAL, flag != 0 ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {IDC_SEND_LOW, IDC_SEND_HIGH})
        ::SendMessage(::GetDlgItem(GetSafeHwnd(), id), EM_LIMITTEXT, 5, 0);
    SetDlgItemText(IDC_SEND_LOW, shown(low).c_str());
    SetDlgItemText(IDC_SEND_HIGH, shown(high).c_str());
    // In a SendDetailDialog this already calls the derived range_allowed, before the radio buttons
    // are set.
    enable_range();
    return TRUE;
}

void PartialRangeDialog::enable_range() {
    const bool allowed = range_allowed();
    const bool ticked = IsDlgButtonChecked(IDC_SEND_PARTIAL) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SEND_PARTIAL), allowed);
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SEND_LOW), allowed && ticked);
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SEND_HIGH), allowed && ticked);
}

void PartialRangeDialog::OnPartialTick() {
    enable_range();
}

// The tick counts even while the route form greys it.
void PartialRangeDialog::OnOK() {
    if (IsDlgButtonChecked(IDC_SEND_PARTIAL) == BST_CHECKED) {
        const int first = number(IDC_SEND_LOW);
        // A first number of 0 or an empty field turns the range off although the box is ticked.
        if (first != 0)
            SetPartialRange(1, first, number(IDC_SEND_HIGH));
        else
            SetPartialRange(0, 0, 0);
    } else {
        SetPartialRange(0, 0, 0);
    }
    EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(SendDetailDialog, PartialRangeDialog)
ON_BN_CLICKED(IDC_SEND_BY_STATION, OnByStation)
ON_BN_CLICKED(IDC_SEND_ROUTE, OnRoute)
ON_BN_CLICKED(IDC_SEND_TYPE_ONLY, OnTypeTick)
END_MESSAGE_MAP()

SendDetailDialog::SendDetailDialog(CWnd* parent) : PartialRangeDialog(parent, IDD_SEND_DETAIL) {}

// A route send takes no range, so the route button greys it.
bool SendDetailDialog::range_allowed() const {
    return IsDlgButtonChecked(IDC_SEND_ROUTE) != BST_CHECKED;
}

BOOL SendDetailDialog::OnInitDialog() {
    PartialRangeDialog::OnInitDialog();
    CheckRadioButton(IDC_SEND_BY_STATION, IDC_SEND_ROUTE,
                     GetStationSendMode() == 1 ? IDC_SEND_ROUTE : IDC_SEND_BY_STATION);
    CheckDlgButton(IDC_SEND_TYPE_ONLY, GetTypeFilterOn() != 0 ? BST_CHECKED : BST_UNCHECKED);
    const int type = GetTypeFilterIndex();
    // A stored type outside 0 to 3 falls back to the first button, so one is always chosen.
    CheckRadioButton(IDC_SEND_TYPE0, IDC_SEND_TYPE3, IDC_SEND_TYPE0 + (type >= 0 && type <= 3 ? type : 0));
    // Repeated after the base class did it, because the answer depends on the route button set
    // just above.
    enable_range();
    enable_types();
    return TRUE;
}

void SendDetailDialog::enable_types() {
    const bool on = IsDlgButtonChecked(IDC_SEND_TYPE_ONLY) == BST_CHECKED;
    for (int id = IDC_SEND_TYPE0; id <= IDC_SEND_TYPE3; ++id)
        ::EnableWindow(::GetDlgItem(GetSafeHwnd(), id), on);
}

void SendDetailDialog::OnByStation() {
    enable_range();
}

void SendDetailDialog::OnRoute() {
    enable_range();
}

void SendDetailDialog::OnTypeTick() {
    enable_types();
}

void SendDetailDialog::OnOK() {
    // The controls are read before the base OnOK, which stores the range and ends the dialog.
    const int route = IsDlgButtonChecked(IDC_SEND_ROUTE) == BST_CHECKED ? 1 : 0;
    int type = 0;
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(IDC_SEND_TYPE0 + i) == BST_CHECKED)
            type = i;
    const int filter = IsDlgButtonChecked(IDC_SEND_TYPE_ONLY) == BST_CHECKED ? 1 : 0;
    PartialRangeDialog::OnOK();
    SetStationSendMode(route);
    SetTypeFilterOn(filter);
    // The chosen type is stored even with the filter off, so it is shown again next time.
    SetTypeFilterIndex(type);
}

} // namespace olza::planesend
