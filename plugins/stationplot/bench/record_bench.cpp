// Budget (release build, device folders on tmpfs): the measure command (event 41) with a filled
// distance field, through the panel's record message, to the map point drawn with its radial and
// connecting lines, its safety copy and the held sighting record, under 8 ms. The plug-in runs
// in a host window that answers its requests at once, over a 480 x 640 map window, against the
// fake instrument of the set-observation tests.

#include "plugins/stationplot/stationplot_resource.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "common/cad_contract.h"
#include "common/records/table_records.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"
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
#include <memory>

extern "C" int JCadMain(HWND host, int command, const WCHAR* name, int subCommand, int slot);
extern "C" int JCadEvent(int code);
extern "C" int JCadClose(void);
extern "C" int JCadMessage(int code, int datum);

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

int32_t add_point(int32_t number, double x, double y) {
    MapPntRec p{};
    p.number = number;
    p.x = x;
    p.y = y;
    p.zKnown = 1;
    int32_t id = -1;
    return MapdbPnt_Put(&id, p);
}

void BM_MeasureCommandToTheDrawnPoint(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    olza::testkit::TempDevice device(olza::testkit::DeviceOptions{.manual_clock = false});
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    olza::mfc_detail::register_wnd_class();
    std::unique_ptr<olza::setobs::SetObsInstrument> instrument;
    try {
        instrument = std::make_unique<olza::setobs::SetObsInstrument>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    CWinApp app(u"bench");
    Host host;
    host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr);
    app.m_pMainWnd = &host;
    JKJknInit();
    SetIntJkn(u"ZahyoKei", 9);
    JknPutKessen(1);
    JknPutHosya(1);
    if (JZaInit() != 0 || MapWin_Crt(&host, 0, 0, 480, 640, 1) != 0 ||
        VigilancyStt(nullptr, olza::records::kTableProgram, u"平板観測", 0) != 0) {
        state.SkipWithError("the map or the safety log did not open");
        return;
    }
    // A held set-up on 101 with backsight 102: the sighting command resumes it.
    add_point(101, 1000, 1000);
    add_point(102, 1100, 1000);
    HeiDbInit();
    HeiDbPutTs(1, 0, 101, 102, 0, 1.5, 0, 0, 9998, 0.0, 90.0, 0.0, 0xFFFF);
    const olza::records::StationRecord station{101, 102, 0.0, 0};
    HeiDbPutBs(&station);
    const olza::records::SightRecord sight{1.5, 1.5, 1};
    HeiDbPutSj(&sight);
    MapWin_DrwAll();
    JCadMain(host.m_hWnd, 2, u"TS視準点観測", 1, 0);
    olza::pump_until_idle();
    HWND panel = nullptr;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr && panel == nullptr;
         w = GetWindow(w, GW_HWNDNEXT))
        if (GetDlgItem(w, IDC_SP_AUX) != nullptr && IsWindowVisible(w))
            panel = w;
    if (panel == nullptr) {
        state.SkipWithError("the sighting panel did not open");
        return;
    }
    HWND distance = GetDlgItem(panel, IDC_SP_DISTANCE);
    instrument->Set("angle3", 324000);
    int n = 0;
    for (auto _ : state) {
        instrument->Set("angle1", (n * 7919) % 1296000);
        SetWindowText(distance, u"25.000");
        JCadMessage(41, 0);
        olza::pump_until_idle();
        ++n;
    }
    olza::bench::memcpy_ratio(state);
    int32_t count = 0;
    MapdbPnt_GetCnt(&count);
    if (count != n + 2)
        state.SkipWithError("a sighting was not stored");
    // Cancelled first: closed by the host during an observation, the panel would say so in a box.
    SendMessage(panel, WM_COMMAND, IDCANCEL, 0);
    JCadClose();
    MapWin_Del();
    VigilancyEnd();
    while (Mapdb_Cls() == 0) {
    }
    app.m_pMainWnd = nullptr;
    host.DestroyWindow();
}
BENCHMARK(BM_MeasureCommandToTheDrawnPoint)->Unit(benchmark::kMillisecond);

} // namespace
