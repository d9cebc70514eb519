#pragma once
// Libraries loaded by name. LoadLibrary("planeobs.dll") drops the directory and the extension and
// loads lib<name>.so from the program folder, the file name compared without regard to case; a
// directory inside the program folder ("<program folder>\CadCmd\Plot.dll") is searched itself.
// No other path is ever loaded, whatever the caller passes.
//
// Libraries are opened with RTLD_NOW | RTLD_LOCAL. NOW makes a library with an unresolved symbol
// fail in LoadLibrary (126) rather than crash at its first call. The suite's shared libraries
// exist once per process either way: a loaded library's dependencies that are already loaded
// (tablestore under tableobs, say) are bound by their soname to that same copy. LOCAL keeps
// each plug-in's exports out of the global scope, so that the many plug-ins exporting the
// same entry points (JCadMain, JCadEvent, ...) never bind each other's functions.
//
// GetProcAddress only finds exports of the module itself, never of its dependencies.

#include "platform/core/types.h"

#include <string_view>
#include <vector>

// Callers always cast the result to the export's real type. GCC accepts such casts without a
// -Wcast-function-type warning only from void (*)(), so that is the generic type here.
using FARPROC = void (*)();

// NULL with ERROR_MOD_NOT_FOUND (126) when there is no such library or it cannot be loaded (the
// loader's reason goes to the diagnostic sink). Loading a library again counts a reference.
HMODULE LoadLibraryW(LPCWSTR name);
inline HMODULE LoadLibrary(LPCWSTR name) {
    return LoadLibraryW(name);
}
BOOL FreeLibrary(HMODULE module);
// By name, or by ordinal when the pointer's value is below 0x10000 (MAKEINTRESOURCE). NULL with
// ERROR_PROC_NOT_FOUND (127) when the module has no such export.
FARPROC GetProcAddressW(HMODULE module, LPCWSTR name);
FARPROC GetProcAddressA(HMODULE module, LPCSTR name);
inline FARPROC GetProcAddress(HMODULE module, LPCWSTR name) {
    return GetProcAddressW(module, name);
}
inline FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    return GetProcAddressA(module, name);
}
// NULL names the program. Does not count a reference. NULL with ERROR_MOD_NOT_FOUND if the
// module is not loaded.
HMODULE GetModuleHandleW(LPCWSTR name);
inline HMODULE GetModuleHandle(LPCWSTR name) {
    return GetModuleHandleW(name);
}
// A device path, as callers cut it at the last '\' to find their folder: the program is
// "<program folder>\<program>.exe", a library "<its folder>\<name>.dll", a built-in module
// "\Windows\<name>.dll". Returns the length without the terminator; a short buffer gets a
// truncated, terminated path, the return value size and ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
inline DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size) {
    return GetModuleFileNameW(module, buffer, size);
}

namespace olza {

struct BuiltinExport {
    const char* name; // nullptr for an export known only by its ordinal
    WORD ordinal;     // 0 for none
    void* address;
};

// Makes a name ("coredll") load a module that the platform provides itself, with exactly these
// exports. Registering the same name again replaces the exports and keeps the handle.
HMODULE register_builtin_module(std::u16string_view name, std::vector<BuiltinExport> exports);

// The module that contains an address (code or data of a library, or of the program); for
// "the calling module" in resource lookups. NULL if the address is in no loaded object.
HMODULE module_from_address(const void* address);
// The loader's identity of a module (its link map), or nullptr for a built-in or unknown module.
// Lets code that must match addresses to modules while libraries come and go compare identities
// without calling into the loader.
const void* module_identity(HMODULE module);
// The loader's identity of the module that holds address; nullptr when none does.
const void* module_identity_of_address(const void* address);

} // namespace olza
