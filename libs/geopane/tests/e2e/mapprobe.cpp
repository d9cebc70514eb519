// A stand-in for the plane-table program in the map store's end-to-end test. Started from the
// program menu it takes over the map left by an earlier run (MapWin_ChkDat, Mapdb_Opn(0)) or
// starts an empty one, then measures with the instrument the number of points given in the
// DWORD "Points" under HKLM "Software\MapProbe": each distance the instrument reports becomes
// the next map point, joined by a line to the one before, added to the polyline of its hundred
// and to the line figure of its fifty (a new one begins with points 1, 101, ... and 1, 51, ...).
// After the last one it deletes point "DeletePoint" (0: none) with what uses it.

#include "common/program_contract.h"
#include "common/shell_messages.h"

#include "libs/geopane/geopane.h"
#include "libs/geopane/tests/e2e/probe_side.h"
#include "libs/tslink/tslink.h"

#include "platform/files/registry.h"
#include "platform/user/user.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

HWND g_host = nullptr;
int g_left = 0;   // what MapWin_ChkDat said at the start
int g_target = 0; // points to measure
int g_delete = 0; // point to delete after them
int g_stored = 0; // points measured and stored
bool g_done = false;
int32_t g_previous = 0, g_polyline = 0, g_figure = 0;

DWORD setting(const char16_t* name) {
    return geopane::testing::probe_setting(u"Software\\MapProbe", name);
}

void finish() {
    if (g_delete > 0)
        MapdbPnt_Del(g_delete);
    g_done = true;
}

// The observation: plane position from the angles and slope distance, shifted by the point's
// number so that the points lie apart.
void store_observation(int n) {
    double north = 0, east = 0;
    geopane::testing::observed_offset(north, east);
    MapPntRec p{};
    p.number = n;
    const std::string name = "OBS" + std::to_string(n);
    std::copy(name.begin(), name.end(), p.name);
    p.x = north + n;
    p.y = east - n;
    p.z = 10.0 + n / 100.0;
    p.zKnown = 1;
    p.mark = 81;
    p.colour = 32;
    p.source = 1;
    int32_t id = -1;
    if (MapdbPnt_Put(&id, p) != 0)
        return;
    if (g_previous != 0) {
        int32_t line = -1;
        MapdbLin_Put(&line, g_previous, id, 1, 1, 1, 0, 0, 0, 4);
    }
    if (n % 100 == 1) {
        g_polyline = 0;
        MapdbPly_Put(&g_polyline, 2, 3, 2, 0, 0, 0, 5);
    }
    MapdbPly_Add(id);
    if (n % 50 == 1) {
        GenHeadRec head{};
        head.kind = 1;
        head.layer = 3;
        head.colour = 6;
        head.line.markOrType = 1;
        head.line.width = 1;
        head.attribute = n;
        g_figure = 0;
        MapdbGen_Put(&g_figure, head);
    }
    MapdbGen_Add(id);
    g_previous = id;
    ++g_stored;
}

} // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int JAppInit(HWND host, int, const WCHAR*, int) {
    g_host = host;
    g_left = MapWin_ChkDat();
    Mapdb_Opn(g_left == -1 ? 0 : 1);
    g_target = static_cast<int>(setting(u"Points"));
    g_delete = static_cast<int>(setting(u"DeletePoint"));
    g_stored = 0;
    g_done = g_target == 0;
    if (!g_done)
        TSLINKStartDist();
    return 0;
}

EXPORT int JAppEvent(int code, int) {
    // A distance arrived.
    if ((code == 20 || code == 21 || code == 22) && !g_done) {
        store_observation(g_stored + 1);
        if (g_stored < g_target)
            TSLINKStartDist();
        else
            finish();
    }
    return 0;
}

EXPORT int JAppExit(void) {
    Mapdb_Cls();
    return 0;
}

EXPORT int mapprobe_left() {
    return g_left;
}

EXPORT int mapprobe_stored() {
    return g_stored;
}

EXPORT int mapprobe_done() {
    return g_done ? 1 : 0;
}
