/*
 * Adds up bytes per device name in one process-wide registry guarded by a single mutex. A port is
 * entered with its device when opened, and traffic_moved() finds the device through the port's
 * address, so bytes reported before opening or after closing are dropped. Totals outlive the
 * ports: a device opened again goes on from its old counts.
 */
#include "platform/serial/traffic.h"

#include "platform/serial/serial_port.h"
#include "platform/serial/serial_testing.h"

#include <map>
#include <mutex>

namespace olza {

namespace {

struct Counts {
    uint64_t written = 0, taken = 0;
};

struct Registry {
    std::mutex lock;
    std::map<const serial_detail::SerialPort*, std::string> open; // port → its device
    std::map<std::string, Counts> counts;                         // by device, for the process
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

namespace serial_detail {

void traffic_opened(const SerialPort* port, const std::string& device) {
    std::lock_guard g(registry().lock);
    registry().open[port] = device;
}

void traffic_closed(const SerialPort* port) {
    std::lock_guard g(registry().lock);
    registry().open.erase(port);
}

void traffic_moved(const SerialPort* port, uint64_t written, uint64_t taken) {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    auto it = r.open.find(port);
    if (it == r.open.end())
        return;
    Counts& c = r.counts[it->second];
    c.written += written;
    c.taken += taken;
}

} // namespace serial_detail

SerialTraffic serial_traffic(const std::string& device) {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    SerialTraffic t;
    // find() rather than [], so asking about an unknown device adds no entry and gives zero
    // totals.
    if (auto it = r.counts.find(device); it != r.counts.end()) {
        t.written = it->second.written;
        t.taken = it->second.taken;
    }
    // A port leaves the registry before it closes, so every one here is still open.
    for (const auto& [port, name] : r.open)
        if (name == device) {
            ++t.open_ports;
            // Runs under the registry's lock, which is not recursive, so unread() must not call
            // back into the traffic functions.
            t.unread += port->unread();
        }
    return t;
}

} // namespace olza
