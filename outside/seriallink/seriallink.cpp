// The port calls over platform/serial: CreateFile("COMn:") with the parsed line settings,
// reads that never wait, a wait for the next byte, and line errors kept until a flush.

#include "outside/seriallink/seriallink.h"

#include "outside/seriallink/line_params.h"
#include "outside/seriallink/seriallink_testing.h"

#include "platform/serial/comm.h"

#include <algorithm>
#include <chrono>
#include <string_view>

namespace {

using olza::seriallink::ParseLineParams;

struct Port {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD errors = 0; // line errors since the last flush
    // Bytes already taken from the port and not yet handed out: one read takes what waits, as a
    // driver's receive queue would, instead of a system call for every byte.
    uint8_t ahead[256] = {};
    DWORD aheadAt = 0, aheadEnd = 0;
    int emptyPolls = 0;                             // since the last read
    std::chrono::steady_clock::time_point lastRead; // of the port
    // When a read last took bytes and left nothing behind (it took less than it asked for).
    std::chrono::steady_clock::time_point lastEmpty;
};

constexpr int kLookBehindPolls = 8;
constexpr std::chrono::milliseconds kLookBehindAfter{1};
// A receive this soon after a read emptied the port says so without asking the port again: a
// frame exchange polls several times between the read of a frame and the next wait, and each look
// is a system call. Shorter than a byte's time on the fastest line; a wait always looks, and a
// port that had nothing to read is asked each time, as before.
constexpr std::chrono::microseconds kLookAgainAfter{80};

Port& port() {
    static Port p;
    return p;
}

// Bytes read ahead belong to the port they came from, and a flush discards them.
void forget_ahead() {
    port().aheadAt = port().aheadEnd = 0;
    port().emptyPolls = 0;
    port().lastEmpty = {};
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
    HANDLE h =
        CreateFile(name ? name : u"", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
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
    forget_ahead();
    return 0;
}

// Line errors the driver reported since the last look, added to those pending; the bytes
// waiting at the port when asked for (0 when it does not say).
DWORD collect_errors(bool waiting = false) {
    DWORD errors = 0;
    COMSTAT stat{};
    if (port().handle != INVALID_HANDLE_VALUE &&
        ClearCommError(port().handle, &errors, waiting ? &stat : nullptr))
        port().errors |= errors;
    return stat.cbInQue;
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
    forget_ahead();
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
    Port& p = port();
    if (p.aheadAt == p.aheadEnd) {
        // Polled from a timer until nothing waits: asking the queue is much cheaper than a read
        // that finds nothing, which on a pty also waits for bytes still being handed on. A poll
        // after a quiet while still reads, so bytes sent before it are not left waiting.
        const auto now = std::chrono::steady_clock::now();
        if (now - p.lastEmpty < kLookAgainAfter)
            return 0;
        const DWORD waiting = collect_errors(true);
        if (waiting == 0 && (++p.emptyPolls < kLookBehindPolls || now - p.lastRead < kLookBehindAfter))
            return 0;
        p.emptyPolls = 0;
        p.lastRead = now;
        DWORD got = 0;
        p.aheadAt = p.aheadEnd = 0;
        const DWORD want = waiting == 0 ? sizeof p.ahead : std::min<DWORD>(waiting, sizeof p.ahead);
        const bool read = ReadFile(p.handle, p.ahead, want, &got, nullptr);
        if (got > 0 && got < want)
            p.lastEmpty = now;
        if (!read || got == 0)
            return 0;
        p.aheadEnd = got;
    }
    *static_cast<uint8_t*>(buf) = p.ahead[p.aheadAt++];
    return 1;
}

int Rs_WaitRecv(int ms) {
    Port& p = port();
    if (p.handle == INVALID_HANDLE_VALUE)
        return 0;
    if (p.aheadAt != p.aheadEnd)
        return 1;
    // One read that returns with the first bytes to come, or after the time-out with none.
    COMMTIMEOUTS at_once{MAXDWORD, 0, 0, 0, 0};
    COMMTIMEOUTS wait = at_once;
    if (ms > 0)
        wait = {MAXDWORD, MAXDWORD, static_cast<DWORD>(ms), 0, 0};
    DWORD got = 0;
    p.aheadAt = p.aheadEnd = 0;
    const bool read =
        SetCommTimeouts(p.handle, &wait) && ReadFile(p.handle, p.ahead, sizeof p.ahead, &got, nullptr);
    SetCommTimeouts(p.handle, &at_once);
    if (!read || got == 0)
        return 0;
    p.aheadEnd = got;
    p.emptyPolls = 0;
    p.lastRead = std::chrono::steady_clock::now();
    if (got < sizeof p.ahead)
        p.lastEmpty = p.lastRead;
    return 1;
}

void Rs_Flush(int which) {
    if (port().handle == INVALID_HANDLE_VALUE)
        return;
    DWORD flags = PURGE_RXCLEAR;
    if (which != 0)
        flags |= PURGE_TXCLEAR;
    PurgeComm(port().handle, flags);
    forget_ahead();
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
