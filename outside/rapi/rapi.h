#pragma once
// The desktop's remote API to a connected collector ("rapi.dll", librapi.so in the desktop
// folder): the 13 calls the installer binds by name. The device is the one at the loopback
// address in OLZA_REMOTE_DEVICE ("127.0.0.1:PORT", see sim/remotedev). Failed calls set the last
// error to the device's error code.

#include "platform/core/types.h"
#include "platform/kernel/process.h"

#include <cstddef>

// The connection record. On the device's desktop its three fields are 32 bits each; here the
// event is a full handle, so the size field holds this layout's size.
struct RAPIINIT {
    DWORD cbSize;
    HANDLE heRapiInit;  // signalled once the connection is made or has failed
    HRESULT hrRapiInit; // its result: negative when it failed
};
static_assert(offsetof(RAPIINIT, cbSize) == 0);
static_assert(offsetof(RAPIINIT, heRapiInit) == 8);
static_assert(offsetof(RAPIINIT, hrRapiInit) == 16);
static_assert(sizeof(RAPIINIT) == 24);

// The device's wide version record: 276 bytes.
struct CEOSVERSIONINFO {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
static_assert(offsetof(CEOSVERSIONINFO, dwMajorVersion) == 4);
static_assert(offsetof(CEOSVERSIONINFO, dwPlatformId) == 16);
static_assert(offsetof(CEOSVERSIONINFO, szCSDVersion) == 20);
static_assert(sizeof(CEOSVERSIONINFO) == 276);
using LPCEOSVERSIONINFO = CEOSVERSIONINFO*;

extern "C" {
// S_OK once the connection has been started (its outcome comes through the record's event);
// E_INVALIDARG for a missing or wrong record, E_FAIL when no device address is set or one is
// already connected.
HRESULT CeRapiInitEx(RAPIINIT* init);
// Ends the connection (a connection still being made is abandoned); S_OK.
HRESULT CeRapiUninit();
HANDLE CeCreateFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                    DWORD disposition, DWORD flags, HANDLE template_file);
BOOL CeReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPVOID overlapped);
BOOL CeWriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPVOID overlapped);
BOOL CeCloseHandle(HANDLE object);
BOOL CeDeleteFile(LPCWSTR name);
BOOL CeCreateDirectory(LPCWSTR name, LPSECURITY_ATTRIBUTES security);
BOOL CeCreateProcess(LPCWSTR image, LPCWSTR command_line, LPSECURITY_ATTRIBUTES process_security,
                     LPSECURITY_ATTRIBUTES thread_security, BOOL inherit, DWORD flags, LPVOID environment,
                     LPWSTR current_directory, LPSTARTUPINFOW startup, LPPROCESS_INFORMATION info);
LONG CeRegOpenKeyEx(HKEY key, LPCWSTR subkey, DWORD options, REGSAM sam, PHKEY result);
LONG CeRegCloseKey(HKEY key);
LONG CeRegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
BOOL CeGetVersionEx(LPCEOSVERSIONINFO info);
}
