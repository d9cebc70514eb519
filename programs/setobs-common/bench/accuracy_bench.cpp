// Goal: the set accuracy check of a two-set station opened and painted within 16 ms (Release
// build). Headless: the check made modeless so that the measurement needs no modal loop.

#include "programs/setobs-common/accuracy_check_screen.h"
#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/station_table.h"
#include "programs/setobs-common/work_record.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/paint.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <tuple>

namespace {

using namespace olza::setobs;

// A route of two set pairs with station 0 observed in full (8 readings).
bool ObservedStation() {
    if (LoadWorkRecord(350, u"図根点観測", 0) != 0 || EnsureWorkRecord(u"BENCH") != 0 ||
        !WriteRouteConditions(RouteConditionsRecord{}))
        return false;
    RouteDefinitionRecord d;
    d.startPoint = 1;
    d.backsightPoint = 2;
    d.arrivalPoint = 5;
    if (!WriteRouteDefinition(d))
        return false;
    StationRecord st;
    ReadStationRecord(0, &st);
    st.stationPoint = 1;
    if (WriteStationRecord(0, st) != 1)
        return false;
    Ctx().currentStation = 0;
    ReadStationRecord(0, &st);
    LoadStationObservations(0);
    for (auto [point, ha, sd] : {std::tuple{2, 0.0, 0.0},
                                 {3, 123.4530, 50.123},
                                 {3, 303.4540, 50.121},
                                 {2, 180.0005, 0.0},
                                 {2, 270.0, 0.0},
                                 {3, 33.4550, 0.0},
                                 {3, 213.4525, 0.0},
                                 {2, 90.0005, 0.0}}) {
        ObservationRecord r;
        if (PrepareObservation(Table().count, &r) != 1)
            return false;
        r.pointNo = point;
        r.ha = ha;
        r.va = r.setIndex == 1 || r.setIndex == 2 ? 270 : 90;
        r.sd1 = r.sd2 = sd;
        r.distanceFlag = sd > 0 ? 1 : 0;
        if (StoreObservation(0, Table().count, r) < 0)
            return false;
    }
    return Table().count == 8;
}

void AccuracyCheckOpened(benchmark::State& state) {
    auto device = std::make_unique<olza::testkit::TempDevice>();
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    JKJknInit();
    int boxes = 0;
    SetBoxHandler([&boxes](const char16_t*, const char16_t*, unsigned) { return ++boxes, 1; });
    if (JZaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, 350, u"", 0) != 0 || !ObservedStation()) {
        state.SkipWithError("the station could not be stored");
        SetBoxHandler(nullptr);
        return;
    }
    for (auto _ : state) {
        AccuracyCheckScreen check;
        if (!check.Create(IDD_ACCURACY, nullptr)) {
            state.SkipWithError("the check could not be made");
            break;
        }
        UpdateWindow(check.m_hWnd);
        check.DestroyWindow();
    }
    olza::bench::memcpy_ratio(state);
    if (boxes != 0)
        state.SkipWithError("a message box was raised");
    SetBoxHandler(nullptr);
    VigilancyEnd();
    olza::user_reset_for_tests();
}
BENCHMARK(AccuracyCheckOpened)->Unit(benchmark::kMillisecond);

} // namespace
