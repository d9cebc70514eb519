// Goal: a measured target stored within 5 ms, from the distance result to the record in the work
// record and its copy in the safety log (device folders on tmpfs, the store's own work), and
// within 5 ms on the machine's disk too, where both are flushed to the disk before the call
// returns. Each store is paired with SQLite committing a record's bytes with the same durability
// (WAL, the log synced at each commit) in the same folder, between the stores ("x_sqlite"): on
// the disk a flush costs what the disk decides.

#include "programs/planeobs/bench/bench_work.h"

#include "bench/support/sqlite_commit.h"

namespace {

using namespace olza::planeobs;
using olza::planeobs::bench::Face;

bool StoreStation(WorkRecord& work, int index) {
    return bench::StoreStation(work, index, {Face(kKindBacksight, 0, 99999, 0.0, 90.0, 0)});
}

void BM_MeasuredTargetStored(benchmark::State& state) {
    auto b = bench::MakeBenchWork(state, state.range(0) != 0);
    if (!b)
        return;
    if (!StoreStation(b->work, 0)) {
        state.SkipWithError("the first station could not be stored");
        return;
    }
    const auto clock = state.range(0) != 0 ? olza::bench::Clock::wall : olza::bench::Clock::thread_cpu;
    olza::bench::SqliteCommit sqlite(b->device->outside(), sizeof(ObservationRecord));
    if (const std::string why = sqlite.missing(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    olza::bench::Interleaved pair(state, clock);
    int station = 0;
    int point = 1;
    for (auto _ : state) {
        if (b->work.ctx.entries.size() >= kMaxObservations - 1) {
            state.PauseTiming();
            bool ok = station + 1 < kMaxStations && StoreStation(b->work, ++station);
            state.ResumeTiming();
            if (!ok) {
                state.SkipWithError("no room for another station");
                break;
            }
        }
        ObservationRecord r;
        r.kind = kKindTarget;
        r.pointNo = point++;
        r.ha = 45.3015;
        r.va = 88.1234;
        r.sd1 = 123.456;
        r.distanceFlag = 1;
        int entry = static_cast<int>(b->work.ctx.entries.size());
        if (b->work.WriteObservation(station, entry, r) < 0) {
            state.SkipWithError("the store refused the observation");
            break;
        }
        if (!pair.run([&] { return sqlite.run(clock) >= 0; })) {
            state.SkipWithError("SQLite's commit failed");
            break;
        }
    }
    if (!bench::ShownBoxes().empty())
        state.SkipWithError("a message box was raised");
    pair.report(sqlite.name());
}
BENCHMARK(BM_MeasuredTargetStored)->ArgName("onDisk")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK(BM_MeasuredTargetStored)
    ->ArgName("onDisk")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->UseRealTime();

} // namespace
