/*
 * Lets the user pick the link device and, for VRS, the provider, and stores them when the page is
 * left by the next button. Each mode has its own device table. For VRS the kind travels as item
 * data, while for RTK the row number itself is used as the kind, both when preselecting and when
 * saving.
 */
#include "programs/kinobs/wizard/link_device_page.h"

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"

#include "libs/prefstore/prefstore.h"

namespace olza::kinobs {

namespace {

struct Device {
    const char16_t* text;
    int kind;
};

// VRS lists its devices in its own order; RTK's carry their position as the kind.
constexpr Device kVrsDevices[] = {{u"携帯電話", kDevicePhone},
                                  {u"インターネット(Ntrip)", kDeviceNtrip},
                                  {u"その他無線機", kDeviceOtherRadio}};
// The order is part of the stored data: moving an entry or putting one in between would make a
// saved kind select another device.
constexpr Device kRtkDevices[] = {
    {u"RM-24", kDeviceRadioModem}, {u"携帯電話", kDevicePhone}, {u"その他無線機", kDeviceOtherRadio}};

// Passes over a control that the dialog does not have.
void Show(CWnd* page, int id, bool shown) {
    if (CWnd* control = page->GetDlgItem(id))
        control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

} // namespace

LinkDevicePage::LinkDevicePage() : EnvPage(IDD_ENV_DEVICE, kSlotDevice) {}

BOOL LinkDevicePage::OnInitDialog() {
    EnvPage::OnInitDialog();
    m_devices.SubclassDlgItem(IDC_ENV_LIST, this);
    m_providers.SubclassDlgItem(IDC_ENV_PROVIDER, this);
    const bool vrs = Program().vrs;
    const int kind = Settings().device;
    // Both tables must have the same number of entries: arrays of different sizes would turn into
    // pointers in the conditional, and the loop would not compile.
    for (const Device& d : vrs ? kVrsDevices : kRtkDevices) {
        const int at = m_devices.AddString(d.text);
        m_devices.SetItemData(at, static_cast<DWORD_PTR>(d.kind));
    }
    if (vrs) {
        // An RTK-only kind shows as the phone.
        m_devices.SetCurSel(kind == kDeviceOtherRadio ? 2 : kind == kDeviceNtrip ? 1 : 0);
        // The provider's row serves as its server number in both directions, so these two strings
        // must keep their order.
        m_providers.AddString(u"ジェノバ");
        m_providers.AddString(u"ＮＧＤＳ");
        m_providers.SetCurSel(GetVrsServer());
    } else {
        // A kind beyond the last row leaves the list without a selection, and Save then keeps the
        // stored kind.
        m_devices.SetCurSel(kind);
    }
    Show(this, IDC_ENV_PROVIDER, vrs);
    Show(this, IDC_ENV_VRS_LABEL, vrs);
    Show(this, IDC_ENV_VRS_NOTE, vrs);
    Show(this, IDC_ENV_RTK_NOTE, !vrs);
    return TRUE;
}

bool LinkDevicePage::Save() {
    const int at = m_devices.GetCurSel();
    if (at < 0)
        return true; // nothing chosen: the stored kind stays
    SetLinkDevice(Program().vrs ? static_cast<int>(m_devices.GetItemData(at)) : at);
    if (Program().vrs && m_providers.GetCurSel() >= 0)
        SetVrsServer(m_providers.GetCurSel());
    return true;
}

} // namespace olza::kinobs
