// Goal: a safety log of 10,000 plane records (100 stations of 99 sightings) recovered by the
// real recovery screen, one record per tick with the ticks fired back to back, under 1 ms a
// record, with the store and the log on tmpfs. The screen's own tick (labels included) is what
// is timed.

#include "programs/restorer/recovery_dialog.h"
#include "programs/restorer/recovery_kinds.h"
#include "programs/restorer/writeback_store.h"

#include "programs/restorer/bench/plane_log.h"

#include "outside/VIGILANC/vigilanc.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace olza::restorer;

constexpr int kRecords = 10000;

void BM_Recover10000PlaneRecordsOnTheScreen(benchmark::State& state) {
    const auto device = olza::restorer::bench::PlaneLogDevice(state, kRecords);
    if (!device)
        return;
    StartSelection(37, u"平面データ復旧");
    Selection().start = {2000, 1, 1, 0, 0};
    Selection().end = {2099, 12, 31, 23, 59};
    SetBoxShower([](const std::u16string&, BoxStyle) {});
    for (auto _ : state) {
        state.PauseTiming();
        JDbReset();
        auto screen = std::make_unique<EmerRecoveryDialog>(0);
        screen->Create(RecoveryDialogId(0), nullptr);
        state.ResumeTiming();
        int ticks = 0;
        while (screen->Step())
            ++ticks;
        state.PauseTiming();
        screen->DestroyWindow();
        screen.reset();
        if (ticks != kRecords || JDbPart0cnt() != kRecords / 100) {
            state.SkipWithError("the screen did not rebuild every station");
            break;
        }
        state.ResumeTiming();
    }
    olza::bench::memcpy_ratio(state);
    state.SetItemsProcessed(state.iterations() * kRecords);
    SetBoxShower(nullptr);
    VigilancyEnd();
}
BENCHMARK(BM_Recover10000PlaneRecordsOnTheScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
