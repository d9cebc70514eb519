#include "libs/tslink/port_probe.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/serial/comm.h"

namespace olza::tslink {
namespace {

bool port_opens(LPCWSTR name) {
    HANDLE port = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(port);
    return true;
}

} // namespace

bool both_ports_open() {
    // The ports are reached through CreateFile only once the serial layer is registered.
    serial_register();
    return port_opens(u"COM1:") && port_opens(u"COM2:");
}

} // namespace olza::tslink
