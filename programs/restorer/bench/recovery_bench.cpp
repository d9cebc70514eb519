// Goal: a safety log of 10,000 plane records (100 stations of 99 sightings) recovered one record
// per step, the steps called back to back as the ticks would come, under 1 ms a record, with the
// store and the log on tmpfs.

#include "programs/restorer/rebuild_run.h"
#include "programs/restorer/safety_recovery.h"
#include "programs/restorer/writeback_store.h"

#include "programs/restorer/bench/plane_log.h"

#include "outside/VIGILANC/vigilanc.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace olza::restorer;

class Quiet : public RecoveryView {
public:
    void ShowWork(int, const std::u16string&) override {}
    void ShowExtra(const std::u16string&) override {}
};

constexpr int kRecords = 10000;

void BM_Recover10000PlaneRecords(benchmark::State& state) {
    const auto device = olza::restorer::bench::PlaneLogDevice(state, kRecords);
    if (!device)
        return;
    SetBoxShower([](const std::u16string&, BoxStyle) {});
    Quiet view;
    for (auto _ : state) {
        state.PauseTiming();
        JDbReset();
        RebuildRun run;
        SafetyRecovery recovery(0, {2000, 1, 1, 0, 0}, {2099, 12, 31, 23, 59}, view);
        state.ResumeTiming();
        int steps = 0;
        RecoveryState s = RecoveryState::running;
        while ((s = recovery.Step()) == RecoveryState::running)
            ++steps;
        run.End(s == RecoveryState::finished);
        if (s != RecoveryState::finished || steps != kRecords || JDbPart0cnt() != kRecords / 100) {
            state.SkipWithError("the recovery did not rebuild every station");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    SetBoxShower(nullptr);
    VigilancyEnd();
}
BENCHMARK(BM_Recover10000PlaneRecords)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
