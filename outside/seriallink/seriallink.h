#pragma once
// seriallink: the collector's RS-232C port for the transfer programs, one port per process.
// Parameter texts are "speed,parity,length,stop" such as "9600,N,8,1".

#include "platform/core/types.h"

#define SERIALLINK_API __attribute__((visibility("default")))

extern "C" {

// 0 when the port is open with those settings; nonzero when the name, the text or the port
// is refused. An open port is closed first.
SERIALLINK_API int Rs_Open(const WCHAR* port, const WCHAR* params);
SERIALLINK_API int Rs_OpenX(const WCHAR* port, const WCHAR* params);
// Harmless when the port is not open.
SERIALLINK_API void Rs_Close(void);
// The number of bytes sent; 0 when the port is not open.
SERIALLINK_API int Rs_Send(const void* data, int n);
// Never waits: 1 when a byte was stored, 0 when none was waiting or the port is not open.
SERIALLINK_API int Rs_Recv(void* buf, int n);
// Waits at most ms milliseconds for a byte to arrive, sleeping meanwhile: 1 when one waits (the
// next Rs_Recv gives it), 0 after the time-out, on a line that has hung up, or without a port.
SERIALLINK_API int Rs_WaitRecv(int ms);
// 0 discards received bytes, 1 both directions; either clears a pending line error.
SERIALLINK_API void Rs_Flush(int which);
// Nonzero while a parity, framing or overrun error seen since the last flush is pending.
SERIALLINK_API int Rs_Error(void);
// The serial settings screen (speed, parity, length, stop bits of the settings store).
SERIALLINK_API int Rs_Joken_Set(const WCHAR* empty);

} // extern "C"
