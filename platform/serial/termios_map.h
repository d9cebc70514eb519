#pragma once
// DCB line settings to termios and back. Internal to platform/serial; pure functions so the
// mapping is tested without a device (a pty keeps neither parity nor character size).

#include "platform/serial/comm_types.h"

#include <termios.h>

#include <optional>

namespace olza::serial_detail {

std::optional<speed_t> speed_for_baud(DWORD baud);
std::optional<DWORD> baud_for_speed(speed_t speed);

// Puts t into raw mode with the DCB's speed, character size, parity, stop bits and flow
// control. False when termios cannot take a value (an unknown baud rate, a size outside 5..8,
// an unknown parity or stop-bit code); t is then unchanged. 1.5 stop bits become 2.
bool termios_from_dcb(const DCB& dcb, termios& t);

// A DCB with t's speed, character size, parity and stop bits, and the device's defaults for the
// rest: binary, DTR and RTS on, no flow control.
DCB dcb_from_termios(const termios& t);

} // namespace olza::serial_detail
