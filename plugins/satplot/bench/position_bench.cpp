// Budget (release build, device folders on tmpfs): a position notification (12) from the GNSS
// link, through the panel to the observation panel, to the marker moved, the track grown on a
// 480 x 640 map window and the survey-line caption, under 2 ms. The plug-in runs in a host window that
// answers its requests at once, the RTK rover observing, against a stand-in link whose receiver walks north.

#include "plugins/satplot/gnss_calls.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "common/cad_contract.h"
#include "common/records/table_records.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/constants.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

extern "C" int JCadMain(HWND host, int command, const WCHAR* name, int subCommand, int slot);
extern "C" int JCadEvent(int code);
extern "C" int JCadClose(void);

namespace {

// The plane-table program's side: a deferred event is handed to the plug-in at once.
class Host : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kCadEvent && lParam < kCadButtonState)
            JCadEvent(static_cast<int>(lParam & 0xFFFF));
        return TRUE;
    }
};

void BM_PositionToMarkerAndTrack(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    olza::testkit::TempDevice device(olza::testkit::DeviceOptions{.manual_clock = false});
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    olza::mfc_detail::register_wnd_class();
    using olza::satplot::Gnss;
    double lat = 36.103;
    olza::satplot::GnssCalls& g = Gnss();
    g.init = g.fini = g.destroyWin = g.recOff = [] { return 0; };
    g.createWin = [](HWND, UINT, int) { return 0; };
    g.getConnect = [] { return 1; };
    g.setMode = [](int, int) { return -1; };
    g.pauseWin = [](int) { return 0; };
    g.getPos3 = [&lat](double* a, double* b, double* c) {
        *a = lat;
        *b = 140.087;
        *c = 60.0;
        return 0;
    };
    CWinApp app(u"bench");
    Host host;
    host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr);
    app.m_pMainWnd = &host;
    JKJknInit();
    SetIntJkn(u"ZahyoKei", 9);
    if (JZaInit() != 0 || MapWin_Crt(&host, 0, 0, 480, 640, 1) != 0) {
        state.SkipWithError("the map did not open");
        return;
    }
    // A survey line near the receiver, switched on: every position also gets its caption.
    for (const auto& [number, x, y] : {std::tuple{1, 11400.0, 22800.0}, std::tuple{2, 11500.0, 22800.0}}) {
        MapPntRec p{};
        p.number = number;
        p.x = x;
        p.y = y;
        int32_t id = -1;
        MapdbPnt_Put(&id, p);
    }
    JknPutSokusenAB(1, 2);
    JknPutSokusenLR(2.0, 2.0);
    JknPutSokusenSW(1);
    MapWin_DrwAll();
    JCadMain(host.m_hWnd, 6, u"RTK移動局観測", 3, 0);
    olza::pump_until_idle();
    JCadEvent(14);
    olza::pump_until_idle();
    HWND observe = nullptr;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr && observe == nullptr;
         w = GetWindow(w, GW_HWNDNEXT))
        if (GetDlgItem(w, IDC_GS_FUNCTIONS) != nullptr && IsWindowVisible(w))
            observe = w;
    HWND panel = observe != nullptr ? GetParent(observe) : nullptr;
    if (panel == nullptr) {
        state.SkipWithError("the observation panel did not open");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        lat += 0.00001; // about 1.1 m north
        SendMessage(panel, olza::satplot::WM_GPSNOTIFY, 12, 0);
        olza::pump_until_idle();
        ++n;
    }
    olza::bench::memcpy_ratio(state);
    int32_t vertices = 0;
    if (n > 0 && (MapdbVo_Get(&vertices) != 0 || vertices < 1))
        state.SkipWithError("the track did not grow");
    WCHAR caption[64]{};
    GetWindowText(observe, caption, 64);
    if (n > 0 && std::u16string(caption).find(u"から") == std::u16string::npos)
        state.SkipWithError("the survey-line caption was not shown");
    // Stopped first: closed by the host during an observation, the panel would say so in a box.
    SendMessage(observe, WM_COMMAND, IDCANCEL, 0);
    olza::pump_until_idle();
    JCadClose();
    MapWin_Del();
    VigilancyEnd();
    while (Mapdb_Cls() == 0) {
    }
    app.m_pMainWnd = nullptr;
    host.DestroyWindow();
    olza::satplot::ResetGnss();
}
BENCHMARK(BM_PositionToMarkerAndTrack)->Unit(benchmark::kMillisecond);

} // namespace
