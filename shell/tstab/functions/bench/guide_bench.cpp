// An angle event to the repainted stakeout guidance page, headless: the event goes through the
// view and the tab to the guidance page, which recomputes its lines and record and repaints
// its display area through an off-screen bitmap at once. The instrument is the tab tests' fake,
// with a measured distance and a target kept. Goal: under 2 ms.

#include "shell/tstab/bench/tab_bench_run.h"
#include "shell/tstab/functions/setup_pages.h"
#include "shell/tstab/ts_shared.h"

#include "common/shell_messages.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

namespace {

constexpr WPARAM kAngleEvent = 10;
constexpr WPARAM kGuidancePage = 227;

void BM_AngleEventToRepaintedGuidance(benchmark::State& state) {
    olza::tstab::ResetSharedState();
    olza::tstab::SetStakeTarget({1, 1, 26.3354, 111.803, 1.2, 1100.0, 2050.0, 51.2});
    TabBenchRun run([](TstabFakeState& ts) {
        ts.ha = 45296;
        ts.va = 324000;
        ts.dist_kind = 1;
        ts.dist[4] = 112.345;
        ts.dist[5] = 111.8;
        ts.dist[6] = -0.3;
    });
    if (!run.fake_found()) {
        state.SkipWithError("the fake instrument was not found");
        return;
    }
    SvyDialog* tab = run.tab();
    if (tab != nullptr)
        tab->SendMessage(WM_TSPAGE, kGuidancePage, 0);
    olza::mfc_pump_until_idle();
    const auto* guide = tab != nullptr ? &tab->setup_pages().stake_guide : nullptr;
    if (guide == nullptr || guide->m_hWnd == nullptr || tab->current_sub_page() != guide ||
        guide->guide().view[1][1].text.empty()) {
        state.SkipWithError("the guidance page did not open on the fake instrument's distance");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(run.view()->SendMessage(WM_INSTEVENT, kAngleEvent, 0));
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(BM_AngleEventToRepaintedGuidance)->Unit(benchmark::kMicrosecond);

} // namespace
