// Goal: a work record of 100 stations with 20 readings each loaded within 30 ms (device folders
// on tmpfs where the machine has one; Release build).

#include "programs/setobs-common/context.h"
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

// 100 stations, each with two set-pair nodes of ten backsight and foresight readings.
bool StoreRoute() {
    if (EnsureWorkRecord(u"BENCH") != 0 || !WriteRouteConditions(RouteConditionsRecord{}))
        return false;
    RouteDefinitionRecord d;
    d.startPoint = 1;
    d.backsightPoint = 1000;
    d.arrivalPoint = 100;
    if (!WriteRouteDefinition(d))
        return false;
    for (int i = 0; i < kMaxStations; ++i) {
        StationRecord st;
        ReadStationRecord(i, &st);
        st.stationPoint = i + 1;
        if (WriteStationRecord(i, st) != i + 1)
            return false;
        const JDbNodeLoc node = Ctx().stations[static_cast<size_t>(i)].node;
        for (int pair = 0; pair < 2; ++pair) {
            JDbNodeLoc set{};
            if (JDbNode0add(node.part, node.node, node.slot, &set) != 0)
                return false;
            for (int k = 0; k < 10; ++k) {
                ObservationRecord r;
                r.kind = k % 2 == 0 ? olza::records::kCtrlBacksight : olza::records::kCtrlForesight;
                r.setIndex = static_cast<uint8_t>(pair * 2 + k / 5);
                r.pointNo = k % 2 == 0 ? (i == 0 ? 1000 : i) : i + 2;
                r.ha = 45.3015 + k;
                r.va = 90;
                r.sequence = pair * 10 + k + 1;
                int p = -1;
                if (JDbData0add(set.part, set.node, set.slot, &p, 104, &r) != 0)
                    return false;
            }
        }
    }
    return true;
}

void BM_LoadWorkRecord(benchmark::State& state) {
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
    const int part = Ctx().workRecord;
    for (auto _ : state) {
        if (LoadWorkRecord(350, u"図根点観測", part) != 0 || Ctx().stationCount != kMaxStations) {
            state.SkipWithError("the work record did not load whole");
            break;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
    if (boxes != 0 || !pointstore_bench::shown_boxes().empty())
        state.SkipWithError("a message box was raised");
    SetBoxHandler(nullptr);
    VigilancyEnd();
}
BENCHMARK(BM_LoadWorkRecord)->Unit(benchmark::kMillisecond);

} // namespace
