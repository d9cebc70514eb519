// Budget (release build, device root on tmpfs): one HeiDbPutTs of a sighting with its radial and
// connecting lines and its safety copy under 3 ms.

#include "libs/tablestore/state.h"
#include "libs/tablestore/tablestore.h"

#include "libs/geopane/bench/tmpfs_device.h"
#include "libs/geopane/geopane.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "outside/VIGILANC/vigilanc.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

namespace {

int32_t add_point(int32_t number, double x, double y) {
    MapPntRec p{};
    p.number = number;
    p.x = x;
    p.y = y;
    p.zKnown = 1;
    int32_t id = -1;
    return MapdbPnt_Put(&id, p);
}

void BM_SightingWithLinesAndSafetyCopy(benchmark::State& state) {
    auto device = geopane_bench::tmpfs_device();
    JKJknInit();
    SetIntJkn(u"ZahyoKei", 9);
    // With both settings on, the lines are part of the measured cost.
    JknPutKessen(1);
    JknPutHosya(1);
    if (Mapdb_Opn(1) != 0 || VigilancyStt(nullptr, olza::records::kTableProgram, u"平板", 0) != 0) {
        state.SkipWithError("the map store or safety log did not open");
        return;
    }
    // HeiDbInit leaves the figure state and held records as they are, so a fresh State goes in
    // first.
    olza::tablestore::state() = olza::tablestore::State{};
    HeiDbInit();
    add_point(101, 1000, 1000);
    add_point(102, 1100, 1000);
    HeiDbPutTs(1, 0, 101, 102, 0, 1.5, 0, 1, 0, 0.0, 90.0, 100.0, -1);
    int number = 1;
    for (auto _ : state) {
        // h climbs to 359.5 and starts again at 0.5, while the value after 88.3 cycles through 20
        // to 69, so successive sightings differ.
        const double h = (number % 360) + 0.5;
        if (HeiDbPutTs(1, 1, 101, 0, number, 1.5, 1.5, 1, 0, h, 88.3, 20.0 + number % 50, -1) != 0) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("a sighting failed");
            break;
        }
        ++number;
    }
    olza::bench::read_ratio(state, olza::device_root());
    VigilancyEnd();
    // Closing is repeated until Mapdb_Cls no longer returns 0, so one close is not taken to be
    // enough.
    while (Mapdb_Cls() == 0) {
    }
}
BENCHMARK(BM_SightingWithLinesAndSafetyCopy)->Unit(benchmark::kMicrosecond);

} // namespace
