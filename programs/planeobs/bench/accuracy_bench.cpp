// Goal: the accuracy check of a station of 300 observations in three sets within 2 ms (the
// figures only; filling the lists is the screen's).

#include "programs/planeobs/accuracy_check.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

namespace {

using olza::planeobs::CheckEntry;
using olza::planeobs::CheckInput;

// A backsight and 49 targets observed in all six faces: 300 entries.
CheckInput Station() {
    CheckInput in;
    for (auto& c : in.counts)
        c = {3, 1, 2};
    in.currentSet = 4;
    for (auto& t : in.tolerances)
        t = {20, 30, 20, 30};
    for (int no = 0; no < 50; ++no)
        for (int step = 0; step < 6; ++step) {
            CheckEntry e;
            e.kind = no == 0 ? olza::planeobs::kKindBacksight : olza::planeobs::kKindTarget;
            e.pointNo = no + 1;
            e.faceStep = step;
            const double direction = no * 7.0 + (step == 1 || step == 2 || step == 5 ? 180.0 : 0.0);
            e.ha = direction - 360.0 * static_cast<int>(direction / 360.0) + 0.0001 * (step % 3);
            e.va = step == 1 || step == 2 || step == 5 ? 270.0 : 90.0;
            e.sd1 = e.sd2 = step < 2 ? 100.0 + no : 0;
            e.distanceFlag = step < 2;
            in.entries.push_back(e);
        }
    return in;
}

void BM_AccuracyCheck300(benchmark::State& state) {
    const CheckInput in = Station();
    if (in.entries.size() != 300 || olza::planeobs::RunAccuracyCheck(in).rows.size() != 50) {
        state.SkipWithError("the station is not the one measured");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(olza::planeobs::RunAccuracyCheck(in));
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_AccuracyCheck300)->Unit(benchmark::kMillisecond);

} // namespace
