// The port calls over platform/serial: CreateFile("COMn:") with the parsed line settings,
// reads that never wait, and line errors kept until a flush.

#include "outside/seriallink/seriallink.h"

#include "outside/seriallink/line_params.h"
#include "outside/seriallink/seriallink_testing.h"

#include "platform/serial/comm.h"

#include <string_view>

namespace {

using olza::seriallink::ParseLineParams;

struct Port {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD errors = 0; // line errors since the last flush
};

Port& port() {
    static Port p;
    return p;
}

std::u16string_view view(const WCHAR* s) {
    return s ? std::u16string_view(s) : std::u16string_view();
}

int open_port(const WCHAR* name, const WCHAR* params) {
    Rs_Close();
    const auto line = ParseLineParams(view(params));
    if (!line)
        return 1;
    olza::serial_register();
    HANDLE h = CreateFile(name ? name : u"", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 2;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    BOOL ok = GetCommState(h, &dcb);
    if (ok) {
        dcb.BaudRate = line->speed;
        dcb.ByteSize = line->length;
        dcb.Parity = line->parity;
        dcb.fParity = line->parity != NOPARITY;
        dcb.StopBits = line->stop;
        dcb.fBinary = 1;
        ok = SetCommState(h, &dcb);
    }
    // Reads return at once with what has arrived; writes wait as long as they need.
    COMMTIMEOUTS t{MAXDWORD, 0, 0, 0, 0};
    if (ok)
        ok = SetCommTimeouts(h, &t);
    if (!ok) {
        CloseHandle(h);
        return 3;
    }
    PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);
    port().handle = h;
    port().errors = 0;
    return 0;
}

// Line errors the driver reported since the last look, added to those pending.
void collect_errors() {
    DWORD errors = 0;
    if (port().handle != INVALID_HANDLE_VALUE && ClearCommError(port().handle, &errors, nullptr))
        port().errors |= errors;
}

} // namespace

extern "C" {

int Rs_Open(const WCHAR* name, const WCHAR* params) {
    return open_port(name, params);
}

// No caller relies on a difference between the two ways of opening.
int Rs_OpenX(const WCHAR* name, const WCHAR* params) {
    return open_port(name, params);
}

void Rs_Close(void) {
    if (port().handle == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(port().handle);
    port().handle = INVALID_HANDLE_VALUE;
    port().errors = 0;
}

int Rs_Send(const void* data, int n) {
    if (port().handle == INVALID_HANDLE_VALUE || data == nullptr || n <= 0)
        return 0;
    DWORD written = 0;
    if (!WriteFile(port().handle, data, static_cast<DWORD>(n), &written, nullptr))
        return static_cast<int>(written);
    return static_cast<int>(written);
}

int Rs_Recv(void* buf, int n) {
    if (port().handle == INVALID_HANDLE_VALUE || buf == nullptr || n < 1)
        return 0;
    collect_errors();
    DWORD got = 0;
    if (!ReadFile(port().handle, buf, 1, &got, nullptr))
        return 0;
    return got == 1 ? 1 : 0;
}

void Rs_Flush(int which) {
    if (port().handle == INVALID_HANDLE_VALUE)
        return;
    DWORD flags = PURGE_RXCLEAR;
    if (which != 0)
        flags |= PURGE_TXCLEAR;
    PurgeComm(port().handle, flags);
    DWORD ignored = 0;
    ClearCommError(port().handle, &ignored, nullptr);
    port().errors = 0;
}

int Rs_Error(void) {
    collect_errors();
    return port().errors != 0 ? 1 : 0;
}

} // extern "C"

namespace olza::seriallink {
HANDLE open_port_handle() {
    return port().handle;
}
} // namespace olza::seriallink
