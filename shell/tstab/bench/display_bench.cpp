// An angle event to the repainted live display of the total-station tab, headless: the event
// goes to the tab, which recomputes its point and repaints the display through its off-screen
// bitmap at once. The instrument is the tab tests' fake, with a measured distance. Goal: under
// 2 ms.

#include "shell/tstab/bench/tab_bench_run.h"

#include "common/shell_messages.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

namespace {

constexpr WPARAM kAngleEvent = 10;

void BM_AngleEventToRepaintedDisplay(benchmark::State& state) {
    TabBenchRun run([](TstabFakeState& ts) {
        ts.ha = 45296;
        ts.va = 324000;
        ts.dist_kind = 1;
        ts.dist[4] = 112.345;
        ts.dist[5] = 111.8;
    });
    if (!run.fake_found()) {
        state.SkipWithError("the fake instrument was not found");
        return;
    }
    SvyDialog* tab = run.tab();
    if (tab == nullptr || tab->DisplayLines()[0] != u"HA: 12-34-56") {
        state.SkipWithError("the total-station tab does not show the fake instrument");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(run.view()->SendMessage(WM_INSTEVENT, kAngleEvent, 0));
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(BM_AngleEventToRepaintedDisplay)->Unit(benchmark::kMicrosecond);

} // namespace
