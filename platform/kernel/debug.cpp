/*
 * Passes diagnostic text to an installed sink, or to stderr when an environment variable is
 * present, and answers the version query with fixed values.
 */
#include "platform/kernel/debug.h"

#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"
#include "platform/kernel/utf.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace olza {
namespace {

struct DebugState {
    // Recursive: a sink may itself report.
    std::recursive_mutex lock;
    DebugSink sink;
};

DebugState& debug_state() {
    static NoDestroy<DebugState> s;
    return s.get();
}

} // namespace

void set_debug_sink(DebugSink sink) {
    auto& s = debug_state();
    std::lock_guard g(s.lock);
    s.sink = std::move(sink);
}

void debug_output(std::u16string_view text) {
    auto& s = debug_state();
    // Held while the sink runs, so reports from different threads do not overlap and
    // set_debug_sink waits for a running call to finish.
    std::lock_guard g(s.lock);
    if (s.sink) {
        s.sink(text);
        return;
    }
    if (std::getenv("OLZA_DEBUG") == nullptr)
        return;
    std::string utf8 = kernel_detail::to_utf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

} // namespace olza

void OutputDebugStringW(LPCWSTR text) {
    if (text)
        olza::debug_output(text);
}

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Checked before any field is written, so a caller whose structure has another size gets an
    // error and its memory stays untouched.
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 1;
    info->dwPlatformId = VER_PLATFORM_WIN32_CE;
    info->szCSDVersion[0] = 0;
    return TRUE;
}
