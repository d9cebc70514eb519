// A stand-in for the plane-table program in the map store's end-to-end test. Started from the
// program menu it takes over the map left by an earlier run (MapWin_ChkDat, Mapdb_Opn(0)) or
// starts an empty one, then measures with the instrument the number of points given in the
// DWORD "Points" under HKLM "Software\MapProbe": each distance the instrument reports becomes
// the next map point, joined by a line to the one before, added to the polyline of its hundred
// and to the line figure of its fifty (a new one begins with points 1, 101, ... and 1, 51, ...).
// After the last one it deletes point "DeletePoint" (0: none) with what uses it. With "Day" set,
// every observation also becomes a total-station record, and the day ends with texts, CAD
// elements and GNSS records added and the map saved to "\Disk\olzadata\day.map".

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
int g_delete = 0; // point to delete after them
geopane::testing::MeasuringRun g_run;
bool g_done = false; // the run and what follows it
bool g_day = false;
int g_saved = 1; // MapWin_SavDat's answer
int32_t g_previous = 0, g_polyline = 0, g_figure = 0;

DWORD setting(const char16_t* name) {
    return geopane::testing::probe_setting(u"Software\\MapProbe", name);
}

// The rest of a day's map: what a surveyor adds besides the observed points.
void finish_day() {
    for (int n = 1; n <= g_run.stored(); ++n) {
        if (n % 30 == 0) {
            MapStrRec s{};
            const std::u16string text = u"Station " + std::u16string(1, static_cast<char16_t>(u'A' + n / 30));
            std::copy(text.begin(), text.end(), s.text);
            s.x = n;
            s.y = -n;
            s.size = 2.5;
            s.layer = 4;
            s.colour = 7;
            int32_t id = 0;
            MapdbStr_Put(&id, s);
        }
        if (n % 10 == 0) {
            int32_t id = 0;
            MapdbCdPnt_Put(&id, CadPntRec{n * 1.5, n * -0.5, 2, 12, 5, 0});
            GpsRec g{n % 3, n % 2, n, 0, {36.0 + n * 1e-6, 140.0 - n * 1e-6, 50.0 + n}, 1.8, n, 0};
            MapdbGps_Put(-1, g);
        }
        if (n % 50 == 0) {
            int32_t id = 0;
            MapdbCdLin_Put(&id, CadLinRec{0, 0, n * 1.0, n * 2.0, 3, 2, 1, 1, 2, 3, 9, 0});
            double x[] = {0, n * 1.0, n * 2.0}, y[] = {1, 2, 3};
            id = 0;
            MapdbCdPly_Put(&id, 3, x, y, CadPlyAttr{n % 100 == 0, 5, 1, 2, 0, 0, 0, 11});
        }
    }
    g_saved = MapWin_SavDat(u"\\Disk\\olzadata\\day.map");
}

void finish() {
    if (g_delete > 0)
        MapdbPnt_Del(g_delete);
    if (g_day)
        finish_day();
    g_done = true;
}

// The observation: plane position from the angles and slope distance, shifted by the point's
// number so that the points lie apart.
bool store_observation(int n) {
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
        return false;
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
    if (g_day) {
        double ha = 0, zenith = 0;
        geopane::testing::observed_angles(ha, zenith);
        HvdRec h{1, 1, n, 0, ha, zenith, 1, 0, TSLINKGetDistData(4), 1.5, 1.45, n % 100, 0};
        MapdbHvd_Put(-1, h);
    }
    g_previous = id;
    return true;
}

} // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int JAppInit(HWND host, int, const WCHAR*, int) {
    g_host = host;
    g_left = MapWin_ChkDat();
    Mapdb_Opn(g_left == -1 ? 0 : 1);
    g_delete = static_cast<int>(setting(u"DeletePoint"));
    g_day = setting(u"Day") != 0;
    g_saved = 1;
    g_done = g_run.start(static_cast<int>(setting(u"Points")));
    return 0;
}

EXPORT int JAppEvent(int code, int) {
    if (g_run.distance(code, store_observation))
        finish();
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
    return g_run.stored();
}

EXPORT int mapprobe_saved() {
    return g_saved;
}

EXPORT int mapprobe_done() {
    return g_done ? 1 : 0;
}
