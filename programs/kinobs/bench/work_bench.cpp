// Speed goals of the rover work record on tmpfs: loading a base's 500 observations and
// rebuilding the baselines of 10 bases × 500 observations under 50 ms; the nearest stored
// point among 5000 under 30 ms; one step of the recalculation (conversion, rounding and the
// coordinate-list write) under 0.5 ms.

#include "programs/kinobs/program.h"
#include "programs/kinobs/recalculation.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace olza::kinobs {
namespace {

constexpr int kBases = 10;
constexpr int kPerBase = 500;

struct Fixture {
    std::unique_ptr<testkit::TempDevice> device;
    bool ready = false;
    ~Fixture() { VigilancyEnd(); }
};

// Ten bases with 500 observations each, alternately baseline starts and ends, on a fresh device
// that lives as long as the benchmark.
void Store(benchmark::State& state, Fixture& f) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    f.device = std::make_unique<testkit::TempDevice>();
    JKJknInit();
    SetIntJkn(u"ZahyoKei", 9);
    StartProgram(kProgramVrs, u"VRS観測");
    if (JZaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, kProgramVrs, u"", 0) != 0) {
        state.SkipWithError("the store or the safety log did not open");
        return;
    }
    LoadGeneralSettings();
    RoverWork& w = Work();
    w.Open(nullptr, 0);
    w.SetName(u"BENCH");
    w.job.indirect = 1;
    if (w.SaveHeader() != 0) {
        state.SkipWithError("the work record could not be saved");
        return;
    }
    for (int b = 1; b <= kBases; ++b) {
        records::BaseUseRec use;
        use.number = b;
        records::ObsRunRec run;
        run.id = static_cast<int16_t>(b);
        run.baseNumber = b;
        run.method = 3;
        if (w.PutBaseUse(use) != 0 || w.AddSession(run) != 0) {
            state.SkipWithError("a base or session was refused");
            return;
        }
        w.LoadObservations(b);
        for (int i = 0; i < kPerBase; ++i) {
            records::RtkObsRec r;
            r.id = static_cast<int16_t>(b);
            r.point = b * 1000 + i;
            r.baselineStart = i % 2 == 0 ? 1 : 0;
            r.latitude = 36.1 + b * 0.01 + i * 1e-5;
            r.longitude = 140.08 + i * 1e-5;
            r.height = 50;
            r.date = 20241015;
            if (w.AddObservation(r) != 0) {
                state.SkipWithError("an observation was refused");
                return;
            }
        }
    }
    f.ready = true;
    return;
}

void LoadBaseAndRebuildBaselines(benchmark::State& state) {
    Fixture f;
    Store(state, f);
    if (!f.ready)
        return;
    for (auto _ : state) {
        Work().LoadObservations(5);
        Work().RebuildBaselines();
        benchmark::DoNotOptimize(Work().Lines().OutboundCount());
    }
    olza::bench::read_ratio(state, olza::device_root());
    if (Work().ObservationCount() != kPerBase || Work().Lines().OutboundCount() != kBases * kPerBase / 2)
        state.SkipWithError("the indexes do not hold what was stored");
}
BENCHMARK(LoadBaseAndRebuildBaselines)->Unit(benchmark::kMillisecond);

void NearestAmongFiveThousand(benchmark::State& state) {
    Fixture f;
    Store(state, f);
    if (!f.ready)
        return;
    int32_t point = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Work().Nearest(36.1 + 7 * 0.01 + 250e-5, 140.08 + 250e-5, 50, true, &point));
    olza::bench::read_ratio(state, olza::device_root());
    if (point != 7250)
        state.SkipWithError("the nearest point is not the one stored there");
}
BENCHMARK(NearestAmongFiveThousand)->Unit(benchmark::kMillisecond);

// Every step of the walk over the 5000 observations, base steps (each loading 500 records)
// included; the walk starts again once it is done.
void RecalculationStep(benchmark::State& state) {
    Fixture f;
    Store(state, f);
    if (!f.ready)
        return;
    auto calc = std::make_unique<Recalculation>(Work(), Settings().Geo(), 1);
    int written = 0;
    for (auto _ : state) {
        const RecalcStep s = calc->Step();
        if (s.kind == RecalcStep::kDone)
            calc = std::make_unique<Recalculation>(Work(), Settings().Geo(), 1);
        written += s.x ? 1 : 0;
    }
    olza::bench::read_ratio(state, olza::device_root());
    // The first step of a walk loads a base and writes nothing.
    if (calc->Skipped() != 0 || (state.iterations() > 1 && written == 0))
        state.SkipWithError("the recalculation skipped records or wrote nothing");
}
BENCHMARK(RecalculationStep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace olza::kinobs
