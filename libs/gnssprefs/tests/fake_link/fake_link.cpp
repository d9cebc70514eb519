// An instrument library stand-in for the screen tests: the proxy binds it by name and forwards
// the calls the screens make; it keeps the reports hold that TSLINKProcessEnable takes.

#include "platform/core/types.h"

#define FAKELINK_API extern "C" __attribute__((visibility("default")))

namespace {
int g_holds = 0;
int g_calls = 0;
} // namespace

FAKELINK_API int TSLINKInit(HWND) {
    return 0;
}

FAKELINK_API int TSLINKFini(void) {
    return 0;
}

// 0 holds the instrument reports, any other value releases a hold.
FAKELINK_API int TSLINKProcessEnable(int on) {
    ++g_calls;
    g_holds += on == 0 ? 1 : -1;
    return 0;
}

FAKELINK_API int fakelink_report_holds(void) {
    return g_holds;
}

FAKELINK_API int fakelink_process_enable_calls(void) {
    return g_calls;
}

FAKELINK_API void fakelink_reset(void) {
    g_holds = 0;
    g_calls = 0;
}
