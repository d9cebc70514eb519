// A stand-in for the plane-table program in the map window's end-to-end test. Started from the
// program menu it makes the map window in its host window over a fresh store, lays down the
// fixture map (with the DWORD "LoadMap" set: loads the map file "\Disk\olzadata\fixture.map"
// and draws the fixture background under it), then measures the number of points given in the DWORD "Points"
// under HKLM "Software\MapWinProbe" with the instrument: each distance becomes a map point joined by a line
// to the one before, drawn at once. It is the map's event window: every pick command it is posted is kept for
// the test. With the DWORD "Marker" set, the moving marker follows each measured point with a line from the
// station at (0, 0).

#include "common/program_contract.h"

#include "libs/geopane/geopane_window.h"
#include "libs/geopane/tests/e2e/probe_side.h"
#include "libs/geopane/tests/window/fixture_map.h"
#include "libs/tslink/tslink.h"

#include "platform/files/registry.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/wnd.h"
#include "platform/user/user.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

geopane::testing::MeasuringRun g_run;
int g_created = -1;
int g_loaded = -1;
int32_t g_previous = 0;
bool g_marker = false;

// The program's own screen over the work area, with the map window inside; it hears the picks.
class ProbeScreen : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> commands;
};
std::unique_ptr<ProbeScreen> g_screen;

DWORD setting(const char16_t* name) {
    return geopane::testing::probe_setting(u"Software\\MapWinProbe", name);
}

bool store_observation(int n) {
    double north = 0, east = 0;
    geopane::testing::observed_offset(north, east);
    MapPntRec p = geopane::testing::fixture_point(1000 + n, north + 10 * n, east, 2, 2);
    int32_t id = -1;
    if (MapdbPnt_Put(&id, p) != 0)
        return false;
    if (g_previous != 0) {
        int32_t line = -1;
        MapdbLin_Put(&line, g_previous, id, 0, 3, 1, 6, 3, 0, 1);
    }
    g_previous = id;
    if (g_marker)
        MapdbMvPnt_Mov(p.x, p.y);
    return true;
}

} // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int JAppInit(HWND host, int, const WCHAR*, int) {
    olza::mfc_detail::register_wnd_class();
    g_screen = std::make_unique<ProbeScreen>();
    g_screen->CreateEx(0, nullptr, u"平板", WS_POPUP | WS_VISIBLE, 0, 26, 480, 520, host, nullptr);
    g_created = MapWin_Crt(g_screen.get(), 0, 0, 480, 520, 1);
    if (setting(u"LoadMap") != 0) {
        g_loaded = MapWin_LodDat(u"\\Disk\\olzadata\\fixture.map");
        geopane::testing::build_fixture_background();
    } else {
        geopane::testing::build_fixture_map();
    }
    MapWin_EvtWnd(g_screen.get());
    g_marker = setting(u"Marker") != 0;
    if (g_marker) {
        MapdbMvPnt_Stt(3, 2, 10);
        MapdbMvPnt_Rub(0, 0);
    }
    g_previous = 0;
    g_run.start(static_cast<int>(setting(u"Points")));
    return 0;
}

EXPORT int JAppEvent(int code, int) {
    g_run.distance(code, store_observation);
    return 0;
}

EXPORT int JAppExit(void) {
    MapWin_Del();
    if (g_screen) {
        g_screen->DestroyWindow();
        g_screen.reset();
    }
    return 0;
}

EXPORT int mapwinprobe_created() {
    return g_created;
}

EXPORT int mapwinprobe_loaded() {
    return g_loaded;
}

// The pick commands heard so far, oldest first; the number of them.
EXPORT int mapwinprobe_commands(UINT* out, int room) {
    int n = 0;
    for (UINT c : g_screen->commands)
        if (n < room)
            out[n++] = c;
    return int(g_screen->commands.size());
}

EXPORT int mapwinprobe_done() {
    return g_run.done() ? 1 : 0;
}
