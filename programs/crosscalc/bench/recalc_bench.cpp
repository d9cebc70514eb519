// Goals: the batch recalculation of a work record of 500 calculations, every result point
// rewritten in the coordinate list, within 100 ms (the screen's timer ticks left out; device
// folders on tmpfs where the machine has one); one computation within 2 µs.

#include "programs/crosscalc/bench/bench_work.h"
#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/computations.h"
#include "programs/crosscalc/entry_list.h"
#include "programs/crosscalc/recalc_entry.h"

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include "bench/support/proj_conversion.h"
#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace olza::crosscalc;

constexpr Rounding kMm{0, 4, 1, 3, 1};
constexpr int kResultBase = 10000;

// Entry i: circles of radius 5 about points 2i + 1 and 2i + 2, 8 m apart, both intersections
// registered under 10000 + 2i and 10001 + 2i.
CalcRecord Entry(int i) {
    TwoCircleRecord m;
    m.noA = 2 * i + 1;
    m.radiusA = 5;
    m.noB = 2 * i + 2;
    m.radiusB = 5;
    m.resultNo1 = kResultBase + 2 * i;
    SetName(m.resultName1, u"K1");
    m.resultNo2 = kResultBase + 2 * i + 1;
    SetName(m.resultName2, u"K2");
    return CalcRecord::from(m);
}

std::unique_ptr<bench::BenchWork> Make(benchmark::State& state) {
    auto b = bench::MakeBenchWork(state);
    if (!b)
        return nullptr;
    for (int i = 0; i < kMaxEntries; ++i) {
        const int a = JZaAppendNoName(2 * i + 1, u"A");
        const int c = JZaAppendNoName(2 * i + 2, u"B");
        if (a < 0 || c < 0 || JZaPutXY(a, 100.0 * i, 0) != 0 || JZaPutXY(c, 100.0 * i + 8, 0) != 0 ||
            b->entries.AppendEntry(Entry(i)) != 0) {
            state.SkipWithError("the points or calculations could not be stored");
            return nullptr;
        }
    }
    return b;
}

// The last entry's second point where the geometry puts it: (100 * 499 + 4, -3).
bool LastPointRight() {
    const int record = JZaSearchNo(kResultBase + 2 * kMaxEntries - 1);
    double x = 0, y = 0;
    return record >= 0 && JZaGetXY(record, &x, &y) == 0 && x == 100.0 * (kMaxEntries - 1) + 4 && y == -3;
}

void BM_BatchOf500(benchmark::State& state) {
    auto b = Make(state);
    if (!b)
        return;
    for (auto _ : state) {
        // As the batch screen does: the coordinate list's files open for the whole run.
        olza::pointstore::PointListHold held;
        int done = 0;
        for (int i = 0; i < b->entries.GetEntryCount(); ++i)
            done += RecalcEntry(b->entries, i, kMm, 1, 0) == StepResult::Done;
        if (done != kMaxEntries) {
            state.SkipWithError("an entry was not recalculated");
            return;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
    if (!LastPointRight() || JZaGetCnt() != 4 * kMaxEntries || !pointstore_bench::shown_boxes().empty())
        state.SkipWithError("the result points are not what the batch must write");
}
BENCHMARK(BM_BatchOf500)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OneComputation(benchmark::State& state) {
    TwoPointResult r;
    double ra = 5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ra);
        benchmark::DoNotOptimize(
            CalcTwoCircle(kMm, {1000.1234, 2000.5678}, ra, {1008.1234, 2000.5678}, 5, &r));
        benchmark::ClobberMemory();
    }
    olza::bench::proj_ratio(state);
    if (r.count != 2)
        state.SkipWithError("the circles did not cross");
}
BENCHMARK(BM_OneComputation)->Unit(benchmark::kNanosecond);

} // namespace
