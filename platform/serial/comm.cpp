// The serial-port calls: each finds the port behind the handle and hands over.

#include "platform/serial/comm.h"

#include "platform/serial/serial_port.h"
#include "platform/serial/serial_testing.h"

using olza::serial_detail::SerialPort;

namespace {

// The shared_ptr keeps the port alive for the whole call, even when another thread closes the
// handle meanwhile. On null the last error is already set, so callers just return FALSE.
std::shared_ptr<SerialPort> port_of(HANDLE h) {
    auto port = olza::handle_get_as<SerialPort>(h);
    if (!port)
        SetLastError(ERROR_INVALID_HANDLE);
    return port;
}

BOOL invalid_parameter() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

} // namespace

// The handle is checked before the pointer, so a bad handle together with a null pointer reports
// ERROR_INVALID_HANDLE. The other calls here keep that order.
BOOL GetCommState(HANDLE hFile, LPDCB lpDCB) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    if (!lpDCB)
        return invalid_parameter();
    *lpDCB = port->state();
    return TRUE;
}

BOOL SetCommState(HANDLE hFile, LPDCB lpDCB) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    if (!lpDCB)
        return invalid_parameter();
    // set_state sets the last error itself on each failure, so only its result is passed on.
    return port->set_state(*lpDCB) ? TRUE : FALSE;
}

BOOL GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    if (!lpCommTimeouts)
        return invalid_parameter();
    *lpCommTimeouts = port->timeouts();
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    if (!lpCommTimeouts)
        return invalid_parameter();
    // A read or write copies the time-outs when it starts, so new values do not affect one that is
    // already blocked.
    port->set_timeouts(*lpCommTimeouts);
    return TRUE;
}

BOOL SetupComm(HANDLE hFile, DWORD dwInQueue, DWORD dwOutQueue) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    port->setup(dwInQueue, dwOutQueue);
    return TRUE;
}

BOOL PurgeComm(HANDLE hFile, DWORD dwFlags) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    // An unknown flag bit fails the whole call before anything is aborted or cleared.
    return port->purge(dwFlags) ? TRUE : FALSE;
}

BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    // Either pointer may be null. The pending errors are reset even when lpErrors is null, and are
    // then lost to the caller.
    port->clear_error(lpErrors, lpStat);
    return TRUE;
}

BOOL EscapeCommFunction(HANDLE hFile, DWORD dwFunc) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    return port->escape(dwFunc) ? TRUE : FALSE;
}

BOOL SetCommBreak(HANDLE hFile) {
    // The handle check and the last error come from EscapeCommFunction.
    return EscapeCommFunction(hFile, SETBREAK);
}

BOOL ClearCommBreak(HANDLE hFile) {
    return EscapeCommFunction(hFile, CLRBREAK);
}

BOOL SetCommMask(HANDLE hFile, DWORD dwEvtMask) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    // A mask of 0 is accepted here, but a WaitCommEvent started under it fails with
    // ERROR_INVALID_PARAMETER.
    port->set_mask(dwEvtMask);
    return TRUE;
}

BOOL GetCommMask(HANDLE hFile, LPDWORD lpEvtMask) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    if (!lpEvtMask)
        return invalid_parameter();
    *lpEvtMask = port->mask();
    return TRUE;
}

BOOL WaitCommEvent(HANDLE hFile, LPDWORD lpEvtMask, LPOVERLAPPED lpOverlapped) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    // wait_event writes through the pointer without checking it, so null has to be stopped here.
    if (!lpEvtMask || lpOverlapped)
        return invalid_parameter();
    return port->wait_event(lpEvtMask) ? TRUE : FALSE;
}

BOOL GetCommModemStatus(HANDLE hFile, LPDWORD lpModemStat) {
    auto port = port_of(hFile);
    if (!port)
        return FALSE;
    // On a line without modem signals, such as a pty, modem_status reports CTS, DSR and RLSD as
    // on.
    if (!lpModemStat)
        return invalid_parameter();
    *lpModemStat = port->modem_status();
    return TRUE;
}

namespace olza {

// The errors join those counted from the line, wake a blocked WaitCommEvent and stay until
// ClearCommError collects them.
bool serial_inject_line_error(HANDLE port_handle, DWORD errors) {
    auto port = port_of(port_handle);
    if (!port)
        return false;
    port->inject_line_error(errors);
    return true;
}

size_t serial_blocked_calls(HANDLE port_handle) {
    auto port = port_of(port_handle);
    // A bad handle also gives 0, as an idle port does; only the last error tells them apart.
    return port ? port->blocked_calls() : 0;
}

} // namespace olza
