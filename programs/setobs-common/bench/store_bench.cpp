// Goal: a reading that the measure command completes (event 22) reaches the store with its
// safety copy within 3 ms (device folders on tmpfs where the machine has one; Release build).
// Measured here is the table's part of that step: the prepared reading stored at the end of the
// station's table, with its 136-byte safety copy; the screen's part is reading a few fields.

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/station_table.h"
#include "programs/setobs-common/work_record.h"

#include "libs/pointstore/bench/bench_boxes.h"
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

namespace {

using namespace olza::setobs;

bool StoreRoute() {
    if (EnsureWorkRecord(u"BENCH") != 0 || !WriteRouteConditions(RouteConditionsRecord{}))
        return false;
    RouteDefinitionRecord d;
    d.startPoint = 1;
    d.backsightPoint = 1000;
    d.arrivalPoint = 100;
    return WriteRouteDefinition(d);
}

// A new station at the end of the table, its (empty) observations loaded.
bool NextStation(int slot) {
    StationRecord st;
    ReadStationRecord(slot, &st);
    st.stationPoint = slot + 1;
    if (WriteStationRecord(slot, st) != slot + 1)
        return false;
    Ctx().currentStation = slot;
    ReadStationRecord(slot, &st);
    return LoadStationObservations(slot) == 0;
}

void BM_StoreReading(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    if (JZaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, 350, u"", 0) != 0) {
        state.SkipWithError("the store or the safety log did not open");
        return;
    }
    int boxes = 0;
    SetBoxHandler([&boxes](const char16_t*, const char16_t*, unsigned) { return ++boxes, 1; });
    LoadWorkRecord(350, u"図根点観測", 0);
    if (!StoreRoute()) {
        state.SkipWithError("the route could not be stored");
        VigilancyEnd();
        return;
    }
    int slot = -1;
    for (auto _ : state) {
        state.PauseTiming();
        ObservationRecord r;
        if (Table().count == 8 || slot < 0) {
            if (!NextStation(++slot)) {
                state.SkipWithError("a station could not be stored");
                break;
            }
        }
        PrepareObservation(Table().count, &r);
        r.ha = 45.3015;
        r.va = r.setIndex == 1 || r.setIndex == 2 ? 270 : 90;
        r.sd1 = r.sd2 = r.distanceFlag != 0 ? 123.456 : 0;
        state.ResumeTiming();
        if (StoreObservation(slot, Table().count, r) < 0) {
            state.SkipWithError("a reading could not be stored");
            break;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
    if (boxes != 0 || !pointstore_bench::shown_boxes().empty())
        state.SkipWithError("a message box was raised");
    SetBoxHandler(nullptr);
    VigilancyEnd();
}
// 50 stations of 8 readings: within the table's 100 stations.
BENCHMARK(BM_StoreReading)->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace
