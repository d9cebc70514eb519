// An angle event to the repainted stakeout guidance page, headless: the event goes through the
// view and the tab to the guidance page, which recomputes its lines and record and repaints
// through its off-screen bitmap at once. The instrument is the tab tests' fake, with a measured
// distance and a target kept. Goal: under 2 ms.

#include "shell/olza_app.h"
#include "shell/olza_view.h"
#include "shell/tstab/functions/setup_pages.h"
#include "shell/tstab/svy_dialog.h"
#include "shell/tstab/ts_shared.h"

#include "shell/tstab/tests/fixtures/fake_instrument.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink_testing.h"

#include "platform/kernel/module.h"
#include "platform/mfc/frame_wnd.h"
#include "platform/mfc/win_app.h"
#include "platform/testkit/device_test.h"
#include "platform/user/testing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kTotalStationTab = 3;
constexpr WPARAM kAngleEvent = 10;
constexpr WPARAM kGuidancePage = 227;

void BM_AngleEventToRepaintedGuidance(benchmark::State& state) {
    olza::testkit::TempDevice device;
    std::filesystem::create_directories(device.root() / "Disk/olzadata");
    olza_tslink_set_library_names_for_tests(u"tstabfakets", u"tstabfakets");
    HMODULE fake = LoadLibrary(u"tstabfakets");
    auto state_fn = fake != nullptr
                        ? reinterpret_cast<TstabFakeStateFn>(GetProcAddressA(fake, "tstabfake_state"))
                        : nullptr;
    if (state_fn == nullptr) {
        state.SkipWithError("the fake instrument was not found");
        return;
    }
    TstabFakeState* ts = state_fn();
    *ts = TstabFakeState{};
    ts->ha = 45296;
    ts->va = 324000;
    ts->dist_kind = 1;
    ts->dist[4] = 112.345;
    ts->dist[5] = 111.8;
    ts->dist[6] = -0.3;
    olza::tstab::ResetSharedState();
    olza::tstab::SetStakeTarget({1, 1, 26.3354, 111.803, 1.2, 1100.0, 2050.0, 51.2});
    auto app = std::make_unique<COlzaApp>();
    app->m_panelLibraries.clear();
    if (!app->InitInstance()) {
        state.SkipWithError("the program did not start");
        return;
    }
    olza::mfc_pump_until_idle();
    auto* frame = dynamic_cast<CFrameWnd*>(app->m_pMainWnd);
    auto* view = frame != nullptr ? dynamic_cast<COlzaView*>(frame->GetActiveView()) : nullptr;
    if (view != nullptr)
        view->SelectTab(kTotalStationTab);
    olza::mfc_pump_until_idle();
    auto* tab = view != nullptr ? dynamic_cast<SvyDialog*>(view->current_page()) : nullptr;
    if (tab != nullptr && tab->m_hWnd != nullptr)
        tab->SendMessage(WM_TSPAGE, kGuidancePage, 0);
    olza::mfc_pump_until_idle();
    const auto* guide = tab != nullptr ? &tab->setup_pages().stake_guide : nullptr;
    if (guide == nullptr || guide->m_hWnd == nullptr || tab->current_sub_page() != guide ||
        guide->guide().view[1][1].text.empty()) {
        state.SkipWithError("the guidance page did not open on the fake instrument's distance");
    } else {
        for (auto _ : state)
            benchmark::DoNotOptimize(view->SendMessage(WM_INSTEVENT, kAngleEvent, 0));
    }
    if (app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr)
        app->m_pMainWnd->DestroyWindow();
    olza::mfc_pump_until_idle();
    MSG quit{};
    while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    app.reset();
    olza_tslink_unload_for_tests();
    olza_tslink_set_library_names_for_tests(nullptr, nullptr);
    FreeLibrary(fake);
}
BENCHMARK(BM_AngleEventToRepaintedGuidance)->Unit(benchmark::kMicrosecond);

} // namespace
