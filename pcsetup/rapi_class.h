#pragma once
// The binding to the desktop's remote API: "rapi.dll" loaded by name, its 13 calls looked up, the
// connection made. One lives on the install worker's stack for one run; releasing it (or its
// destructor) ends the connection and unloads the library.

#include "outside/rapi/rapi.h"
#include "platform/core/types.h"

namespace olza::pcsetup {

class RapiClass {
public:
    using InitEx = HRESULT (*)(RAPIINIT*);
    using Uninit = HRESULT (*)();
    using CreateFileFn = HANDLE (*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
    using ReadFileFn = BOOL (*)(HANDLE, LPVOID, DWORD, LPDWORD, LPVOID);
    using WriteFileFn = BOOL (*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPVOID);
    using CloseHandleFn = BOOL (*)(HANDLE);
    using DeleteFileFn = BOOL (*)(LPCWSTR);
    using CreateDirectoryFn = BOOL (*)(LPCWSTR, LPSECURITY_ATTRIBUTES);
    using CreateProcessFn = BOOL (*)(LPCWSTR, LPCWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                                     DWORD, LPVOID, LPWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION);
    using RegOpenKeyExFn = LONG (*)(HKEY, LPCWSTR, DWORD, REGSAM, PHKEY);
    using RegCloseKeyFn = LONG (*)(HKEY);
    using RegQueryValueExFn = LONG (*)(HKEY, LPCWSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
    using GetVersionExFn = BOOL (*)(LPCEOSVERSIONINFO);

    // Results of connect().
    enum : int { kConnected = 0, kInitFailed = 1, kConnectFailed = 2, kNoAnswer = 3 };
    static constexpr DWORD kConnectWaitMs = 5000;

    RapiClass() = default;
    virtual ~RapiClass();
    RapiClass(const RapiClass&) = delete;
    RapiClass& operator=(const RapiClass&) = delete;

    int connect();
    // The device OS's major version, 0 when the query fails.
    DWORD os_major() const;
    void release();

    // In this order, as looked up.
    InitEx CeRapiInitEx = nullptr;
    Uninit CeRapiUninit = nullptr;
    CreateFileFn CeCreateFile = nullptr;
    ReadFileFn CeReadFile = nullptr;
    WriteFileFn CeWriteFile = nullptr;
    CloseHandleFn CeCloseHandle = nullptr;
    DeleteFileFn CeDeleteFile = nullptr;
    CreateDirectoryFn CeCreateDirectory = nullptr;
    CreateProcessFn CeCreateProcess = nullptr;
    RegOpenKeyExFn CeRegOpenKeyEx = nullptr;
    RegCloseKeyFn CeRegCloseKey = nullptr;
    RegQueryValueExFn CeRegQueryValueEx = nullptr;
    GetVersionExFn CeGetVersionEx = nullptr;

private:
    HMODULE library_ = nullptr;
    bool initialised_ = false;
    // The connection's record and event stay until the connection has ended: the remote API may
    // still answer into them after a timed-out wait.
    RAPIINIT init_{};
};

} // namespace olza::pcsetup
