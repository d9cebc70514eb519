// Budgets (release build, device root on tmpfs): 10,000 point appends under 0.5 s;
// MapdbPnt_Get and MapdbPnt_GetId among 50,000 points under 5 µs; Top/Red over 50,000 points
// under 5 ms; Mapdb_Opn(0) on a map of 50,000 elements under 50 ms; deleting a point with four
// lines and two polylines under 1 ms.

#include "libs/geopane/geopane.h"

#include "bench/support/ratios.h"

#include "libs/geopane/bench/tmpfs_device.h"
#include "platform/files/object_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using olza::testkit::TempDevice;

using geopane_bench::tmpfs_device;

MapPntRec point(int32_t n) {
    MapPntRec p{};
    p.number = n;
    p.name[0] = u'P';
    p.x = n * 0.5;
    p.y = n * 0.25;
    p.mark = 81;
    p.colour = 32;
    return p;
}

// A map of 50,000 points, made once.
struct BigMap {
    std::unique_ptr<TempDevice> device = tmpfs_device();
    BigMap() {
        Mapdb_Opn(1);
        olza::ObjectStoreTransaction bulk;
        for (int n = 1; n <= 50000; ++n) {
            int32_t id = -1;
            MapdbPnt_Put(&id, point(n));
        }
        bulk.commit();
    }
    ~BigMap() { Mapdb_Cls(); }
};

BigMap& big_map() {
    static BigMap* map = new BigMap;
    return *map;
}

void BM_AppendTenThousandPoints(benchmark::State& state) {
    auto device = tmpfs_device();
    for (auto _ : state) {
        Mapdb_Opn(1);
        for (int n = 1; n <= 10000; ++n) {
            int32_t id = -1;
            if (MapdbPnt_Put(&id, point(n)) != 0) {
                state.SkipWithError("a put failed");
                break;
            }
        }
        state.PauseTiming();
        Mapdb_Cls();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendTenThousandPoints)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PointGet(benchmark::State& state) {
    big_map();
    MapPntRec p{};
    int32_t id = 1;
    for (auto _ : state) {
        if (MapdbPnt_Get(id, &p) != 0) {
            state.SkipWithError("no point");
            break;
        }
        id = id % 50000 + 7919 % 50000;
        id = id > 50000 ? id - 50000 : id;
    }
}
BENCHMARK(BM_PointGet)->Unit(benchmark::kMicrosecond);

void BM_PointGetId(benchmark::State& state) {
    big_map();
    int32_t id = 0, number = 1;
    for (auto _ : state) {
        if (MapdbPnt_GetId(number, &id) != 0) {
            state.SkipWithError("no point");
            break;
        }
        number = (number + 7919) % 50000 + 1;
    }
}
BENCHMARK(BM_PointGetId)->Unit(benchmark::kMicrosecond);

void BM_TopRedFiftyThousandPoints(benchmark::State& state) {
    big_map();
    for (auto _ : state) {
        MapdbPnt_Top();
        int32_t id = 0, n = 0;
        MapPntRec p{};
        while (MapdbPnt_Red(&id, &p) == 0)
            ++n;
        if (n != 50000)
            state.SkipWithError("not every point read");
    }
}
BENCHMARK(BM_TopRedFiftyThousandPoints)->Unit(benchmark::kMillisecond);

// The same after every point table change (one point moved): the first walk after a change
// reads the table itself and decodes it for the walks that follow.
void BM_TopRedFiftyThousandPointsAfterAChange(benchmark::State& state) {
    big_map();
    MapPntRec moved{};
    MapdbPnt_Get(25000, &moved);
    for (auto _ : state) {
        state.PauseTiming();
        moved.x += 0.001;
        int32_t id = 25000;
        MapdbPnt_Put(&id, moved);
        state.ResumeTiming();
        MapdbPnt_Top();
        int32_t n = 0;
        MapPntRec p{};
        while (MapdbPnt_Red(&id, &p) == 0)
            ++n;
        if (n != 50000)
            state.SkipWithError("not every point read");
    }
}
BENCHMARK(BM_TopRedFiftyThousandPointsAfterAChange)->Unit(benchmark::kMillisecond);

// The same when the change comes through another handle of the table (as another program
// would make it): the store tells the walk which record changed.
void BM_TopRedFiftyThousandPointsAfterAChangeThroughAnotherHandle(benchmark::State& state) {
    big_map();
    CEOID oid = 0;
    HANDLE other = CeOpenDatabase(&oid, u"MJPntDB", 0, 0, nullptr);
    const CEOID first =
        other != INVALID_HANDLE_VALUE ? CeSeekDatabase(other, CEDB_SEEK_BEGINNING, 0, nullptr) : 0;
    if (!first)
        return state.SkipWithError("no second handle on the point table");
    CEPROPVAL x{};
    x.propid = MAKELONG(CEVT_R8, 104); // the point's X
    double seen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        x.val.dblVal += 0.001;
        const bool written = CeWriteRecordProps(other, first, 1, &x) != 0;
        state.ResumeTiming();
        MapdbPnt_Top();
        int32_t id = 0, n = 0;
        MapPntRec p{};
        while (MapdbPnt_Red(&id, &p) == 0) {
            if (n++ == 0)
                seen = p.x;
        }
        if (!written || n != 50000)
            state.SkipWithError("not every point read after the change");
    }
    CloseHandle(other);
    if (seen != x.val.dblVal)
        state.SkipWithError("the walk did not see the change");
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(BM_TopRedFiftyThousandPointsAfterAChangeThroughAnotherHandle)->Unit(benchmark::kMillisecond);

void BM_OpenLeftOverMapOfFiftyThousand(benchmark::State& state) {
    BigMap& map = big_map();
    auto elsewhere = tmpfs_device();
    olza::set_device_root(map.device->root());
    Mapdb_Lck();
    Mapdb_Cls();
    for (auto _ : state) {
        // A new process: the object store is read from its file again. The copy in memory is
        // dropped before the clock runs (a new process has none to free) by one look at an
        // empty device root.
        state.PauseTiming();
        olza::set_device_root(elsewhere->root());
        CEOIDINFOEX info{};
        CeOidGetInfoEx(nullptr, 1, &info);
        olza::set_device_root(map.device->root());
        state.ResumeTiming();
        Mapdb_Opn(0);
        state.PauseTiming();
        int32_t count = 0;
        if (MapdbPnt_GetCnt(&count) != 0 || count != 50000)
            state.SkipWithError("the map was not taken over");
        Mapdb_Lck();
        Mapdb_Cls();
        state.ResumeTiming();
    }
    Mapdb_Opn(0);
    // Against reading the same files (the device's root) from the page cache.
    olza::bench::read_ratio(state, map.device->root());
}
BENCHMARK(BM_OpenLeftOverMapOfFiftyThousand)->Unit(benchmark::kMillisecond);

void BM_DeletePointWithFourLinesAndTwoPolylines(benchmark::State& state) {
    big_map();
    int32_t number = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        int32_t ids[5];
        for (int32_t& id : ids) {
            id = -1;
            MapdbPnt_Put(&id, point(++number));
        }
        for (int k = 1; k <= 4; ++k) {
            int32_t line = -1;
            MapdbLin_Put(&line, ids[0], ids[k], 1, 1, 1, 0, 0, 0, 1);
        }
        for (int k = 0; k < 2; ++k) {
            int32_t ply = 0;
            int32_t vertices[3] = {ids[1 + k], ids[0], ids[3 + k]};
            MapdbPly_PutAll(&ply, 3, vertices, 1, 1, 1, 0, 0, 0, 1);
        }
        state.ResumeTiming();
        if (MapdbPnt_Del(ids[0]) != 0)
            state.SkipWithError("the delete failed");
    }
}
// Two polylines an iteration: well inside the 9999 a table can hold.
BENCHMARK(BM_DeletePointWithFourLinesAndTwoPolylines)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace
