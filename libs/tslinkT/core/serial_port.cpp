/*
 * Wraps the system's serial calls for a worker that polls. A port is opened, then configured, then
 * read and written, and finally closed; a failed SerialConfigure leaves the handle open for the
 * caller to close. Reads return at once, so the worker can turn to its send queue between them.
 */
#include "libs/tslinkT/core/serial_port.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/serial/comm.h"

namespace {
constexpr DWORD k_purge_all = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
} // namespace

HANDLE SerialOpen(const WCHAR* name, DWORD receive_queue, DWORD send_queue) {
    HANDLE port = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        return INVALID_HANDLE_VALUE;
    PurgeComm(port, k_purge_all);
    if (!SetupComm(port, receive_queue, send_queue)) {
        CloseHandle(port);
        return INVALID_HANDLE_VALUE;
    }
    COMMTIMEOUTS t{};
    // MAXDWORD here with both read totals at zero makes ReadFile return immediately. With all of
    // them zero it would wait until the whole buffer was filled.
    t.ReadIntervalTimeout = MAXDWORD;
    SetCommTimeouts(port, &t);
    return port;
}

bool SerialConfigure(HANDLE port, DWORD baud, BYTE data_bits, BYTE parity, BYTE stop_bits) {
    PurgeComm(port, k_purge_all);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // The current state is read first, so that fields not set below keep the driver's values.
    if (!GetCommState(port, &dcb))
        return false;
    dcb.fBinary = 1;
    dcb.fParity = 1;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutxCtsFlow = 0;
    dcb.fOutxDsrFlow = 0;
    dcb.fDsrSensitivity = 0;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.fErrorChar = 0;
    dcb.fNull = 0;
    // With this on, a line error would stop further reads and writes until the error was cleared.
    dcb.fAbortOnError = 0;
    dcb.BaudRate = baud;
    dcb.ByteSize = data_bits;
    dcb.Parity = parity;
    dcb.StopBits = stop_bits;
    return SetCommState(port, &dcb) != 0;
}

int SerialRead(HANDLE port, uint8_t* buffer, int capacity) {
    DWORD errors = 0;
    COMSTAT stat{};
    // Fetches and clears the pending line errors and also gives the number of bytes queued. That
    // count bounds the draining loop below, so bytes arriving later are left for the next call.
    if (!ClearCommError(port, &errors, &stat))
        return 0;
    if (errors != 0) {
        // Bytes that came with a line error cannot be trusted.
        for (DWORD i = 0; i < stat.cbInQue; ++i) {
            uint8_t b = 0;
            DWORD n = 0;
            ReadFile(port, &b, 1, &n, nullptr);
        }
        return 0;
    }
    if (stat.cbInQue == 0 || capacity <= 0)
        return 0;
    DWORD n = 0;
    if (!ReadFile(port, buffer, static_cast<DWORD>(capacity), &n, nullptr))
        return 0;
    return static_cast<int>(n);
}

int SerialWrite(HANDLE port, const uint8_t* bytes, int length) {
    DWORD n = 0;
    if (length <= 0 || !WriteFile(port, bytes, static_cast<DWORD>(length), &n, nullptr))
        return 0;
    return static_cast<int>(n);
}

void SerialClose(HANDLE port) {
    if (port == INVALID_HANDLE_VALUE)
        return;
    // Output still queued in the driver is discarded, not sent.
    PurgeComm(port, k_purge_all);
    CloseHandle(port);
}
