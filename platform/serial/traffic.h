#pragma once
// The bytes each serial device has moved in this process, for tests that pace a manual clock
// against a peer answering on a thread of its own. Internal to platform/serial.

#include <cstdint>
#include <string>

namespace olza::serial_detail {

class SerialPort;

void traffic_opened(const SerialPort* port, const std::string& device);
void traffic_closed(const SerialPort* port);
// Bytes written to the device, and bytes taken from it (read, or thrown away by a purge).
void traffic_moved(const SerialPort* port, uint64_t written, uint64_t taken);

} // namespace olza::serial_detail
