#pragma once
// Diagnostic output and the system version.

#include "platform/core/types.h"

#include <cstddef>
#include <functional>
#include <string_view>

// Goes to the diagnostic sink: stderr when OLZA_DEBUG is set, else nowhere (or to the test's
// sink). The text is passed on as it is, line ends included.
void OutputDebugStringW(LPCWSTR text);
inline void OutputDebugString(LPCWSTR text) {
    OutputDebugStringW(text);
}

#define VER_PLATFORM_WIN32_CE 3

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOW) == 276);
static_assert(offsetof(OSVERSIONINFOW, dwPlatformId) == 16);
static_assert(offsetof(OSVERSIONINFOW, szCSDVersion) == 20);
using OSVERSIONINFO = OSVERSIONINFOW;
using LPOSVERSIONINFOW = OSVERSIONINFOW*;
using LPOSVERSIONINFO = OSVERSIONINFOW*;

// Version 5.0 of the device system. FALSE with ERROR_INSUFFICIENT_BUFFER unless
// dwOSVersionInfoSize is sizeof(OSVERSIONINFO), as the caller must set it.
BOOL GetVersionExW(LPOSVERSIONINFOW info);
inline BOOL GetVersionEx(LPOSVERSIONINFOW info) {
    return GetVersionExW(info);
}

namespace olza {

using DebugSink = std::function<void(std::u16string_view text)>;
// A test's sink gets every text instead of stderr; an empty sink restores the default.
void set_debug_sink(DebugSink sink);
// What OutputDebugString does, for the platform's own reports.
void debug_output(std::u16string_view text);

} // namespace olza
