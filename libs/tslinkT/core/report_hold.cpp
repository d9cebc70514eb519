#include "libs/tslinkT/core/report_hold.h"

#include "libs/tslinkT/driver/controller_hooks.h"

#include <atomic>

namespace {
std::atomic<bool> g_held{false};
} // namespace

void SetReportHold(int on) {
    g_held = on == 0;
    // The link layer keeps the flag and the deadline its reply waits read (10000 ms after the
    // release in the long time-out mode, else 2000 ms).
    SetReplyDeadline(on);
}

bool ReportsHeld() {
    return g_held;
}
