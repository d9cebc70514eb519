// Goal (release, device folders on tmpfs): the list display of 10,000 points filled within
// 300 ms, from the screen's creation to its caption; the plot's fill measured beside it.

#include "utilities/filexfer/bench/bench_store.h"
#include "utilities/filexfer/filexfer_resource.h"
#include "utilities/filexfer/list_screens.h"

#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

namespace {

using namespace olza::filexfer;

void BM_View10000(benchmark::State& state) {
    if (!filexfer_bench::Ready(state))
        return;
    for (auto _ : state) {
        ZhyViewDialog view(static_cast<int>(state.range(0)), 0);
        if (!view.Create(IDD_ZHY_VIEW, nullptr) || view.count() != filexfer_bench::kPoints) {
            state.SkipWithError("the display did not fill");
            return;
        }
        view.DestroyWindow();
    }
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(BM_View10000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
