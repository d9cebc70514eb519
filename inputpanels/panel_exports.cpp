// The library's exports: the in-process server entry points the input-panel host and the main
// program's start-up call by name.

#include "inputpanels/panel_kind.h"
#include "inputpanels/panel_registry.h"
#include "inputpanels/panel_server.h"
#include "inputpanels/panel_window.h"

#include "platform/kernel/module.h"

#include <array>

#define PANEL_EXPORT extern "C" __attribute__((visibility("default")))

using olza::panels::this_panel;

// Each library serves the one class id of its own panel. The result pointer is cleared before the
// id is compared, so a refused caller finds null there.
PANEL_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!(rclsid == this_panel().clsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    return olza::panels::get_class_object(riid, ppv);
}

// The count covers living input methods and LockServer locks; either keeps the answer at S_FALSE.
PANEL_EXPORT HRESULT DllCanUnloadNow() {
    return olza::panels::module_count() == 0 ? S_OK : S_FALSE;
}

PANEL_EXPORT HRESULT DllRegisterServer() {
    std::array<char16_t, MAX_PATH> path{};
    DWORD length =
        GetModuleFileName(olza::panels::panel_instance(), path.data(), static_cast<DWORD>(path.size()));
    // A path that does not fit comes back cut, with the buffer size as its length. Registering it
    // would name a wrong server, so it fails instead.
    if (length == 0 || length >= path.size())
        return E_FAIL;
    return olza::panels::register_panel(this_panel(), std::u16string(path.data(), length));
}

PANEL_EXPORT HRESULT DllUnregisterServer() {
    return olza::panels::unregister_panel(this_panel());
}
