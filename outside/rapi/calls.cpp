// The 13 exports: each turns its arguments into one call on the wire (reads and writes above the
// wire's chunk into several) and its answer back into results and the last error.
#include "outside/rapi/connection.h"
#include "outside/rapi/rapi.h"
#include "outside/rapi/reply_apply.h"

#include "platform/core/errors.h"

#include <algorithm>

using olza::rapiwire::Op;
using olza::rapiwire::Reply;
using olza::rapiwire::Request;

namespace {

// Without a connection (never made, or broken) every call fails with this error.
constexpr DWORD kNoDevice = ERROR_BROKEN_PIPE;

// Handles are 32 bits on the wire. A handle made by CeCreateFile is a widened 32-bit value, so
// narrowing gives back the device's number: 0x12 becomes a pointer of 0x12 and then 0x12 again.
uint32_t remote_id(const void* handle) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}

// Sets the last error only when no answer came. An error inside the answer is left to the caller,
// because some operations report a status instead.
std::optional<Reply> call(Request q) {
    auto reply = olza::rapi::connection_call(q);
    if (!reply)
        SetLastError(kNoDevice);
    return reply;
}

// Without a reply the last error was already set by call() and must stay. With one, the device's
// error is copied even on success, which replaces a stale value.
BOOL boolean(const std::optional<Reply>& reply) {
    if (!reply)
        return FALSE;
    SetLastError(reply->error);
    return reply->result != 0 ? TRUE : FALSE;
}

// A null path is sent as empty text, since a string cannot be assigned from a null pointer.
Request path_request(Op op, LPCWSTR path) {
    Request q;
    q.op = op;
    q.text = path ? path : u"";
    return q;
}

} // namespace

extern "C" {

// The event is required because the outcome is announced through it. The address of hrRapiInit
// goes to the connecting thread, so the record must stay alive until the event is signalled or
// CeRapiUninit has returned.
HRESULT CeRapiInitEx(RAPIINIT* init) {
    if (!init || init->cbSize != sizeof(RAPIINIT) || !init->heRapiInit)
        return E_INVALIDARG;
    return olza::rapi::connection_start(init->heRapiInit, &init->hrRapiInit);
}

HRESULT CeRapiUninit() {
    olza::rapi::connection_stop();
    return S_OK;
}

// The device answers 0 for a failed open, which becomes INVALID_HANDLE_VALUE here, so callers must
// not test for null. The security attributes and the template file are not sent.
HANDLE CeCreateFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition,
                    DWORD flags, HANDLE) {
    Request q = path_request(Op::CreateFile, name);
    q.access = access;
    q.share = share;
    q.disposition = disposition;
    q.flags = flags;
    auto reply = call(q);
    if (!reply)
        return INVALID_HANDLE_VALUE;
    SetLastError(reply->error);
    if (reply->result == 0)
        return INVALID_HANDLE_VALUE;
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(reply->result));
}

// Asks chunk by chunk until count is reached or an answer is shorter than its request. The body
// runs at least once, so a read of zero bytes still reaches the device and can report a bad
// handle. If a later chunk fails, the result is FALSE but *read still counts the bytes already
// stored.
BOOL CeReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPVOID) {
    DWORD total = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    BOOL ok = TRUE;
    do {
        Request q;
        q.op = Op::ReadFile;
        q.handle = remote_id(file);
        q.count = std::min<DWORD>(count - total, olza::rapiwire::kMaxData);
        auto reply = call(q);
        DWORD got = 0, error = 0;
        if (!reply) {
            ok = FALSE;
            break;
        }
        // apply_read refuses an answer longer than q.count, so total cannot pass count and the
        // subtraction above cannot wrap.
        if (!olza::rapi::apply_read(*reply, out + total, q.count, &got, &error)) {
            SetLastError(error);
            ok = FALSE;
            break;
        }
        total += got;
        if (got < q.count)
            break; // the end of the file
    } while (total < count);
    if (read)
        *read = total;
    // Reading at the end of the file is a success with zero bytes and last error 0.
    if (ok)
        SetLastError(0);
    return ok;
}

// Continues from what the device really took: if it accepts 400 bytes of a 1,000-byte chunk, the
// next request starts at byte 400. *written reports the total even when a later chunk fails. A
// count of zero still makes one call.
BOOL CeWriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPVOID) {
    DWORD total = 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    BOOL ok = TRUE;
    do {
        Request q;
        q.op = Op::WriteFile;
        q.handle = remote_id(file);
        DWORD n = std::min<DWORD>(count - total, olza::rapiwire::kMaxData);
        q.data.assign(in + total, in + total + n);
        auto reply = call(q);
        ok = boolean(reply);
        // Capped at n because the number comes from the device. A larger one would push total past
        // count, and count - total would wrap to a huge length read beyond the caller's buffer.
        const DWORD put = reply ? std::min<DWORD>(reply->value, n) : 0;
        total += put;
        if (!ok)
            break;
        // A device that reports success but takes nothing would be asked again for ever.
        if (put == 0 && n > 0) {
            // Set after boolean(), which has just stored the device's own error for a call
            // reported as successful.
            SetLastError(ERROR_WRITE_FAULT);
            ok = FALSE;
            break;
        }
    } while (total < count);
    if (written)
        *written = total;
    return ok;
}

BOOL CeCloseHandle(HANDLE object) {
    Request q;
    q.op = Op::CloseHandle;
    q.handle = remote_id(object);
    return boolean(call(q));
}

BOOL CeDeleteFile(LPCWSTR name) {
    return boolean(call(path_request(Op::DeleteFile, name)));
}

BOOL CeCreateDirectory(LPCWSTR name, LPSECURITY_ATTRIBUTES) {
    return boolean(call(path_request(Op::CreateDirectory, name)));
}

// Only the image and the command line are sent; the other inputs are ignored.
BOOL CeCreateProcess(LPCWSTR image, LPCWSTR command_line, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                     DWORD, LPVOID, LPWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION info) {
    Request q = path_request(Op::CreateProcess, image);
    q.args = command_line ? command_line : u"";
    auto reply = call(q);
    BOOL ok = boolean(reply);
    if (ok && info) {
        // The device's process is not this desktop's to wait on: no handles come back.
        *info = PROCESS_INFORMATION{};
        info->dwProcessId = reply->value;
    }
    return ok;
}

// Registry calls return their status instead of using the last error. *result is written only on
// success, so a failed open leaves the caller's key as it was.
LONG CeRegOpenKeyEx(HKEY key, LPCWSTR subkey, DWORD, REGSAM, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    Request q = path_request(Op::RegOpenKey, subkey);
    q.handle = remote_id(key);
    auto reply = call(q);
    if (!reply)
        return static_cast<LONG>(kNoDevice);
    LONG status = static_cast<LONG>(reply->result);
    if (status == ERROR_SUCCESS)
        *result = reinterpret_cast<HKEY>(static_cast<uintptr_t>(reply->value));
    return status;
}

LONG CeRegCloseKey(HKEY key) {
    Request q;
    q.op = Op::RegCloseKey;
    q.handle = remote_id(key);
    auto reply = call(q);
    return reply ? static_cast<LONG>(reply->result) : static_cast<LONG>(kNoDevice);
}

LONG CeRegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    Request q = path_request(Op::RegQueryValue, name);
    q.handle = remote_id(key);
    // A null data pointer asks for type and size only, so zero bytes are requested. Otherwise the
    // request is limited to the caller's buffer and to one frame, as a value is not split over
    // several calls.
    q.count = data ? std::min<DWORD>(*size, olza::rapiwire::kMaxData) : 0;
    auto reply = call(q);
    if (!reply)
        return static_cast<LONG>(kNoDevice);
    return olza::rapi::apply_query(*reply, type, data, size);
}

// The size check comes first because apply_version fills the whole record without checking it.
BOOL CeGetVersionEx(LPCEOSVERSIONINFO info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(CEOSVERSIONINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Request q;
    q.op = Op::GetVersion;
    auto reply = call(q);
    if (!reply)
        return FALSE;
    DWORD error = 0;
    BOOL ok = olza::rapi::apply_version(*reply, info, &error) ? TRUE : FALSE;
    SetLastError(error);
    return ok;
}

} // extern "C"
