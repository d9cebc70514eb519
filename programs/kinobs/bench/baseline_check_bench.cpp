// The inspection of indirect baselines: 250 outbound baselines, each with both returns and five
// remeasures that all disagree by 5 cm, so that every pair of every baseline is computed (the
// lists of the screen are not part of it). Goal: under 100 ms.

#include "programs/kinobs/baseline_check.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

namespace olza::kinobs {
namespace {

records::RtkObsRec Obs(int32_t point, int kind, int remeasure, bool start, double offset) {
    records::RtkObsRec r;
    r.point = point;
    r.kind = static_cast<uint8_t>(kind);
    r.remeasure = static_cast<uint8_t>(remeasure);
    r.baselineStart = start ? 1 : 0;
    r.latitude = 35.16 + point * 1e-4 + offset;
    r.longitude = 139.61 + point * 1e-4;
    r.height = 70.0;
    return r;
}

void BM_Inspect250Baselines(benchmark::State& state) {
    Baselines lines;
    for (int32_t n = 0; n < 250; ++n) {
        const int32_t a = 1000 + 2 * n, b = a + 1;
        auto add = [&](int32_t from, int32_t to, int kind, int remeasure, double offset) {
            lines.Pair(Obs(from, kind, remeasure, true, 0));
            lines.Pair(Obs(to, kind, remeasure, false, offset));
        };
        add(a, b, 0, 0, 0);
        add(b, a, 1, 0, 5e-7);
        add(a, b, 3, 0, 10e-7);
        for (int m = 1; m <= 5; ++m)
            add(a, b, 2, m, (10 + 5 * m) * 1e-7);
    }
    std::vector<std::u16string> rows(250, u"1000:A → 1001:B");
    int failed = 0;
    for (auto _ : state) {
        failed = Inspect({0, 9}, lines, 20, 30, rows).failed;
        benchmark::DoNotOptimize(rows.data());
    }
    olza::bench::proj_ratio(state);
    if (failed != 250)
        state.SkipWithError("every baseline should have failed");
}
BENCHMARK(BM_Inspect250Baselines)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace olza::kinobs
