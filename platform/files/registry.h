#pragma once
// The registry: HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and HKEY_CLASSES_ROOT as trees of keys whose
// names compare without case and keep their case. Subkeys and values enumerate in creation order
// (a value written again keeps its place). Keys nest at most 16 levels below their root, as on
// the device. The tree is kept at the top of the device root's host folder (hidden from the
// device) as a snapshot and a journal of the changes since (registry_store.h): a change is
// written to the journal before the call returns, so it survives a killed process; when that
// write fails the change is not made and the call returns ERROR_CANTWRITE. Like the device's
// registry, the tree reaches the disk itself lazily: on RegFlushKey, on suspend, at exit and
// whenever the journal grows large. The tree loads when first used and again after
// set_device_root().

#include "platform/core/errors.h"
#include "platform/core/types.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u

#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u
#define REG_OPTION_NON_VOLATILE 0u

// Access rights are accepted and not checked, as on the device.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

// Creates the missing keys along lpSubKey; *lpdwDisposition tells whether the last one was new.
LONG RegCreateKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                    REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                    LPDWORD lpdwDisposition);
LONG RegOpenKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LONG RegCloseKey(HKEY hKey);
// A null or empty name is the key's default value. With lpData null only the size is returned;
// a buffer too small gets ERROR_MORE_DATA and the size needed.
LONG RegQueryValueEx(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData);
LONG RegSetValueEx(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                   DWORD cbData);
// *lpcName is the buffer size in characters on the way in, the name's length on the way out.
LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcName, LPDWORD lpReserved,
                  LPWSTR lpClass, LPDWORD lpcClass, PFILETIME lpftLastWriteTime);
LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcValueName, LPDWORD lpReserved,
                  LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
// Deletes the key with all its subkeys and values, as the device does; handles still open on
// any of them then fail with ERROR_KEY_DELETED.
LONG RegDeleteKey(HKEY hKey, LPCWSTR lpSubKey);
LONG RegDeleteValue(HKEY hKey, LPCWSTR lpValueName);
// Writes the whole registry to the disk and flushes it; ERROR_CANTWRITE when that failed.
LONG RegFlushKey(HKEY hKey);
// Lengths of names in characters without the terminator; of data in bytes.
LONG RegQueryInfoKey(HKEY hKey, LPWSTR lpClass, LPDWORD lpcClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                     LPDWORD lpcMaxSubKeyLen, LPDWORD lpcMaxClassLen, LPDWORD lpcValues,
                     LPDWORD lpcMaxValueNameLen, LPDWORD lpcMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                     PFILETIME lpftLastWriteTime);

namespace olza {

// RegFlushKey for the whole registry, for the platform's own moments (suspend).
void registry_flush();

// Gathers the registry changes that this thread makes while it lives into one write of the
// journal, for work that changes many values at once (a settings restore). Until then a killed
// process loses all of them, never a part. Batches nest; the outermost one writes.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    // Writes the changes now; false when they could not be written.
    bool commit();

private:
    bool m_done = false;
    bool m_ok = true;
};

// For tests: forgets the tree and every open key handle; the next call loads the file again,
// as a new process would.
void registry_reset_for_tests();
} // namespace olza
