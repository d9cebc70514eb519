// An angle event to the offset observation's result page on the total-station tab, headless:
// the event goes through the view and the tab to the page, which recomputes the corner on its
// reference face and repaints through its off-screen bitmap at once. The instrument is the tab
// tests' fake. Goal: under 2 ms.

#include "shell/tstab/bench/tab_bench_run.h"
#include "shell/tstab/functions/ofs_calc.h"
#include "shell/tstab/functions/ofs_obs_dialog.h"
#include "shell/tstab/svy_dialog.h"

#include "common/shell_messages.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

namespace {

constexpr WPARAM kAngleEvent = 10;
constexpr WPARAM kResultPage = 232;

// The result page of a corner on the face X = 10, opened on the tab, or null.
olza::tstab::OfsObsDialog* open_result_page(SvyDialog* tab) {
    if (tab == nullptr)
        return nullptr;
    olza::tstab::SetOfsObsFromMenu(0);
    olza::tstab::SetOfsObsKind(olza::tstab::kOfsCorner);
    if (olza::tstab::OfsSetBasePlane(NCogoPoint{10, -1, 0, NCOGO_XYZ}, NCogoPoint{10, 1, 0, NCOGO_XYZ}) != 0)
        return nullptr;
    tab->SendMessage(WM_TSPAGE, kResultPage, 0);
    olza::mfc_pump_until_idle();
    return dynamic_cast<olza::tstab::OfsObsDialog*>(tab->current_sub_page());
}

void BM_AngleEventToRepaintedResultPage(benchmark::State& state) {
    TabBenchRun run([](TstabFakeState& ts) {
        ts.ha = 3600;
        ts.va = 324000;
    });
    if (!run.fake_found()) {
        state.SkipWithError("the fake instrument was not found");
        return;
    }
    olza::tstab::OfsObsDialog* page = open_result_page(run.tab());
    if (page == nullptr || page->m_hWnd == nullptr || page->result().status != 0) {
        state.SkipWithError("the result page does not show a corner");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(run.view()->SendMessage(WM_INSTEVENT, kAngleEvent, 0));
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(BM_AngleEventToRepaintedResultPage)->Unit(benchmark::kMicrosecond);

} // namespace
