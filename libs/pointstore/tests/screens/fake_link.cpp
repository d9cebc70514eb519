// A stand-in instrument library for the screen tests: the proxy binds it by name and forwards
// the calls the screens make. It keeps the reports hold of TSLINKProcessEnable, the command hold
// that every modal screen takes, and the sounds played.

#include "platform/core/types.h"

#define FAKELINK_API extern "C" __attribute__((visibility("default")))

namespace {

struct State {
    int report_holds = 0;
    int report_hold_calls = 0;
    int command_holds = 0;
    int sounds = 0;
    int last_sound = -1;
};

State g_state;

} // namespace

FAKELINK_API int TSLINKInit(HWND) {
    return 0;
}

FAKELINK_API int TSLINKFini(void) {
    return 0;
}

// 0 holds the instrument reports, any other value releases a hold.
FAKELINK_API int TSLINKProcessEnable(int on) {
    ++g_state.report_hold_calls;
    g_state.report_holds += on == 0 ? 1 : -1;
    return 0;
}

FAKELINK_API int TSLINKCommandEnable(int on) {
    g_state.command_holds += on == 0 ? 1 : -1;
    return 0;
}

FAKELINK_API int TSLINKPlaySound(int n) {
    ++g_state.sounds;
    g_state.last_sound = n;
    return 0;
}

FAKELINK_API int fakelink_report_holds(void) {
    return g_state.report_holds;
}

FAKELINK_API int fakelink_report_hold_calls(void) {
    return g_state.report_hold_calls;
}

FAKELINK_API int fakelink_command_holds(void) {
    return g_state.command_holds;
}

FAKELINK_API int fakelink_sounds(void) {
    return g_state.sounds;
}

FAKELINK_API int fakelink_last_sound(void) {
    return g_state.last_sound;
}

FAKELINK_API void fakelink_reset(void) {
    g_state = State{};
}
