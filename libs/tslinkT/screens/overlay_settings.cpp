/*
 * Keeps one shared set of display settings behind a mutex and decides from a copy of it which
 * points are drawn. OverlayShows takes such a copy and needs no lock, so both limits it tests come
 * from the same moment.
 */
#include "libs/tslinkT/screens/overlay_settings.h"

#include <algorithm>
#include <mutex>

namespace {

// Read by the overlay's drawing thread, changed on the window thread.
std::mutex g_lock;
OverlayDisplaySettings g_settings;

} // namespace

OverlayDisplaySettings OverlaySettings() {
    std::lock_guard lock(g_lock);
    return g_settings;
}

void SetOverlayRangeOn(bool on) {
    std::lock_guard lock(g_lock);
    g_settings.range_on = on;
}

void SetOverlayHideStaked(bool on) {
    std::lock_guard lock(g_lock);
    g_settings.hide_staked = on;
}

void SetOverlayMinimum(double value) {
    std::lock_guard lock(g_lock);
    // With a maximum of 999, an entry of 1200 becomes 999 and -5 becomes 0.
    const double m = std::max(value, 0.0);
    g_settings.minimum = m < g_settings.maximum ? m : g_settings.maximum;
}

void SetOverlayMaximum(double value) {
    std::lock_guard lock(g_lock);
    const double m = std::min(value, 9999.0);
    g_settings.maximum = m > g_settings.minimum ? m : g_settings.minimum;
}

void ResetOverlaySettings() {
    std::lock_guard lock(g_lock);
    g_settings = {};
}

bool OverlayShows(const OverlayDisplaySettings& settings, int kind, double dist) {
    // Other kinds ignore both settings.
    if (kind != 1 && kind != 2)
        return true;
    // Both limits are inclusive: a point exactly at the maximum is still drawn.
    if (settings.range_on && (dist < settings.minimum || dist > settings.maximum))
        return false;
    return !(kind == 2 && settings.hide_staked);
}
