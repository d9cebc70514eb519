// Goal (release, the device on tmpfs): AlignLoadRoute of a route of 1000 stations with five
// stakes each (centre, two left, two right) within 50 ms. Run with TMPDIR on a tmpfs.

#include "programs/alignstake/align_route.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace olza::align;

// kPart is both the part the route is written to and the one AlignLoadRoute reads, so the two must
// stay the same number. Its 5 has nothing to do with the five stakes of a station.
constexpr int kPart = 5, kStations = 1000;

// A device with the route written into its store.
struct Site {
    // Made by its initializer, thus before the constructor body makes its first store call, and
    // kept as long as the Site, so the stored route outlasts the timing loop.
    std::unique_ptr<olza::testkit::TempDevice> device = std::make_unique<olza::testkit::TempDevice>();
    bool ok = false;

    // Any store call that fails returns early and leaves ok false, so a half-written route is
    // never timed.
    Site() {
        JKJknInit();
        if (JDbInit() != 0 ||
            JDbPart0add(0, kPart, u"ROUTE", olza::records::kStakeRouteProgram, u"幅杭", 1) != 0)
            return;
        JDbNodeLoc root{};
        if (JDbNode0serch(1, &root, 2, kPart, u"") != 0)
            return;
        RouteStakeHeader h;
        int at = -1;
        if (JDbData0add(root.part, root.node, root.slot, &at, sizeof h, &h) != 0)
            return;
        for (int s = 0; s < kStations; ++s) {
            JDbNodeLoc node{};
            if (JDbNode0add(root.part, root.node, root.slot, &node) != 0)
                return;
            const int kinds[5] = {s == 0 ? 0 : 1, 2, 2, 3, 3};
            for (int k = 0; k < 5; ++k) {
                RouteStakeRecord r;
                r.kind = kinds[k];
                // The centre advances 20.0 a station, so station 3 lies at 60.0. The integer
                // division gives k 1 and 2 the width 5.0, and k 3 and 4 the width 10.0.
                r.value = k == 0 ? s * 20.0 : 5.0 * ((k + 1) / 2);
                // Numbers run without gaps or repeats from 1 to 5000 (1 + 999 * 5 + 4).
                r.pointNo = 1 + s * 5 + k;
                if (JDbData0add(node.part, node.node, node.slot, &at, sizeof r, &r) != 0)
                    return;
            }
        }
        ok = true;
    }
};

void LoadRoute(benchmark::State& state) {
    Site site;
    if (!site.ok) {
        state.SkipWithError("the route could not be written");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(AlignLoadRoute(kPart));
    olza::bench::read_ratio(state, olza::device_root());
    // Checked outside the timed loop, because a load that stopped early would otherwise pass for a
    // fast one.
    if (AlignLoadRoute(kPart) != kStations || AlignRouteOf().list.size() != 5u * kStations)
        state.SkipWithError("the route did not load whole");
}
BENCHMARK(LoadRoute)->Unit(benchmark::kMillisecond);

} // namespace
