// "COMn:" for CreateFile: the opener registered with platform/files.

#include "platform/serial/comm.h"

#include "platform/serial/port_config.h"
#include "platform/serial/serial_port.h"

#include <mutex>

namespace olza {

HANDLE serial_open(std::u16string_view name, DWORD access, DWORD share, DWORD creation, DWORD flags) {
    (void)access;
    (void)share; // ports are exclusive whatever the share mode, as on the device
    (void)flags;
    auto number = serial_detail::port_number(name);
    if (!number) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (creation != OPEN_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // A port that is not configured does not exist, like a port the device does not have.
    auto device = serial_detail::configured_device(*number);
    if (!device) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto port = serial_detail::SerialPort::open(*device);
    if (!port)
        return INVALID_HANDLE_VALUE;
    HANDLE h = handle_insert(port);
    port->attach(h);
    return h;
}

void serial_register() {
    static std::once_flag once;
    std::call_once(once, [] { register_device_opener(u"COM", serial_open); });
}

namespace {
// Loading the library makes the ports reachable through CreateFile; unloading it takes them
// away again. The registry lives in the files library, which may outlive this one (a library
// that pulled the ports in is freed): an opener left behind would point into unmapped code.
struct Registration {
    Registration() { serial_register(); }
    ~Registration() { register_device_opener(u"COM", nullptr); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
};
const Registration k_registration;
} // namespace

} // namespace olza
