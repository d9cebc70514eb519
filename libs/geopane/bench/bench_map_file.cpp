// Budgets (release build, device root on tmpfs): saving a map of 50,000 elements under 0.3 s,
// loading it under 1 s; 10,000 background polylines of 20 vertices under 0.2 s.

#include "libs/geopane/geopane.h"

#include "libs/geopane/bench/tmpfs_device.h"
#include "platform/files/object_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using olza::testkit::TempDevice;

using geopane_bench::tmpfs_device;

// 20,000 points, 19,999 lines joining them, 200 polylines of 50 vertices, 5,000 CAD points,
// 4,800 observation records and 1,000 texts: 50,000 elements.
void build_map() {
    // One transaction spans all the puts below, and commit() comes only after the last of them.
    olza::ObjectStoreTransaction bulk;
    int32_t previous = 0;
    for (int n = 1; n <= 20000; ++n) {
        MapPntRec p{};
        p.number = n;
        p.name[0] = u'P';
        p.x = n * 0.5;
        p.y = n * 0.25;
        p.mark = 81;
        int32_t id = -1;
        MapdbPnt_Put(&id, p);
        // Zero stands for no point yet, so the first pass puts no line and 20,000 points give
        // 19,999 lines, each from the point before to the new one.
        if (previous) {
            int32_t line = -1;
            MapdbLin_Put(&line, previous, id, 1, 1, 1, 0, 0, 0, 3);
        }
        previous = id;
    }
    std::vector<int32_t> vertices(50);
    for (int k = 0; k < 200; ++k) {
        // Vertex ids are worked out here, not kept from the puts: polyline 0 takes points 1 to 50
        // and polyline 199 takes 9951 to 10000. This relies on a fresh store giving point ids from
        // 1 upwards in put order.
        for (int i = 0; i < 50; ++i)
            vertices[static_cast<size_t>(i)] = k * 50 + i + 1;
        int32_t id = 0;
        MapdbPly_PutAll(&id, 50, vertices.data(), 1, 1, 1, 0, 0, 0, 2);
    }
    for (int n = 0; n < 5000; ++n) {
        int32_t id = 0;
        MapdbCdPnt_Put(&id, CadPntRec{n * 1.0, n * 2.0, 1, 2, 3, 0});
    }
    for (int n = 0; n < 4800; ++n)
        MapdbHvd_Put(-1, HvdRec{1, 1, n, 0, 1.5, 1.6, 1, 0, 10, 1.5, 1.4, 0, 0});
    for (int n = 0; n < 1000; ++n) {
        MapStrRec s{};
        s.text[0] = u'T';
        s.x = n;
        int32_t id = 0;
        MapdbStr_Put(&id, s);
    }
    bulk.commit();
}

// The member initialiser makes the device before the constructor body runs, so the store opens on
// it. The body also saves the map once, which gives the load benchmark a file even when it runs
// alone.
struct SavedMap {
    std::unique_ptr<TempDevice> device = tmpfs_device();
    SavedMap() {
        Mapdb_Opn(1);
        build_map();
        MapWin_SavDat(u"\\big.map");
    }
};

SavedMap& saved_map() {
    // Built on the first call and never deleted, so the benchmarks share one map and its device
    // lasts until the process ends.
    static SavedMap* map = new SavedMap;
    return *map;
}

void BM_SaveFiftyThousandElements(benchmark::State& state) {
    saved_map();
    for (auto _ : state)
        if (MapWin_SavDat(u"\\big.map") != 0)
            state.SkipWithError("the save failed");
}
BENCHMARK(BM_SaveFiftyThousandElements)->Unit(benchmark::kMillisecond);

void BM_LoadFiftyThousandElements(benchmark::State& state) {
    saved_map();
    for (auto _ : state)
        if (MapWin_LodDat(u"\\big.map") != 0)
            state.SkipWithError("the load failed");
}
BENCHMARK(BM_LoadFiftyThousandElements)->Unit(benchmark::kMillisecond);

void BM_TenThousandBackgroundPolylines(benchmark::State& state) {
    saved_map();
    double x[20], y[20];
    for (int i = 0; i < 20; ++i) {
        x[i] = i * 1.5;
        y[i] = i * 0.5;
    }
    BackgroundAttr attr{};
    for (auto _ : state) {
        // The clock stops for MapdbHai_Ini, so an iteration's time covers the 10,000 writes alone.
        state.PauseTiming();
        MapdbHai_Ini();
        state.ResumeTiming();
        for (int n = 0; n < 10000; ++n)
            if (MapdbHai_Ply(attr, 20, x, y) != 0) {
                state.SkipWithError("a write failed");
                break;
            }
    }
}
BENCHMARK(BM_TenThousandBackgroundPolylines)->Unit(benchmark::kMillisecond);

} // namespace
