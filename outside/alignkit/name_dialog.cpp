#include "outside/alignkit/name_dialog.h"

#include "outside/alignkit/alignkit_resource.h"
#include "outside/alignkit/conditions.h"

#include "platform/files/registry.h"
#include "platform/user/controls/edit.h"
#include "platform/mfc/wnd.h"

#include <string>

namespace alignkit {

namespace {
// MakePointName puts at most this much of the IP name into a point name.
constexpr int kNameChars = 16;
} // namespace

bool store_ip_name(const char16_t* name) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kConditionsKey, 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const std::u16string text(name);
    const LONG result = RegSetValueEx(key, u"IpName", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                      static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

NameConditionsDialog::NameConditionsDialog(HWND parent)
    : CDialog(IDD_ALIGN_NAME_CONDITIONS, CWnd::FromHandle(parent)) {}

BOOL NameConditionsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    const AlignConditions c = load_conditions();
    SendDlgItemMessage(IDC_ALIGN_IP_NAME, EM_LIMITTEXT, kNameChars, 0);
    SetDlgItemText(IDC_ALIGN_IP_NAME, c.ipName);
    return TRUE;
}

void NameConditionsDialog::OnOK() {
    CString name;
    GetDlgItemText(IDC_ALIGN_IP_NAME, name);
    // A name the registry refuses is not confirmed: the dialog stays with what was typed.
    if (!store_ip_name(std::u16string(name.GetString()).substr(0, kNameChars).c_str()))
        return;
    CDialog::OnOK();
}

} // namespace alignkit
