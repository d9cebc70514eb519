// Budget (release build, device folders on tmpfs): 測量プロット "all" of 10,000 coordinate-list
// points, from "確定" to the map drawn once at the end, under 1 s. The plug-in runs in a host
// window that ignores its requests, over a 480 x 640 map window; each run rewrites the points
// of the run before (overwrite on), as many map writes as the first.

#include "plugins/Plot/plot_resource.h"

#include "libs/formkit/tests/screen_test_helpers.h"

#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "platform/core/constants.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/messages.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int JCadMain(HWND host, int command, const WCHAR* name, int subCommand, int slot);
extern "C" int JCadClose(void);

namespace {

using olza::formkit::screen_test::answer_box;

constexpr int kPoints = 10000;

class Host : public CWnd {
public:
    BOOL OnCommand(WPARAM, LPARAM) override { return TRUE; }
};

HWND survey_dialog() {
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
        if (GetDlgItem(w, IDC_PLOT_OVERWRITE) != nullptr && IsWindowVisible(w))
            return w;
    return nullptr;
}

void BM_SurveyPlotAll(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    olza::testkit::TempDevice device(olza::testkit::DeviceOptions{.manual_clock = false});
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    olza::mfc_detail::register_wnd_class();
    CWinApp app(u"bench");
    Host host;
    host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr);
    app.m_pMainWnd = &host;
    JKJknInit();
    if (JZaInit() != 0 || MapWin_Crt(&host, 0, 0, 480, 640, 1) != 0) {
        state.SkipWithError("the coordinate list or the map did not open");
        return;
    }
    for (int n = 1; n <= kPoints; ++n) {
        const std::string digits = "P" + std::to_string(n);
        const std::u16string name(digits.begin(), digits.end());
        // The list warns of its last ten free records; the warning is answered.
        if (n > kPoints - 10)
            answer_box(IDC_TMB_OK);
        const int r = JZaAppendNoName(n, name.c_str());
        if (r < 0 || JZaPutXY(r, 1000.0 + (n % 100) * 2.5, 2000.0 + (n / 100) * 2.5) != 0) {
            state.SkipWithError("the coordinate list did not take 10,000 points");
            return;
        }
    }
    SetCmdJkn(u"PlotMode", u"0");
    SetCmdJkn(u"OverWrite", u"1");
    for (auto _ : state) {
        state.PauseTiming();
        JCadMain(host.m_hWnd, 102, u"測量プロット", 1, 1);
        olza::pump_until_idle();
        HWND dialog = survey_dialog();
        state.ResumeTiming();
        if (dialog == nullptr) {
            state.SkipWithError("the survey plot dialog did not open");
            break;
        }
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_PLOT_STORE, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_PLOT_STORE)));
        state.PauseTiming();
        JCadClose();
        olza::pump_until_idle();
        state.ResumeTiming();
    }
    olza::bench::memcpy_ratio(state);
    int32_t count = 0;
    MapdbPnt_GetCnt(&count);
    if (count != kPoints)
        state.SkipWithError("not every point reached the map");
    MapWin_Del();
    while (Mapdb_Cls() == 0) {
    }
    app.m_pMainWnd = nullptr;
    host.DestroyWindow();
}
BENCHMARK(BM_SurveyPlotAll)->Unit(benchmark::kMillisecond);

} // namespace
