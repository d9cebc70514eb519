// Goal: a face-right reading discriminated among 249 face-left entries within 1 ms (Release
// build). The worst case: every entry a horizontal candidate, so that each is compared
// vertically and the list holds 99.

#include "programs/setobs-common/point_discrimination.h"

#include "outside/mathkit/mathkit.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

namespace {

using namespace olza::setobs;

ObservationTable FaceLeftStation() {
    ObservationTable t;
    for (int k = 0; k < kSpurEntries - 1; ++k) {
        ObservationEntry& e = t.entries[t.count++];
        e.kind = k == 0 ? 1 : 2;
        e.setIndex = 0;
        e.point = k + 1;
        // Within 8' of 10° and of 80°: all of them fit the widest tolerances.
        e.ha = 10.0 + (k % 8) * 0.0001;
        e.va = 80.0 + (k % 5) * 0.0001;
        Calc_dmsrad(&e.ha);
        Calc_dmsrad(&e.va);
    }
    return t;
}

void BM_DiscriminateAmong249(benchmark::State& state) {
    const ObservationTable table = FaceLeftStation();
    const DiscriminationConditions c{0, kDiscriminationMaxTolerance, kDiscriminationMaxTolerance};
    for (auto _ : state) {
        Discrimination d = Discriminate(table, c, 190.0003, 280.0002);
        if (!d.found || d.matches.size() != kDiscriminationMaxMatches)
            state.SkipWithError("not found among the whole station");
        benchmark::DoNotOptimize(d);
    }
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_DiscriminateAmong249)->Unit(benchmark::kMicrosecond);

} // namespace
