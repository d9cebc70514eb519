/*
 * Keeps the multi-tap mode in an atomic and signals one shared event when a set really changes it.
 */
#include "outside/padstate/padstate.h"

#include "platform/kernel/sync.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> g_mode{0};

HANDLE mode_event() {
    static HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return event;
}

} // namespace

extern "C" {

void Padstate_AppInitialize(void) {
    mode_event();
}

void Padstate_AppDeinitialize(void) {}

int Padstate_GetMultitapMode(void) {
    return g_mode.load();
}

void Padstate_SetMultitapMode(int mode) {
    // Only the three documented modes exist; anything else means digits.
    if (mode < 0 || mode > 2)
        mode = 0;
    // The mode is stored before SetEvent, so a woken waiter reads it; 5 becomes 0 and signals only
    // if the old mode was not 0.
    if (g_mode.exchange(mode) != mode)
        SetEvent(mode_event());
}

HANDLE Padstate_GetMultitapEvent(void) {
    return mode_event();
}
}
