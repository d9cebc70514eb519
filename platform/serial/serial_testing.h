#pragma once
// For tests of code that uses serial ports: line errors cannot be made on a pty.

#include "platform/core/types.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace olza {

// Records line errors (CE_FRAME, CE_RXPARITY, CE_OVERRUN, CE_RXOVER, CE_BREAK) on an open port
// as if its driver had reported them: ClearCommError returns them and WaitCommEvent reports
// EV_ERR / EV_BREAK. False (ERROR_INVALID_HANDLE) when the handle is no port.
bool serial_inject_line_error(HANDLE port, DWORD errors);

// How many reads, writes and event waits are blocked on the port now (0 when the handle is no
// port). PurgeComm aborts only calls already under way, so a test waits for this first.
size_t serial_blocked_calls(HANDLE port);

// What the ports open on `device` (its path) have moved since the process started: bytes written,
// bytes taken (read, or thrown away by a purge), and what waits unread at them now. A test whose
// peer answers on a thread of its own compares them with the peer's counts: a byte on its way
// through the line is in neither.
struct SerialTraffic {
    uint64_t written = 0, taken = 0, unread = 0;
    int open_ports = 0;
};
SerialTraffic serial_traffic(const std::string& device);

} // namespace olza
