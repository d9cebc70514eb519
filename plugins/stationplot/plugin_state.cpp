/*
 * Holds the one state object that the plug-in's dialogs share, posts requests to the host window
 * and works out the orientation. orient() reads the station and backsight numbers, so both must be
 * set before it; azimuth_from_station() then measures from the station coordinates it stored.
 */
#include "plugins/stationplot/plugin_state.h"

#include "libs/cogokit/cogokit.h"
#include "libs/tableprefs/tableprefs.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"

namespace olza::stationplot {
namespace {

bool point_xy(int32_t number, double* x, double* y) {
    int32_t id = 0;
    MapPntRec p{};
    // Number 0, the state's initial value, is refused before the map is asked. The outputs are
    // written only on success.
    if (number == 0 || MapdbPnt_GetId(number, &id) != 0 || MapdbPnt_Get(id, &p) != 0)
        return false;
    *x = p.x;
    *y = p.y;
    return true;
}

bool azimuth(double x1, double y1, double x2, double y2, int32_t* arcsec) {
    const NCogoPoint from{x1, y1, 0.0, 1}, to{x2, y2, 0.0, 1};
    NCogoAngDist out{};
    if (NCogoCoordToAngDist(&from, &to, &out) != 0)
        return false;
    *arcsec = out.azimuth / 16; // 1/16 arc-second, truncated toward zero
    return true;
}

} // namespace

PluginState& plugin() {
    static PluginState s;
    return s;
}

void post_event(int code) {
    // Slot 2 with code 1 gives 0x20001. A negative code would overwrite the slot bits.
    PostMessage(plugin().host, WM_COMMAND, kCadEvent, (static_cast<LPARAM>(plugin().slot) << 16) | code);
}

void post_button_state(int k) {
    PostMessage(plugin().host, WM_COMMAND, kCadEvent, kCadButtonState + k);
}

void post_close() {
    PostMessage(plugin().host, WM_COMMAND, kCadClose, static_cast<LPARAM>(plugin().slot) << 16);
}

bool orient() {
    PluginState& s = plugin();
    // Cleared first, so a failure leaves nothing from an earlier set-up.
    s.backsightAzimuth = 0;
    s.stationX = s.stationY = s.backsightX = s.backsightY = 0.0;
    double sx = 0, sy = 0, bx = 0, by = 0;
    if (!point_xy(s.stationNo, &sx, &sy))
        return false;
    s.stationX = sx;
    s.stationY = sy;
    if (!point_xy(s.backsightNo, &bx, &by))
        return false;
    s.backsightX = bx;
    s.backsightY = by;
    int32_t a = 0;
    if (azimuth(sx, sy, bx, by, &a))
        s.backsightAzimuth = a;
    return true;
}

bool azimuth_from_station(double x, double y, int32_t* arcsec) {
    return azimuth(plugin().stationX, plugin().stationY, x, y, arcsec);
}

} // namespace olza::stationplot
