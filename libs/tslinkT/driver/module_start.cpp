/*
 * Builds the library's long-lived objects at load and takes them down at unload, keeping them in
 * one function-local static. TsModuleStart and TsModuleStop do nothing when called twice in a row.
 * A port factory has to be set before the start, which calls it once; one set later takes effect
 * at the next start.
 */
#include "libs/tslinkT/driver/module_start.h"

#include "libs/tslinkT/driver/camera_object.h"
#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/power_monitor.h"
#include "libs/tslinkT/driver/serial_channel.h"
#include "libs/tslinkT/driver/thread_registry.h"

#include "outside/padstate/padstate.h"

#include "platform/com/com_api.h"
#include "platform/files/registry.h"

#include <memory>

namespace {

struct Module {
    bool started = false;
    PassThroughPortFactory port_factory = nullptr;
    bool com = false;
    int status_bar_mode = 0;
    std::unique_ptr<TsSerialChannel> port;
};

// Constructed on the first call, so the port factory can be stored before TsModuleStart has run.
Module& module() {
    static Module m;
    return m;
}

int read_status_bar_mode() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return 0;
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    const LONG r =
        RegQueryValueEx(key, u"StatusBarMode", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // The value is unsigned, so 3 and 0xFFFFFFFF alike fall back to 0, as does a value of another
    // type or size.
    if (r != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value || value >= 3)
        return 0;
    return static_cast<int>(value);
}

} // namespace

void TsModuleStart() {
    Module& m = module();
    if (m.started)
        return;
    // S_FALSE, returned when this thread has COM already, also counts as success and needs its own
    // CoUninitialize. After a failure m.com stays false and the stop leaves COM alone.
    m.com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    InitRegistry();
    StartPowerMonitor();
    Padstate_AppInitialize();
    m.port = m.port_factory ? m.port_factory() : std::make_unique<TsSerialChannel>(0);
    m.status_bar_mode = read_status_bar_mode();
    CameraModuleStart();
    LinkServerModuleStart();
    m.started = true;
    ReleaseLinkLock();
}

void TsModuleStop() {
    Module& m = module();
    if (!m.started)
        return;
    m.started = false;
    LinkServerModuleStop();
    CameraModuleStop();
    m.port.reset();
    Padstate_AppDeinitialize();
    StopPowerMonitor();
    ShutdownRegistry();
    ResetLinkConnection();
    SetStatusBarWindow(nullptr);
    if (m.com)
        CoUninitialize();
    m.com = false;
}

void SetPassThroughPortFactory(PassThroughPortFactory factory) {
    module().port_factory = factory;
}

bool TsModuleStarted() {
    return module().started;
}

int StatusBarMode() {
    return module().status_bar_mode;
}

TsSerialChannel* PassThroughPort() {
    return module().port.get();
}
